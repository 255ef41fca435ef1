/*
 * Routes the choice editor's moves to the grid: GoNext, GoPrevious and CancelEdit each hand over
 * to one grid call, and plain Enter takes the GoNext path too. Other keys fall through to the base
 * editor.
 */
#include "entry/grid/table_choice_field_editor.h"

#include "entry/grid/table.h"

#include "platform/ostrel/visual/list_box.h"

cTableChoiceFieldEditor::cTableChoiceFieldEditor(cTable& grid, const cRect& frame, DWORD style,
                                                 const std::vector<cString>& values)
    : cChoiceFieldEditor(&grid, nullptr, frame, style, values), mGrid(grid) {}

cTableChoiceFieldEditor::~cTableChoiceFieldEditor() = default;

WORD cTableChoiceFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Enter outside the open list leaves the cell as Tab does.
    if (virtualKey == VK_RETURN && !(event.modifiers & kModControl)) {
        cListBox* list = GetList();
        // A missing list counts as one without the focus, so Enter moves on; with the focus in the
        // list, Enter goes to the base class.
        if (!list || !list->HasFocus()) {
            GoNext(); // destroys this editor
            // Return at once: no member may be touched after GoNext.
            return 1;
        }
    }
    return cChoiceFieldEditor::DoKeyDown(event, virtualKey);
}

void cTableChoiceFieldEditor::OnEditChange(cPoint, WORD) {}

void cTableChoiceFieldEditor::GoNext() {
    mGrid.NextColumn();
}

void cTableChoiceFieldEditor::GoPrevious() {
    mGrid.PreviousColumn();
}

void cTableChoiceFieldEditor::CancelEdit() {
    mGrid.DropEdit();
}
