#pragma once
// TXTOUT's library-global option values, kept between prompts and edited by
// the FIELDDELIM dialog.

#include "filters/txtout/export_run.h"
#include "platform/win/wintypes.h"

namespace txtout {

constexpr UINT IDS_HELP_FILE = 134;
constexpr UINT IDS_HELP_KEY = 135;

struct DialogOptions {
    ExportOptions values;
    char helpFile[130] = {};
    char helpKey[130] = {};
};

DialogOptions& Options();

} // namespace txtout
