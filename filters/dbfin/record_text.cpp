/*
 * Builds one record's text in a buffer the caller owns: BeginValue opens a value, Append fills it,
 * and the trims and SetValueLength shrink it in place. Changes of length rewrite the NUL at
 * mLength, so the text stays a C string between calls.
 */
#include "filters/dbfin/record_text.h"

#include <cstring>

namespace dbfin {

bool cRecordText::BeginValue() {
    if (mValues > 0) {
        // The last byte is the NUL's: with mSize 10, a text of 9 bytes has no room for a
        // separator.
        if (mLength + 1 > mSize - 1) {
            mCut = true;
            mValueStart = mLength;
            mTrailingNuls = 0;
            return false;
        }
        mBuffer[mLength++] = '\n';
        mBuffer[mLength] = '\0';
    }
    ++mValues;
    mValueStart = mLength;
    mTrailingNuls = 0;
    return true;
}

bool cRecordText::Append(const char* bytes, std::size_t count) {
    std::size_t n = count;
    if (n > room()) {
        n = room();
        mCut = true;
    }
    char* out = mBuffer + mLength;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        out[i] = c == '\0' ? ' ' : c == '\n' ? '\r' : c;
        // Counts across calls; another byte resets it, keeping real trailing blanks apart from
        // those standing for NULs.
        mTrailingNuls = c == '\0' ? mTrailingNuls + 1 : 0;
    }
    mLength += n;
    mBuffer[mLength] = '\0';
    return n == count;
}

void cRecordText::Assign(std::string_view text) {
    Clear();
    BeginValue();
    Append(text);
}

void cRecordText::SetValueLength(std::size_t length) {
    // Cleared so that a second DropTrailingNuls removes nothing more.
    mTrailingNuls = 0;
    if (length < valueLength()) {
        mLength = mValueStart + length;
        mBuffer[mLength] = '\0';
    }
}

void cRecordText::TrimValueEnd() {
    std::size_t n = valueLength();
    while (n > 0 && mBuffer[mValueStart + n - 1] == ' ')
        --n;
    SetValueLength(n);
}

void cRecordText::TrimValue() {
    TrimValueEnd();
    std::size_t lead = 0;
    const std::size_t n = valueLength();
    while (lead < n && mBuffer[mValueStart + lead] == ' ')
        ++lead;
    if (lead > 0) {
        std::memmove(mBuffer + mValueStart, mBuffer + mValueStart + lead, n - lead);
        SetValueLength(n - lead);
    }
}

} // namespace dbfin
