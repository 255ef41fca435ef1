#pragma once
// cTableEdit: the edit control the grid places over a cell while the user
// edits it: a field edit control, with the Edit menu's commands. The keys
// that end or move an edit go to the grid: Escape drops the typed text,
// Enter and Tab commit it and go on to the next (Shift+Tab the previous)
// column; Ctrl+Enter stays in the cell. In a dialog too: the editor keeps
// those keys from the dialog's buttons, as the grid does.

#include "controls/edit/field_edit_control.h"

class cTable;

class cTableEdit : public cFieldEditControl {
    OSTREL_DECLARE_CLASS()
public:
    // Over `frame` (the grid's client coordinates) for the column `columnId`.
    cTableEdit(cTable& grid, const cRect& frame, WORD columnId, WORD style, WORD flags);
    ~cTableEdit() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cTable& mGrid;
};
