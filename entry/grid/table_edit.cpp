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
    switch (virtualKey) {
    case VK_ESCAPE:
        // The typed text is dropped; the view's current cell shows selected.
        mGrid.DropEdit(); // destroys this editor
        return 1;
    case VK_RETURN:
        if (event.modifiers & kModControl)
            return cMaskFieldEditor::DoKeyDown(event, virtualKey);
        mGrid.NextColumn();
        return 1;
    case VK_TAB:
        if (event.modifiers & kModShift)
            mGrid.PreviousColumn();
        else
            mGrid.NextColumn();
        return 1;
    default:
        return cMaskFieldEditor::DoKeyDown(event, virtualKey);
    }
}
