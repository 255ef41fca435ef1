#pragma once
// The two small dialogs of the administration that ask for a user's name:
// cCopyUserDlg the name of a copy of a user (template 31420), which no user
// may have yet; cFindUserDlg the name of a user to find (31373), which a
// user must have. Both take at most 20 characters, allow OK only while the
// name is not blank and answer it trimmed of blanks at its ends.

#include "structure/pages/field_page.h"

class cUserNameDlg : public cStructureDialog {
public:
    cUserNameDlg(cObject* owner, cStructureFieldList& database, WORD templateId);
    ~cUserNameDlg() override;

    // Shows `name` and runs the dialog; on OK `name` receives the trimmed
    // name. Answers the dialog's result.
    int RunFor(cString& name);

    void ItemChanged(WORD id, WORD code) override;

protected:
    cString TypedName() const;
    // The information or warning of group 228 `text`; the name gets the focus.
    void Refuse(long text, bool warning);
    cStructureFieldList& GetDatabase() const { return *GetFields(); }
};

class cCopyUserDlg : public cUserNameDlg {
public:
    cCopyUserDlg(cObject* owner, cStructureFieldList& database);
    ~cCopyUserDlg() override;
    // The dialog's result.
    int Run(cString& name) { return RunFor(name); }
    // A name a user has is refused (228/51).
    WORD Validate() override;
};

class cFindUserDlg : public cUserNameDlg {
public:
    cFindUserDlg(cObject* owner, cStructureFieldList& database);
    ~cFindUserDlg() override;
    // 1 on OK, else 0.
    WORD Run(cString& name) { return RunFor(name) == kCommandOK ? 1 : 0; }
    // A name no user has is refused (228/37).
    WORD Validate() override;
};
