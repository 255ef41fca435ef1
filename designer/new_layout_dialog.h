#pragma once
// cNewLayoutDlg: the fields a new layout is to hold. The fields of the
// database are offered in one list (100) and the chosen ones gathered in
// another (110), in the order they were added; Add (120), Remove (130), Add
// All (140) and Remove All (144) move them between the two, and a
// double-click moves the fields selected in the list clicked. A field
// chosen stays in the first list, greyed. An optional check box (150) is
// set at the start from the caller's flag and read back by GetChoice.
// Both lists take several choices and own their entries.
//
// The new form's command runs it with template 31625; the report and label
// task managers with their own templates and derived dialogs.

#include "foundation/core/base_dialog.h"

#include <vector>

class cBaseOwnerDrawListBox;
class cDbSession;

class cNewLayoutDlg : public cBaseDialog {
public:
    // Builds the dialog from template `templateId` and fills the list of
    // fields offered from the session's database (borrowed; it must outlive
    // the dialog), its first entry selected; a check box 150 starts checked
    // when `option` is not 0. Failures of the engine or the class library
    // are thrown.
    cNewLayoutDlg(cObject* owner, cDbSession* session, WORD templateId, WORD option);
    ~cNewLayoutDlg() override;

    // 120, 130, 140, 144 move fields; OK and Cancel end the dialog with
    // their command at once; any other goes to the base.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Either list's selection sets the buttons' states.
    void ItemSelected(WORD id, WORD code) override;
    // A double-click on the chosen list removes its selected fields, on the
    // list of fields offered adds its selected ones.
    void ItemDoubleClicked(WORD id, WORD code) override;
    // Sets the buttons' states, then runs as the base.
    void RunModal() override;

    // The mask handed to the database for the fields offered: every field.
    virtual WORD GetFieldMask();
    virtual WORD AddAllFields();
    virtual WORD AddSelectedFields();
    virtual WORD RemoveSelectedFields();
    virtual WORD RemoveAllFields();
    // Add exactly while a selected field offered is not greyed, Remove
    // while a chosen field is selected, Add All while some field is not
    // chosen, Remove All while some is.
    virtual void FillList();

    // 0 without check box 150, 1 when it is checked, 2 when it is not.
    WORD GetChoice() const;
    // The field id of every chosen entry, first line to last (0 for a name
    // no field of the database has now).
    std::vector<DWORD> GetSelectedNames() const;

    WORD GetChosenCount() const { return mChosenCount; }
    WORD GetFieldTotal() const { return mFieldTotal; }

protected:
    cBaseOwnerDrawListBox* GetFieldList() const { return mFieldList; }
    cBaseOwnerDrawListBox* GetChosenList() const { return mChosenList; }

private:
    // Moves the fields of the lines of the field list into the chosen list
    // (the lines not greyed, in ascending order), the new lines selected.
    void AddLines(const std::vector<int>& lines);
    void EnableButton(WORD id, bool enabled);
    bool HasItem(WORD id) const;

    WORD mChosenCount = 0;
    WORD mFieldTotal = 0;
    cDbSession* mSession;
    cBaseOwnerDrawListBox* mFieldList = nullptr;
    cBaseOwnerDrawListBox* mChosenList = nullptr;
};
