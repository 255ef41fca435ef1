#pragma once
// The character sets of the worksheet files, turned into the system's code
// page 1252 a byte at a time: the Lotus International Character Set of
// release 2 labels, the multi-byte set of release 3 labels (its group 1, code
// page 850), and the code pages an Excel file names in its CODEPAGE record
// (Mac Roman as 10000, 1252, 437, 850 and whatever else iconv knows by
// number). A
// character that 1252 lacks becomes "?".

#include "platform/win/wintypes.h"

#include <array>
#include <string>
#include <string_view>

namespace filters {

// A single-byte character set as the 1252 byte of each of its 256 bytes.
class cByteMap {
public:
    char operator[](BYTE b) const { return mTo1252[b]; }
    // Appends the 1252 text of `bytes` to `out`.
    void Append(std::string_view bytes, std::string& out) const;

    // The identity (1252 itself).
    static const cByteMap& Identity();
    // The Lotus International Character Set: its accents and symbols as their
    // 1252 characters; the character 0x14 (the set's attribute mark) is a
    // blank.
    static const cByteMap& Lics();
    // The map of a code page that iconv knows; null for one it does not know
    // or that is not single-byte. Built once, kept for the process.
    static const cByteMap* OfCodePage(UINT codePage);
    // The way back: the byte of each 1252 character in this set, "?" for a
    // character it lacks (the lowest byte where several stand for one).
    cByteMap Inverse() const;

private:
    std::array<char, 256> mTo1252{};
};

// Appends the 1252 text of a release 3 label in the Lotus multi-byte set:
// bytes below 0x80 stand for themselves, bytes from 0x80 are group 1 (code
// page 850), the prefix 0x01 names a group-1 byte, the prefix 0x0F a control
// character (0x0F 0x2D is CR, 0x0F 0x2A LF), and a character of another group
// is "?". Reading stops at a NUL.
void AppendLmbcs(std::string_view bytes, std::string& out);

} // namespace filters
