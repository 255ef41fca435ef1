#pragma once
// cFieldListDialog: the database field a field object is to show. The
// fields are listed by name (control 300), sorted as the preferences ask;
// with markUsed, the fields other field objects of the layout show already
// are greyed. OK (the button, Enter or a double-click) takes only an entry
// that is selected and not greyed, so that no field is bound twice and no
// object is bound to nothing.
//
// The field tool runs it with template 30750 and the new object's field
// (0); changing the field of the selected object with template 30755 and
// no current field (0x8000), which greys every field on the layout.

#include "foundation/core/base_dialog.h"

class cBaseOwnerDrawListBox;
class cDbSession;
class cGraphicList;

class cFieldListDialog : public cBaseDialog {
public:
    // `session` gives the names (null: an empty list); `layout` the field
    // objects whose fields are greyed with `markUsed` (null: none). The
    // entry of `currentField`'s name is selected when there is one, else
    // the first. Both are borrowed. Failures of the engine are thrown.
    cFieldListDialog(cObject* owner, cDbSession* session, const cGraphicList* layout,
                     WORD templateId, WORD markUsed, WORD currentField);
    ~cFieldListDialog() override;

    // OK ends the dialog with 2 only while SelectionFlag answers 1; other
    // commands go to the base (3: Cancel).
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // OK is enabled exactly while SelectionFlag answers 1.
    void ItemSelected(WORD id, WORD code) override;
    // A double-click acts as OK.
    void ItemDoubleClicked(WORD id, WORD code) override;

    // 1 when an entry is selected and it is not greyed, else 0.
    WORD SelectionFlag() const;
    // The id of the field the selected entry names; 0 without a selection
    // or when no field has that name now.
    WORD GetSelectedField() const;

private:
    void ShowOkState();

    cDbSession* mSession;
    cBaseOwnerDrawListBox* mList = nullptr;
};
