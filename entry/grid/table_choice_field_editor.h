#pragma once
// cTableChoiceFieldEditor: the choice editor of a cell whose field offers
// more than one value: the choice editor's values, button and list, its
// moves the grid's. Tab goes to the next cell (Shift+Tab the previous one),
// and so does Enter while the list does not have the focus; Escape drops
// what was typed and shows the view's current cell selected. It does not
// scroll the grid to its caret.

#include "entry/fields/field_editors.h"

class cTable;

class cTableChoiceFieldEditor : public cChoiceFieldEditor {
public:
    // Over `frame` of `grid` (its client coordinates), offering `values`.
    cTableChoiceFieldEditor(cTable& grid, const cRect& frame, DWORD style,
                            const std::vector<cString>& values);
    ~cTableChoiceFieldEditor() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    void OnEditChange(cPoint caret, WORD flag) override;
    void GoNext() override;
    void GoPrevious() override;
    void CancelEdit() override;

private:
    cTable& mGrid;
};
