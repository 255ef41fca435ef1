#pragma once
// The code pages of the tables the filters read and write: the code page a
// dBASE table's language driver byte (header byte 29) names, and the
// conversion of a table's text into the system's code page 1252 over the
// class library's code pages (glibc's iconv).

#include "platform/win/wintypes.h"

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

} // namespace filters
