#pragma once
// cTablePictureFieldEditor: the picture editor of a picture cell. Escape
// drops the change and shows the view's current cell selected; Tab and
// Shift+Tab go to the next and previous cell; the other keys are the
// picture editor's (Delete clears the picture).

#include "entry/fields/picture_field_editor.h"

class cTable;

class cTablePictureFieldEditor : public cPictureFieldEditor {
public:
    // Over `frame` of `grid` (its client coordinates), showing `picture`
    // (may be null) of field `fieldId`.
    cTablePictureFieldEditor(cTable& grid, const cRect& frame, WORD fieldId,
                             std::unique_ptr<cPicture> picture);
    ~cTablePictureFieldEditor() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;

private:
    cTable& mGrid;
};
