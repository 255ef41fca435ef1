#pragma once
// cSecurityDlg: the administration of a database's users and groups. The
// categories (the privileged users, the users in no group, then the groups
// by name) are listed on one side, the users of the chosen category on the
// other; the buttons make, change and delete groups, and make, change,
// delete, move, find and copy users. Every change goes to the engine at
// once, inside one request round that the dialog opens as it is built: OK
// checks the result as a whole and commits it, Cancel ends the round and
// nothing is kept.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <memory>
#include <vector>

class cListBox;
class cStructureFieldList;
class cUserRecord;

class cSecurityDlg : public cBaseDialog {
public:
    // Opens the round (the engine's refusal is thrown: another session holds
    // the users, or the user may not change them) and builds the window.
    // `database` is the structure editor's (borrowed).
    cSecurityDlg(cObject* owner, cStructureFieldList& database);
    // A round still open (the dialog did not commit) is ended.
    ~cSecurityDlg() override;

    // Runs the dialog: 2 after the commit, 3 when it was left without one.
    int Run();

    // The buttons' commands, OK and Cancel; a failure of the engine is
    // reported and the dialog stays open.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Another category lists its users.
    void ItemSelected(WORD id, WORD code) override;
    // A group opens its properties; a user, alone selected, its properties.
    void ItemDoubleClicked(WORD id, WORD code) override;

    // The new user dialog's OK: makes the user named `name` from `record`,
    // lists the name when the user is in the category shown, and prepares
    // the two for the next user. A refusal of the engine is thrown.
    void AddUser(cUserRecord& record, cString& name);

    // The category chosen: -15, -14, a group number, or 0 for none.
    SHORT GetSelectedCategory() const;
    // The names of the users selected, in the list's order.
    std::vector<cString> GetSelectedUsers() const;

private:
    class cRound;

    cListBox* Categories() const;
    cListBox* Users() const;
    std::vector<int> SelectedIndexes() const;
    void FillCategories();
    void SelectCategory(SHORT category);
    void LoadUsers();
    void SelectUser(const cString& name);
    void UpdateButtons();
    // A message of group 228 with the editor's caption; `kind` 'w' warning,
    // 'q' question, 'i' information. Answers the button.
    int Say(char kind, long text, UINT buttons, const cString* placeholder = nullptr);
    void ReadUser(const cString& name, cUserRecord& record);

    void NewGroup();
    void GroupProperties();
    void DeleteGroup();
    void NewUser();
    void UserProperties();
    void DeleteUsers();
    void MoveUsers();
    void CopyUser();
    void FindUser();
    void Accept();
    void Leave();

    cStructureFieldList& mDatabase;
    std::unique_ptr<cRound> mRound;
    std::size_t mInitialUsers = 0;
    SHORT mShownCategory = 0;
    // The category of each entry of the category list.
    std::vector<SHORT> mCategories;
};
