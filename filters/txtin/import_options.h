#pragma once
// TXTIN's library-global option values (one import at a time), shared by the
// options prompt and the FIELDDELIM dialog procedure.

#include "filters/common/option_string.h"
#include "platform/win/wintypes.h"

namespace txtin {

// Ids of the FIELDDELIM dialog's controls and of TXTIN's strings.
constexpr int IDD_FIELDDELIM_ID = 100; // not used: the template is named "FIELDDELIM"
constexpr int IDC_QUOTES = 101;
constexpr int IDC_SEPARATOR_GROUP = 102;
constexpr int IDC_HELP = 110;
constexpr int IDC_CANCEL = 112;
constexpr UINT IDS_HELP_FILE = 134;
constexpr UINT IDS_HELP_KEY = 135;

struct ImportOptions {
    int delimiterButton = filters::DEFAULT_DELIMITER_BUTTON;
    int quotes = 1;
    // The values as they were when the dialog opened, restored on Cancel.
    int savedDelimiterButton = filters::DEFAULT_DELIMITER_BUTTON;
    int savedQuotes = 1;
    char helpFile[130] = {};
    char helpKey[130] = {};
};

ImportOptions& Options();
// The library's own instance (kept by LibMain; the module's own otherwise).
HINSTANCE LibraryInstance();

// Runs the dialog FIELDDELIM modally over `parent` on the values of
// Options(); answers 1 (OK), 0 (Cancel) or -1 when it cannot be shown.
int RunFieldDelimDialog(HINSTANCE instance, HWND parent);

} // namespace txtin
