#include "entry/grid/table_edit.h"

#include "entry/grid/table.h"
#include "entry/grid/table_view.h"

OSTREL_DEFINE_CLASS(cTableEdit, cEditText)

cTableEdit::cTableEdit(cTable& grid, const cRect& frame, WORD, WORD, WORD)
    : cMaskFieldEditor(&grid, nullptr, frame, ES_AUTOHSCROLL), mGrid(grid) {}

cTableEdit::~cTableEdit() = default;

LRESULT cTableEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter, Escape and Tab end or move the edit (DoKeyDown): in a dialog
    // they are not the dialog's keys. Their character codes are the keys'.
    const bool gridKey = wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB;
    if (message == WM_GETDLGCODE)
        return cMaskFieldEditor::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    if ((message == WM_KEYDOWN || message == WM_CHAR) && gridKey)
        return cVisual::WindowProc(message, wParam, lParam);
    return cMaskFieldEditor::WindowProc(message, wParam, lParam);
}

void cTableEdit::OnEditChange(cPoint, WORD) {}

WORD cTableEdit::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (virtualKey == VK_RETURN && !(event.modifiers & kModControl)) {
        mGrid.NextColumn(); // destroys this editor
        return 1;
    }
    // Escape drops the typed text, the view's current cell shown selected;
    // Tab moves the edit.
    if (mGrid.DoEditorKey(event, virtualKey))
        return 1;
    return cMaskFieldEditor::DoKeyDown(event, virtualKey);
}
