/*
 * Runs the modal options dialog and edits the caller's values while it is open. Run stores the
 * pointers and publishes the object in gCurrent, through which Procedure finds it; each click is
 * written straight into the values. Procedure saves a copy when the dialog opens, and Cancel
 * copies it back, so OK has nothing left to store.
 */
#include "filters/common/field_delim_dialog.h"

#include "platform/win/windows.h"

#include <cstdint>

namespace filters {

namespace {

// The dialog being run: the procedure has no other way to its object, and the
// filters show one dialog at a time.
cFieldDelimDialog* gCurrent = nullptr;

// Centred on its owner's window, inside the screen, size and activation kept.
void Place(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    const RECT place =
        win::CentredFrame(GetWindow(dialog, GW_OWNER), r.right - r.left, r.bottom - r.top);
    // The zero width and height are ignored because of SWP_NOSIZE; only the position changes.
    SetWindowPos(dialog, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void cFieldDelimDialog::Show(HWND dialog) const {
    const FieldDelimValues& v = *mValues;
    // The button number comes from the caller's values, and one outside 103 to 107 leaves the
    // radio buttons as they are.
    if (v.delimiterButton >= IDC_DELIM_COMMA && v.delimiterButton <= IDC_DELIM_SPACE)
        CheckRadioButton(dialog, IDC_DELIM_COMMA, IDC_DELIM_SPACE, v.delimiterButton);
    CheckDlgButton(dialog, IDC_QUOTES, v.quotes != 0 ? 1 : 0);
    if (mFieldTemplates)
        CheckDlgButton(dialog, IDC_FIELD_TEMPLATES, v.fieldTemplates != 0 ? 1 : 0);
}

BOOL CALLBACK cFieldDelimDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    cFieldDelimDialog* self = gCurrent;
    if (self == nullptr)
        return FALSE;
    FieldDelimValues& values = *self->mValues;
    switch (message) {
    case WM_INITDIALOG:
        Place(dialog);
        // Taken before any click can change the values, since this copy is what Cancel puts back.
        self->mSaved = values;
        self->Show(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_QUOTES:
            values.quotes = IsDlgButtonChecked(dialog, IDC_QUOTES) != 0 ? 1 : 0;
            return TRUE;
        case IDC_FIELD_TEMPLATES:
            // An import dialog has no such box, so the message is left unhandled and the value
            // unchanged.
            if (!self->mFieldTemplates)
                return FALSE;
            values.fieldTemplates = IsDlgButtonChecked(dialog, IDC_FIELD_TEMPLATES) != 0 ? 1 : 0;
            return TRUE;
        case IDC_DELIM_COMMA:
        case IDC_DELIM_TAB:
        case IDC_DELIM_RETURN:
        case IDC_DELIM_SEMICOLON:
        case IDC_DELIM_SPACE:
            // Clears the other buttons from 103 to 107 and checks this one, which relies on the
            // five ids staying consecutive.
            CheckRadioButton(dialog, IDC_DELIM_COMMA, IDC_DELIM_SPACE, id);
            values.delimiterButton = id;
            return TRUE;
        case IDC_HELP:
            WinHelp(self->mParent, self->mHelpFile, HELP_PARTIALKEY,
                    reinterpret_cast<std::uintptr_t>(self->mHelpKey));
            return TRUE;
        case IDC_CANCEL:
        // Windows sends IDCANCEL for the Escape key, so it takes the same way out as the dialog's
        // own button 112.
        case IDCANCEL:
            values = self->mSaved;
            self->Show(dialog);
            EndDialog(dialog, 0);
            return TRUE;
        case IDOK:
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

int cFieldDelimDialog::Run(HINSTANCE instance, HWND parent, FieldDelimValues& values,
                           const char* helpFile, const char* helpKey) {
    // A second run would replace the object that the open dialog's messages are working on.
    if (gCurrent != nullptr)
        return -1;
    mParent = parent;
    mValues = &values;
    mHelpFile = helpFile;
    mHelpKey = helpKey;
    // Read before the dialog opens, because the dialog takes the focus for itself.
    const HWND focus = mRestoreFocus ? GetFocus() : nullptr;
    // Set only after mValues, which Procedure dereferences on every message once gCurrent is
    // there.
    gCurrent = this;
    const int result = DialogBox(instance, "FIELDDELIM", parent, Procedure);
    gCurrent = nullptr;
    if (focus != nullptr)
        SetFocus(focus);
    mValues = nullptr;
    // EndDialog passes 1 or 0; any other result means the dialog did not run and becomes -1.
    return result == 1 ? 1 : result == 0 ? 0 : -1;
}

} // namespace filters
