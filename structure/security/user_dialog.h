#pragma once
// The user dialog: a user's name, password and seven flags. For a new user
// (template 31370) each OK makes one user through the administration that
// runs it and clears the form for the next, so it is left with Cancel; for
// an existing user (31371) OK hands the changed record back.
//
// No password is ever shown: the engine answers none, so a stored password
// stands as a placeholder text (228/65) in the password edit. A password is
// set only when it is typed, the same in the confirmation edit, trimmed of
// blanks at its ends and nothing else; an empty one only after a question
// whose default is No. The password edits are masked and wiped when the
// dialog goes.

#include "structure/security/user_record.h"

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

class cSecurityDlg;
class cStructureFieldList;

class cUserDlg : public cBaseDialog {
public:
    static constexpr WORD kNewUser = 0;
    static constexpr WORD kExistingUser = 1;

    // `owner` makes the new users (kNewUser); `database` is the structure
    // editor's. Both are borrowed.
    cUserDlg(cSecurityDlg* owner, cStructureFieldList& database, WORD mode);
    ~cUserDlg() override;

    // The heading of a new user's form (the category the user joins).
    void SetHeading(const cString& heading);
    // Loads the record and the name and runs the dialog; on OK (2) they
    // are copied back. Answers the dialog's result.
    int Run(cUserRecord& record, cString& name);
    // Shows the record and the name.
    void Load(const cUserRecord& record, const cString& name);

    // Checks the form and takes it into the record: see the header.
    WORD Validate() override;
    // OK is there exactly while the name is not blank.
    void ItemChanged(WORD id, WORD code) override;
    // A password edit still holding its placeholder or its text selects it
    // whole as it takes the focus, so that typing replaces it.
    void ItemFocused(WORD id, WORD code) override;

    const cUserRecord& GetRecord() const { return mRecord; }

private:
    cString TypedName() const;
    bool PasswordEdited() const;
    // Takes the typed password into the record; false (a message shown)
    // when it cannot be taken.
    bool TakePassword();
    // A warning (OK) or question of text `text` of `group`.
    int Ask(long group, long text, UINT buttons);
    void ShowPassword();

    cSecurityDlg* mSecurity;
    cStructureFieldList& mDatabase;
    cString mPreviousName;
    SHORT mCategory = 0;
    WORD mMode;
    cString mName;
    cUserRecord mRecord;
};
