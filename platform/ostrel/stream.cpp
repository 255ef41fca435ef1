/*
 * Builds the fixed-size reads and writes on ReadExact and WriteBytes, taking numbers apart into
 * bytes, lowest first, so the stored form does not depend on the machine's byte order.
 */
#include "platform/ostrel/stream.h"

OSTREL_DEFINE_CLASS(cStream, cObject)

cStream::~cStream() = default;

BYTE cStream::ReadByte() {
    BYTE b = 0;
    ReadExact(&b, 1);
    return b;
}

WORD cStream::ReadWord() {
    BYTE b[2];
    ReadExact(b, 2);
    return static_cast<WORD>(b[0] | (b[1] << 8));
}

DWORD cStream::ReadDword() {
    BYTE b[4];
    ReadExact(b, 4);
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of int.
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
           (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}

void cStream::WriteByte(BYTE value) {
    WriteBytes(&value, 1);
}

void cStream::WriteWord(WORD value) {
    const BYTE b[2] = {static_cast<BYTE>(value & 0xFF), static_cast<BYTE>(value >> 8)};
    WriteBytes(b, 2);
}

void cStream::WriteDword(DWORD value) {
    const BYTE b[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                       static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    WriteBytes(b, 4);
}
