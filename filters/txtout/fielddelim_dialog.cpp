// The dialog FIELDDELIM, "Text Export Options": the field separator as plain
// radio buttons (checked by the procedure), quotes and field templates.

#include "filters/common/option_string.h"
#include "filters/txtout/export_options.h"
#include "platform/win/windows.h"

#include <cstdint>

namespace txtout {

namespace {

// RunFieldDelimDialog sets this before the dialog opens, because a dialog procedure gets no
// argument for it; the Help button hands it to ShowHelp as the parent window.
HWND gHelpParent = nullptr;

// Brings the controls in line with `v`. A delimiter button outside the comma to space range leaves
// the radio buttons as they are, while the two check boxes are set in either case.
void ShowValues(HWND dialog, const ExportOptions& v) {
    if (v.delimiterButton >= filters::IDC_DELIM_COMMA &&
        v.delimiterButton <= filters::IDC_DELIM_SPACE)
        CheckRadioButton(dialog, filters::IDC_DELIM_COMMA, filters::IDC_DELIM_SPACE,
                         v.delimiterButton);
    CheckDlgButton(dialog, IDC_QUOTES, v.quotes != 0 ? 1 : 0);
    CheckDlgButton(dialog, IDC_FIELD_TEMPLATES, v.fieldTemplates != 0 ? 1 : 0);
}

void Place(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    // Centred across, with a third of the spare height above: a 400 by 300 dialog on a 1024 by 768
    // screen goes to (312, 156).
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 3;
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
    DialogOptions& options = Options();
    switch (message) {
    case WM_INITDIALOG:
        Place(dialog);
        // The clicks handled below write straight into options.values, so Cancel needs this copy
        // to put back; it has to be taken before the first click.
        options.saved = options.values;
        ShowValues(dialog, options.values);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_QUOTES:
            options.values.quotes = IsDlgButtonChecked(dialog, IDC_QUOTES) != 0 ? 1 : 0;
            return TRUE;
        case IDC_FIELD_TEMPLATES:
            options.values.fieldTemplates =
                IsDlgButtonChecked(dialog, IDC_FIELD_TEMPLATES) != 0 ? 1 : 0;
            return TRUE;
        case filters::IDC_DELIM_COMMA:
        case filters::IDC_DELIM_TAB:
        case filters::IDC_DELIM_RETURN:
        case filters::IDC_DELIM_SEMICOLON:
        case filters::IDC_DELIM_SPACE:
            CheckRadioButton(dialog, filters::IDC_DELIM_COMMA, filters::IDC_DELIM_SPACE, id);
            options.values.delimiterButton = id;
            return TRUE;
        case IDC_HELP:
            ShowHelp(gHelpParent, options.helpFile, options.helpKey);
            return TRUE;
        case IDC_CANCEL:
        case IDCANCEL:
            options.values = options.saved;
            ShowValues(dialog, options.values);
            EndDialog(dialog, 0);
            return TRUE;
        case IDOK:
            // Nothing is copied here, since the values already hold the user's choices.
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

int RunFieldDelimDialog(HINSTANCE instance, HWND parent) {
    gHelpParent = parent;
    const int result = DialogBox(instance, "FIELDDELIM", parent, FieldDelimProc);
    // DialogBox answers what EndDialog was given, 1 for OK and 0 for Cancel; any other answer
    // means the dialog did not run and becomes -1.
    return result == 1 ? 1 : result == 0 ? 0 : -1;
}

} // namespace txtout
