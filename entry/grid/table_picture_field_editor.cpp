/*
 * Offers each key press to the grid first and hands it to the general picture editor only when the
 * grid answers 0, so a key both know goes to the grid.
 */
#include "entry/grid/table_picture_field_editor.h"

#include "entry/grid/table.h"

#include "platform/ostrel/visual/picture.h"

cTablePictureFieldEditor::cTablePictureFieldEditor(cTable& grid, const cRect& frame, WORD fieldId,
                                                   std::unique_ptr<cPicture> picture)
    : cPictureFieldEditor(&grid, nullptr, frame, fieldId, std::move(picture)), mGrid(grid) {}

cTablePictureFieldEditor::~cTablePictureFieldEditor() = default;

WORD cTablePictureFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (mGrid.DoEditorKey(event, virtualKey))
        return 1; // this editor may be gone
    return cPictureFieldEditor::DoKeyDown(event, virtualKey);
}
