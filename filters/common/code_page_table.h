#pragma once
// The code pages of the tables and worksheets the filters read and write: the
// code page a dBASE table's language driver byte (header byte 29) names, the
// conversion of a table's text into the system's code page 1252 over the
// class library's code pages (glibc's iconv), and the character sets of the
// worksheet files a byte at a time: the Lotus International Character Set of
// release 2 labels and the multi-byte set of release 3 labels (its group 1,
// code page 850), both ways. A character that 1252 lacks becomes "?".

#include "platform/win/wintypes.h"

#include <array>
#include <string>
#include <string_view>

namespace filters {

// The code page a language driver byte names; 0 for 0 (none) and for a byte
// that names no code page.
UINT CodePageOfLanguageDriver(BYTE driver);
// The language driver byte of a table whose text is in `codePage` (0 when
// there is none).
BYTE LanguageDriverOfCodePage(UINT codePage);

// Text of one code page turned into code page 1252: a character with no place
// there becomes "?". A code page of 0, 1252 or one iconv does not know keeps
// the bytes as they are.
class cCodePageConverter {
public:
    explicit cCodePageConverter(UINT codePage);

    // Whether the text changes at all.
    bool converts() const { return mKind != Kind::Keep; }
    UINT codePage() const { return mCodePage; }
    // Converts `length` bytes at `text` in place; the text never grows (a
    // multi-byte character becomes one byte), so the new length is answered.
    std::size_t Convert(char* text, std::size_t length) const;

private:
    enum class Kind { Keep, SingleByte, MultiByte };
    UINT mCodePage;
    Kind mKind = Kind::Keep;
    char mTable[256]{};
};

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
