#pragma once
// cFieldDefinitionDialog: where fields get their names and types. Defining
// (template 31300) adds, changes and deletes fields with Add, Change and
// Delete; editing (31320) changes the name and type of one field. OK
// commits the names and types to the field list and applies the additions,
// deletions, renamings and type changes through the engine as one
// structure change: when any step fails nothing of it is kept and the
// field list reads the old structure again. Cancel undoes every addition
// and deletion made in the dialog.
//
// For a new database (the new-database flag) no structure change is
// opened: the database is given up whole when its definition fails.

#include "structure/pages/field_page.h"

#include <set>
#include <string>

class cFieldDefinitionDialog : public cFieldPageDialog {
public:
    cFieldDefinitionDialog(cObject* owner, cStructureFieldList& fields, WORD newDatabase,
                           WORD templateId);
    ~cFieldDefinitionDialog() override;

    WORD Run(WORD fieldId) override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemChanged(WORD id, WORD code) override;

    // The field's pending or stored name.
    cString GetItemText(WORD fieldId) override;
    using cFieldPageDialog::GetItemText;
    cString GetValueText(WORD fieldId) override;
    WORD ValidateCurrent() override;
    WORD ValidateAll() override;
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD) override {}

    // The typed name, trimmed and with runs of spaces collapsed.
    cString TypedName() const;
    // The type of the chosen radio button, 0 when none is.
    WORD ChosenType() const;
    void UpdateButtons();

    // The pending name of a deleted field: its id and the bytes 1, 2, 3.
    static cString MakeDeletedName(WORD fieldId);

protected:
    void OnFieldListSelect() override;

private:
    bool Defining() const { return mDefining != 0; }
    bool IsStored(WORD fieldId) const { return fieldId != 0 && fieldId < kNewIdStart; }
    // Adds a field of the typed name and the chosen type; false when the
    // name is refused (with its message) or no field may be added.
    bool Add();
    // Before OK closes the defining dialog: a name typed since the dialog
    // last showed one (a field loaded, added or deleted) is added as Add
    // adds it. False when it is refused, with Add's message: the dialog
    // stays, whichever key or button ended it, so no field the user typed
    // is left out without a word.
    bool TakeTypedName();
    void Delete();
    WORD ValidateName(const cString& name, WORD fieldId);
    void ChooseType(WORD type);
    void AddKey(const cString& name);
    void RemoveKey(const cString& name);
    bool KeyInUse(const cString& name);

    static constexpr WORD kNewIdStart = 0x7000;
    WORD mNextNewId = kNewIdStart;
    WORD mStoredDeleted = 0;
    std::multiset<std::string> mNames;
    cString mLoadedName;
    WORD mLoadedType = 0;
    // The name control's text (trimmed, collapsed) as the dialog last left
    // it; any other text was typed by the user.
    cString mShownName;
    WORD mNewDatabase;
    WORD mDefining;
    WORD mFieldsLeft = 0;
};
