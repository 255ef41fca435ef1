#pragma once
// The read-only binary file through which the import filters of binary
// formats (worksheets, dBASE and Paradox tables) read their source: opened by
// name, shared for reading with writers denied, read a byte or a run of bytes
// at a time through one 1,024-byte buffer, with a byte position that can be
// asked for and set. It knows nothing of any file format.
//
// A Seek that stays inside the buffer costs no file access, so a reader may
// read a record's header and step back to it for free. A read error of the
// file counts as its end.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>

namespace filters {

class cBufferedReader {
public:
    static constexpr std::size_t BUFFER_SIZE = 1024;
    // Read and ReadItems: every byte asked for was delivered.
    static constexpr int READ_ALL = -1;

    // Opens `fileName` (code page 1252). status() tells whether it opened.
    explicit cBufferedReader(const std::string& fileName);
    ~cBufferedReader();
    cBufferedReader(const cBufferedReader&) = delete;
    cBufferedReader& operator=(const cBufferedReader&) = delete;

    // 0, or IEERR_CANNOT_OPEN when the file could not be opened: then every
    // read finds nothing.
    WORD status() const { return mStatus; }
    const std::string& fileName() const { return mFileName; }

    // The next byte; false at the end of the file (the position then stays
    // where it is, and `byte` is left alone).
    bool ReadByte(BYTE& byte) {
        if (mIndex == mCount && !Refill())
            return false;
        byte = mBuffer[mIndex++];
        return true;
    }

    // Reads `count` bytes into `destination`, stopping at the end of the file.
    // Answers READ_ALL when all were delivered, else count - k for a stop at
    // the k-th byte (k from 1); the bytes before it are delivered. A count of
    // 0 answers READ_ALL.
    int Read(void* destination, WORD count);
    // Read of `itemSize` x `itemCount` bytes. A product beyond 16 bits (65,535)
    // is refused: nothing is read and the product itself is answered, which
    // no stop inside a read can answer.
    int ReadItems(void* destination, WORD itemSize, WORD itemCount);

    // The position of the next byte.
    LONG Tell() const { return mBase + static_cast<LONG>(mIndex); }
    // Moves to `position` from the start of the file. Inside the buffer only
    // the index moves; elsewhere the buffer is emptied so that the next read
    // refills it from there. A negative position is refused (false, nothing
    // moves), as is one the file cannot be moved to.
    bool Seek(LONG position);
    void Rewind() { Seek(0); }
    // The file's size in bytes (0 when it is not open); the position and the
    // buffer stay as they were.
    LONG Size();

    // (Re)opens the file name: the status, with the buffer and position reset
    // to the start.
    WORD Open();
    // Takes a new file name and opens it.
    WORD OpenName(const std::string& fileName);
    // Closes the file; reads then find nothing. Nothing happens when it is
    // not open.
    void Close();

private:
    bool Refill();

    WORD mStatus = 0;
    HFILE mFile = -1;
    std::size_t mIndex = 0; // position of the next byte inside the buffer
    std::size_t mCount = 0; // valid bytes in the buffer
    LONG mBase = 0;         // file position of the buffer's first byte
    std::string mFileName;
    bool mOpened = false;
    BYTE mBuffer[BUFFER_SIZE];
};

} // namespace filters
