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

// Writes `count` records into `formats` and answers count. A string that the
// library's table lacks leaves the template's text (for a library whose
// resources could not be read); the reserved bytes are zero.
SHORT FillFormatInfo(HINSTANCE module, const FormatTemplate* templates, int count,
                     IEFORMATINFO* formats);

} // namespace filters
