#pragma once
// The text of one record in the import's record buffer: the values in order,
// separated by single line feeds and ended by a NUL, never written past the
// buffer. No NUL or line feed of a value reaches it: a NUL becomes a blank and
// a line feed a carriage return, so that a value can never end the record or
// split into two.

#include <cstddef>
#include <string_view>

namespace dbfin {

class cRecordText {
public:
    // `size` bytes at `buffer`, the NUL included (at least 1).
    cRecordText(char* buffer, std::size_t size) : mBuffer(buffer), mSize(size) { Clear(); }

    // Empties the text. `values` is how many values it will hold: room for
    // their separators is kept, so that a value cut for want of room never
    // takes the place of the values after it.
    void Clear(std::size_t values = 1) {
        mExpected = values;
        mLength = 0;
        mValueStart = 0;
        mValues = 0;
        mTrailingNuls = 0;
        mReserved = 0;
        mCut = false;
        mBuffer[0] = '\0';
    }
    // Keeps `bytes` free for the values still to come, beyond their
    // separators: a long value (a memo) is cut short of the fields after it,
    // which then keep their values.
    void Reserve(std::size_t bytes) { mReserved = bytes; }
    // Starts the next value, with a line feed before every value but the
    // first. False (and the text marked cut) when there is no room for it.
    bool BeginValue();
    // Appends bytes to the current value, NUL and line feed changed as above.
    // False when not all of them fit (the rest is dropped, the text is cut).
    bool Append(const char* bytes, std::size_t count);
    bool Append(std::string_view bytes) { return Append(bytes.data(), bytes.size()); }
    // Replaces the whole text (record 0's "EOF" and the like).
    void Assign(std::string_view text);

    // The current value, for changes in place; it may only shrink.
    char* value() { return mBuffer + mValueStart; }
    std::size_t valueLength() const { return mLength - mValueStart; }
    void SetValueLength(std::size_t length);
    // Drops the current value's trailing blanks, or its blanks at both ends.
    void TrimValueEnd();
    // Drops the blanks that stand for NUL bytes at the current value's end.
    void DropTrailingNuls() { SetValueLength(valueLength() - mTrailingNuls); }
    void TrimValue();

    // The bytes a value may still take.
    std::size_t room() const {
        // One separator before each value still to come.
        const std::size_t begun = mValues > 0 ? mValues : 1;
        const std::size_t kept = mExpected > begun ? mExpected - begun : 0;
        const std::size_t free = mSize - 1 - mLength;
        return free > kept + mReserved ? free - kept - mReserved : 0;
    }
    // Whether something did not fit since the last Clear.
    bool cut() const { return mCut; }
    std::size_t values() const { return mValues; }
    std::string_view text() const { return std::string_view(mBuffer, mLength); }

private:
    char* mBuffer;
    std::size_t mSize;
    std::size_t mLength = 0;
    std::size_t mValueStart = 0;
    std::size_t mValues = 0;
    std::size_t mExpected = 1;
    std::size_t mTrailingNuls = 0; // of the current value
    std::size_t mReserved = 0;
    bool mCut = false;
};

} // namespace dbfin
