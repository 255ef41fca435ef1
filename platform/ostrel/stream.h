#pragma once
// cStream: the class library's byte stream, the four operations the object
// stream and the resource readers use, plus length. Positions and counts are
// 32-bit. Failures are cStreamException (end of data, bad position) or
// cCodedException (no memory to grow).

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cStream : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    ~cStream() override;

    virtual DWORD GetPosition() const = 0;
    // Moves to `position`, 0 to GetLength(); beyond the end is refused
    // (cStreamException, position unchanged).
    virtual void SetPosition(DWORD position) = 0;
    virtual DWORD GetLength() const = 0;

    // Reads exactly *count bytes at the position and moves past them. When
    // fewer are left, nothing is read, the position stays and
    // cStreamException (EndOfData) is thrown; *count is not changed.
    virtual void ReadBlock(void* buffer, DWORD* count) = 0;
    // Writes *count bytes at the position (over what is there, then beyond
    // the end) and moves past them; *count stays the number written.
    virtual void Write(const void* buffer, DWORD* count) = 0;

    // Convenience forms of the same operations.
    void ReadExact(void* buffer, DWORD count) { ReadBlock(buffer, &count); }
    void WriteBytes(const void* buffer, DWORD count) { Write(buffer, &count); }
    BYTE ReadByte();
    WORD ReadWord();   // little-endian
    DWORD ReadDword(); // little-endian
    void WriteByte(BYTE value);
    void WriteWord(WORD value);
    void WriteDword(DWORD value);
};
