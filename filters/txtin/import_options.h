#pragma once
// TXTIN's library-global option values (one import at a time), kept between
// prompts and edited by the FIELDDELIM dialog.

#include "filters/common/field_delim_dialog.h"
#include "platform/win/wintypes.h"

namespace txtin {

constexpr UINT IDS_HELP_FILE = 134;
constexpr UINT IDS_HELP_KEY = 135;

struct ImportOptions {
    // The delimiter button and the quotes flag (the field-templates value is
    // the export's and stays 0 here).
    filters::FieldDelimValues values;
    char helpFile[130] = {};
    char helpKey[130] = {};
};

ImportOptions& Options();

} // namespace txtin
