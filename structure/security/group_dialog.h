#pragma once
// The group dialog: a group's name and, for every field of the database in
// its order, the field's access level for the group's users (full, read
// only, none), shown as a picture before the field's name and set for the
// selected field with three radio buttons. cNewGroupDlg makes a new group,
// cGroupPropertiesDlg renames one; both then write every field's level. The
// dialog works inside the request round of the administration that runs it.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <memory>

class cCellBitmap;
class cFieldRightObject;
class cOwnerDrawStrListBox;
class cStructureFieldList;

class cGroupDlg : public cBaseDialog {
public:
    // `database` is the structure editor's (borrowed).
    cGroupDlg(cObject* owner, cStructureFieldList& database);
    ~cGroupDlg() override;

    // Shows group `number` (0: a group to be made) under `name`'s text for a
    // new group, or the engine's name of the group; 1 when it was closed
    // with OK, the group then stored (Apply) and `name` its trimmed name;
    // else 0, nothing stored. A failure of the engine is thrown.
    WORD Run(cString& name, BYTE number);

    // Commands 100 to 102 give the selected field that state.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // OK is there exactly while the name is not blank.
    void ItemChanged(WORD id, WORD code) override;
    // The selected field's state shows in the radio buttons.
    void ItemSelected(WORD id, WORD code) override;
    // A name another group has (A to Z alike in either case) is refused with
    // its message; the group's own name passes.
    WORD Validate() override;

    BYTE GetGroupNumber() const { return mNumber; }
    // The entry of the list at `index`, or null.
    cFieldRightObject* EntryAt(int index) const;
    int EntryCount() const;

protected:
    // Stores the group after OK; here the levels alone.
    virtual void Apply();
    // Every entry's level written for the group, when it has a number.
    void WriteLevels();
    cString TypedName() const;
    void SetGroupNumber(BYTE number) { mNumber = number; }
    cStructureFieldList& GetDatabase() { return mDatabase; }

private:
    cOwnerDrawStrListBox* FieldList() const;
    void ShowSelectedState();

    cStructureFieldList& mDatabase;
    BYTE mNumber = 0;
    std::unique_ptr<cCellBitmap> mImages;
    cString mPreviousName;
};

class cNewGroupDlg : public cGroupDlg {
public:
    using cGroupDlg::cGroupDlg;
    ~cNewGroupDlg() override;

protected:
    // Makes the group under the trimmed name, then writes its levels.
    void Apply() override;
};

class cGroupPropertiesDlg : public cGroupDlg {
public:
    using cGroupDlg::cGroupDlg;
    ~cGroupPropertiesDlg() override;

protected:
    // Renames the group to the trimmed name, then writes its levels.
    void Apply() override;
};
