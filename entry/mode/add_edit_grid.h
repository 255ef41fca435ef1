#pragma once
// cAddEditGrid: the grid of add/edit mode's record table. A cell is edited
// in the editor its field asks for, as the form view's fields are: a
// picture field in a picture editor (cTablePictureFieldEditor) showing the
// record's picture, a field whose value list offers more than one value in
// a choice editor (cTableChoiceFieldEditor), any other field in the text
// editor (cTableEdit) with the field's template. At most one is open.

#include "entry/grid/table.h"

#include <memory>

class cAddEditTableDoc;
class cFieldEditControl;
class cTableChoiceFieldEditor;
class cTablePictureFieldEditor;

class cAddEditGrid : public cTable {
public:
    cAddEditGrid(cTableView& owner, cVisual* window, cColumnList* columns,
                 cAddEditTableDoc& document);
    ~cAddEditGrid() override;

    // The cell's field's editor over the cell, with the focus; a failure is
    // reported and leaves no editor open.
    void BeginCellEdit(LONG row, LONG columnId) override;
    void PositionEditor() override;
    // Closes whichever editor is open; nothing is stored.
    void EndEdit() override;
    // A choice editor's changed text goes to the view's SetCellText; a
    // picture is stored as the cell is left, not here.
    void CommitEdit() override;
    WORD IsEditing() const override;
    // Tab while no cell is open moves on only for a user who may change
    // records (the panorama asks); the other keys as the grid's.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;

    cTableChoiceFieldEditor* GetChoiceEditor() const { return mChoiceEditor.get(); }
    cTablePictureFieldEditor* GetPictureEditor() const { return mPictureEditor.get(); }
    // The open editor that text is typed into (the text or the choice
    // editor), or null.
    cFieldEditControl* GetTextEditor() const;

private:
    cAddEditTableDoc& mDocument;
    // Child windows of the grid, deleted before it goes.
    std::unique_ptr<cTableChoiceFieldEditor> mChoiceEditor;
    std::unique_ptr<cTablePictureFieldEditor> mPictureEditor;
};
