#include "entry/grid/table_picture_field_editor.h"

#include "entry/grid/table.h"

#include "platform/ostrel/visual/picture.h"

cTablePictureFieldEditor::cTablePictureFieldEditor(cTable& grid, const cRect& frame, WORD fieldId,
                                                   std::unique_ptr<cPicture> picture)
    : cPictureFieldEditor(&grid, nullptr, frame, fieldId, std::move(picture)), mGrid(grid) {}

cTablePictureFieldEditor::~cTablePictureFieldEditor() = default;

WORD cTablePictureFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    switch (virtualKey) {
    case VK_ESCAPE:
        mGrid.DropEdit(); // destroys this editor
        return 1;
    case VK_TAB:
        if (event.modifiers & kModShift)
            mGrid.PreviousColumn();
        else
            mGrid.NextColumn();
        return 1;
    default:
        return cPictureFieldEditor::DoKeyDown(event, virtualKey);
    }
}
