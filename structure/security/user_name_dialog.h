#pragma once
// The two small dialogs of the administration that ask for a user's name:
// cCopyUserDlg the name of a copy of a user (template 31420), which no user
// may have yet; cFindUserDlg the name of a user to find (31373), which a
// user must have. Both take at most 20 characters, allow OK only while the
// name is not blank and answer it trimmed of blanks at its ends.

#include "structure/pages/field_page.h"

// OK is enabled exactly while the text of the dialog's edit `edit`, trimmed,
// is not blank.
void EnableOkWhileNamed(cBaseDialog& dialog, WORD edit);

class cUserNameDlg : public cStructureDialog {
public:
    // `mustExist`: the name must be a user's (else no user's).
    cUserNameDlg(cObject* owner, cStructureFieldList& database, WORD templateId, bool mustExist);
    ~cUserNameDlg() override;

    // Shows `name` and runs the dialog; on OK `name` receives the trimmed
    // name. Answers the dialog's result.
    int RunFor(cString& name);

    void ItemChanged(WORD id, WORD code) override;
    // A name of the wrong kind is refused with its message (228/37 for no
    // user of that name, 228/51 for a user's), the name field current.
    WORD Validate() override;

private:
    bool mMustExist;
};

class cCopyUserDlg : public cUserNameDlg {
public:
    cCopyUserDlg(cObject* owner, cStructureFieldList& database);
    ~cCopyUserDlg() override;
    // The dialog's result.
    int Run(cString& name) { return RunFor(name); }
};

class cFindUserDlg : public cUserNameDlg {
public:
    cFindUserDlg(cObject* owner, cStructureFieldList& database);
    ~cFindUserDlg() override;
    // 1 on OK, else 0.
    WORD Run(cString& name) { return RunFor(name) == kCommandOK ? 1 : 0; }
};
