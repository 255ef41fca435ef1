#pragma once
// Fills a filter library's format records from its built-in templates and its
// own string table: the k-th format takes its name from string 210 + 10k and
// its extensions from strings 211 + 10k to 214 + 10k.

#include "platform/iexdb/filter_blocks.h"
#include "platform/win/wintypes.h"

namespace filters {

struct FormatTemplate {
    WORD formatId;
    WORD newDatabase;
    WORD hasOptions;
    const char* name;          // used when the string table has no name
    const char* extensions[4]; // used when the string table has no strings (nullptr = none)
};

// The formats of the dBASE and Paradox filters, alike for import and export:
// 4 dBASE II, 5 dBASE III, 6 dBASE IV, 7 Paradox 2, 8 Paradox 3/3.5, each
// allowed for a new database and without options.
inline constexpr FormatTemplate kTableFormats[] = {
    {IE_FORMAT_DBASE2, 1, 0, "dBase II   (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_DBASE3, 1, 0, "dBase III  (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_DBASE4, 1, 0, "dBase IV   (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_PARADOX2, 1, 0, "Paradox 2  (*.db)", {"DB", nullptr, nullptr, nullptr}},
    {IE_FORMAT_PARADOX3, 1, 0, "Paradox 3/3.5 (*.db)", {"DB", nullptr, nullptr, nullptr}},
};
inline constexpr int kTableFormatCount = 5;

// Writes `count` records into `formats` and answers count. A string that the
// library's table lacks leaves the template's text (for a library whose
// resources could not be read); the reserved bytes are zero.
SHORT FillFormatInfo(HINSTANCE module, const FormatTemplate* templates, int count,
                     IEFORMATINFO* formats);

} // namespace filters
