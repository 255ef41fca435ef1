#pragma once
// The buffered text reader of the delimited-text import: reads the source file
// through a 64 KB buffer and hands out characters in the system's code page
// 1252, one at a time or, for a file of 1252 bytes, as runs of the buffer.
//
// Text that is not in code page 1252 is converted as it is read, so that it
// never arrives as garbage: a file that starts with a UTF-8 or UTF-16 byte-order
// mark, or whose first 64 KB are valid UTF-8 holding at least one multi-byte
// sequence, is decoded as such; a character with no place in 1252 becomes "?".
// Any other file is read byte for byte as code page 1252.
//
// Positions (Tell, Seek) are 64-bit byte offsets in the file, always at a
// character's start, so that a saved position resumes reading exactly there,
// however large the file. Position 0 means the first character after a
// byte-order mark.

#include "platform/win/byte_scan.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace txtin {

enum class SourceEncoding { Cp1252, Utf8, Utf16LE, Utf16BE };

// Decides the encoding from the first bytes of a file (up to 64 KB of them;
// `complete` says whether they are the whole file, so that a multi-byte
// sequence cut at the end of a longer file is not held against it). Answers
// the byte-order mark's length in `bomLength`.
SourceEncoding DetectEncoding(const BYTE* head, std::size_t size, bool complete,
                              std::size_t& bomLength);

class cTextReader {
public:
    using Offset = std::int64_t;
    static constexpr std::size_t BUFFER_SIZE = 64 * 1024;
    static constexpr std::size_t DETECT_SIZE = 65536;
    // Readable bytes that always follow those Buffered answers (their values
    // are no text), so that a caller may look at 64 bytes at a time.
    static constexpr std::size_t READ_AHEAD = 64;

    // Takes over the open file handle (closed by the destructor). Reads the
    // file's start to decide its encoding and leaves the reader at position 0.
    explicit cTextReader(HFILE file);
    ~cTextReader();
    cTextReader(const cTextReader&) = delete;
    cTextReader& operator=(const cTextReader&) = delete;

    // The next character, as a code page 1252 byte; false at the end of the
    // file (or when the file cannot be read further).
    bool GetChar(BYTE& c) {
        if (mEncoding == SourceEncoding::Cp1252) {
            if (mPosition == mCount && !Refill())
                return false;
            c = mBuffer[mPosition++];
            return true;
        }
        return GetDecodedChar(c);
    }

    // For a file read as 1252 bytes: the characters ahead in the buffer
    // (refilled when it is used up), which Skip then passes, with READ_AHEAD
    // readable bytes after them; 0 at the end of the file and for a file that
    // is decoded.
    std::size_t Buffered(const BYTE*& at) {
        if (mEncoding != SourceEncoding::Cp1252 || (mPosition == mCount && !Refill()))
            return 0;
        at = mBuffer.get() + mPosition;
        return mCount - mPosition;
    }
    // Passes `n` characters of those Buffered answered.
    void Skip(std::size_t n) { mPosition += n; }
    // The places of `finder`'s bytes in the buffer, a mask for each 64 bytes
    // from its start, found once after each read of the file: Buffered's
    // at[k] is told by mask (BufferPlace(at) + k) / 64. The finder must last
    // as long as the reader.
    const win::cByteFinder::Masks* MasksFor(const win::cByteFinder& finder) {
        return mMasksFor == &finder ? mMasks.get() : FindMasks(finder);
    }
    std::size_t BufferPlace(const BYTE* at) const {
        return static_cast<std::size_t>(at - mBuffer.get());
    }

    // The file offset of the next character.
    Offset Tell() const { return mBase + static_cast<Offset>(mPosition); }
    // Moves to a file offset (a value from Tell, or 0 for the start).
    void Seek(Offset offset);
    void Rewind() { Seek(0); }

    SourceEncoding encoding() const { return mEncoding; }
    // Whether a read of the file failed (as opposed to reaching its end).
    bool readError() const { return mReadError; }

    // Reads nothing more from the file until Unhold: the characters already
    // in the buffer are read as usual, and past them the file seems to end.
    // heldBack says whether a read was kept from going on.
    void HoldAtBuffer() {
        mHold = true;
        mHeldBack = false;
    }
    void Unhold() { mHold = false; }
    bool heldBack() const { return mHeldBack; }

private:
    bool Refill();
    const win::cByteFinder::Masks* FindMasks(const win::cByteFinder& finder);
    bool GetByte(BYTE& b) {
        if (mPosition == mCount && !Refill())
            return false;
        b = mBuffer[mPosition++];
        return true;
    }
    bool GetDecodedChar(BYTE& c);
    bool GetUtf8Char(BYTE& c);
    bool GetUtf16Char(BYTE& c);
    static BYTE ToCp1252(char32_t codePoint);

    HFILE mFile;
    std::size_t mPosition = 0; // index of the next byte in the buffer
    std::size_t mCount = 0;    // valid bytes in the buffer
    Offset mBase = 0;          // file offset of the buffer's first byte
    bool mReadError = false;
    bool mHold = false;
    bool mHeldBack = false;
    SourceEncoding mEncoding = SourceEncoding::Cp1252;
    Offset mBomLength = 0;
    std::unique_ptr<BYTE[]> mBuffer = std::make_unique<BYTE[]>(BUFFER_SIZE + READ_AHEAD);
    // MasksFor's masks, for the finder named (none since the last read).
    std::unique_ptr<win::cByteFinder::Masks[]> mMasks;
    const win::cByteFinder* mMasksFor = nullptr;
};

} // namespace txtin
