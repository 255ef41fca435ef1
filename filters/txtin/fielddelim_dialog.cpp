// The dialog FIELDDELIM, "Text Import Options": the field separator as plain
// radio buttons (checked by the procedure) and the quotes check box.

#include "filters/common/option_string.h"
#include "filters/txtin/import_options.h"
#include "platform/win/windows.h"

#include <cstdint>

namespace txtin {

namespace {

// The window that owns the help, set before the dialog opens because the dialog procedure is given
// no parent.
HWND gHelpParent = nullptr;

// CheckRadioButton clears every id from the first to the last before it checks one, so the
// delimiter buttons' ids must lie between comma and space.
void CheckDelimiter(HWND dialog, int button) {
    CheckRadioButton(dialog, filters::IDC_DELIM_COMMA, filters::IDC_DELIM_SPACE, button);
}

// A button outside the range leaves all the radio buttons unchecked.
void ShowValues(HWND dialog, const ImportOptions& options) {
    if (options.delimiterButton >= filters::IDC_DELIM_COMMA &&
        options.delimiterButton <= filters::IDC_DELIM_SPACE)
        CheckDelimiter(dialog, options.delimiterButton);
    CheckDlgButton(dialog, IDC_QUOTES, options.quotes != 0 ? 1 : 0);
}

// Horizontally centred, one third down the screen, size and activation kept.
void Place(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // A third of the free height goes above the dialog: 300 pixels on a screen of 768 give (768 -
    // 300) / 3 = 156.
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 3;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowHelp(HWND parent, const char* file, const char* key) {
#ifdef ZV_HAVE_WINHELP
    WinHelp(parent, file, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(key));
#else
    // Stand-in until the window layer has WinHelp: the same answer it gives on
    // this platform, which has no help viewer.
    (void)file;
    (void)key;
    MessageBox(parent, "No help file is installed.", "Help", MB_OK | MB_ICONINFORMATION);
#endif
}

BOOL CALLBACK FieldDelimProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    ImportOptions& options = Options();
    switch (message) {
    case WM_INITDIALOG:
        Place(dialog);
        // Clicks change the options at once, so the values at opening are kept here for Cancel to
        // put back.
        options.savedDelimiterButton = options.delimiterButton;
        options.savedQuotes = options.quotes;
        ShowValues(dialog, options);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_QUOTES:
            options.quotes = IsDlgButtonChecked(dialog, IDC_QUOTES) != 0 ? 1 : 0;
            return TRUE;
        case filters::IDC_DELIM_COMMA:
        case filters::IDC_DELIM_TAB:
        case filters::IDC_DELIM_RETURN:
        case filters::IDC_DELIM_SEMICOLON:
        case filters::IDC_DELIM_SPACE:
            CheckDelimiter(dialog, id);
            options.delimiterButton = id;
            return TRUE;
        case IDC_HELP:
            ShowHelp(gHelpParent, options.helpFile, options.helpKey);
            return TRUE;
        case IDC_CANCEL:
        // Windows sends IDCANCEL for the Escape key, so that key restores the values just as the
        // button does.
        case IDCANCEL:
            options.delimiterButton = options.savedDelimiterButton;
            options.quotes = options.savedQuotes;
            EndDialog(dialog, 0);
            return TRUE;
        case IDOK:
            // Nothing is stored here, since the options already hold each choice.
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

} // namespace

// Runs the dialog and answers 1 for OK, 0 for Cancel and -1 for any other result, such as a dialog
// that could not be created. The focus goes back to the window that had it, if there was one.
int RunFieldDelimDialog(HINSTANCE instance, HWND parent) {
    gHelpParent = parent;
    const HWND focus = GetFocus();
    const int result = DialogBox(instance, "FIELDDELIM", parent, FieldDelimProc);
    if (focus != nullptr)
        SetFocus(focus);
    return result == 1 ? 1 : result == 0 ? 0 : -1;
}

} // namespace txtin
