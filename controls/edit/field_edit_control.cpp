#include "controls/edit/field_edit_control.h"

#include "platform/win/windows.h"

cFieldUndoRecord::~cFieldUndoRecord() = default;

cFieldEditControl::cFieldEditControl(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, block) {}

cFieldEditControl::~cFieldEditControl() = default;

void cFieldEditControl::SetText(const cString& text) {
    cEditText::SetText(text);
    NotifyChange();
}

void cFieldEditControl::SetSelection(DWORD selection) {
    mUndo.caretMovedByKey = 1;
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETSEL, LOWORD(selection), HIWORD(selection));
    NotifyChange();
}

void cFieldEditControl::OnEditChange(cPoint, WORD) {}

void cFieldEditControl::NotifyChange() {
    POINT caret{};
    GetCaretPos(&caret);
    OnEditChange(cPoint{caret.x, caret.y}, 0);
}
