#pragma once
// cTableEdit: the edit control the grid places over a cell while the user
// edits it: the masked-text field editor (the field's template, when the
// view gives one), with the Edit menu's commands. The keys that end or move
// an edit go to the grid: Escape drops the typed text, Enter and Tab commit
// it and go on to the next (Shift+Tab the previous) column; Ctrl+Enter
// stays in the cell. In a dialog too: the editor keeps those keys from the
// dialog's buttons, as the grid does. It does not scroll the grid to its
// caret: the grid scrolls to its cells itself.

#include "entry/fields/field_editors.h"

class cTable;

class cTableEdit : public cMaskFieldEditor {
    OSTREL_DECLARE_CLASS()
public:
    // Over `frame` (the grid's client coordinates) for the column `columnId`.
    cTableEdit(cTable& grid, const cRect& frame, WORD columnId, WORD style, WORD flags);
    ~cTableEdit() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Nothing: the grid keeps its cells in view.
    void OnEditChange(cPoint caret, WORD flag) override;

private:
    cTable& mGrid;
};
