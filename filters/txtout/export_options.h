#pragma once
// TXTOUT's library-global option values, shared by the options prompt and the
// FIELDDELIM dialog procedure.

#include "filters/txtout/export_run.h"
#include "platform/win/wintypes.h"

namespace txtout {

constexpr int IDC_QUOTES = 101;
constexpr int IDC_FIELD_TEMPLATES = 102;
constexpr int IDC_SEPARATOR_GROUP = 108;
constexpr int IDC_HELP = 110;
constexpr int IDC_CANCEL = 112;
constexpr UINT IDS_HELP_FILE = 134;
constexpr UINT IDS_HELP_KEY = 135;

struct DialogOptions {
    ExportOptions values;
    ExportOptions saved; // as the dialog opened, restored on Cancel
    char helpFile[130] = {};
    char helpKey[130] = {};
};

DialogOptions& Options();
HINSTANCE LibraryInstance();

// Runs FIELDDELIM ("Text Export Options") modally over `parent` on Options();
// answers 1 (OK), 0 (Cancel) or -1 when it cannot be shown.
int RunFieldDelimDialog(HINSTANCE instance, HWND parent);

} // namespace txtout
