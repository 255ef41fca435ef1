/*
 * Edits the database's users and groups within one request round of the engine, which OK commits
 * and Cancel ends. Each command changes the engine at once inside the round and then brings the
 * two list boxes into line with it. mCategories runs parallel to the category list and turns a
 * position into a category, where a positive value is a group number. Accept checks the users and
 * groups as a whole before it commits.
 */
#include "structure/security/security_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/security/group_dialog.h"
#include "structure/security/move_users_dialog.h"
#include "structure/security/user_dialog.h"
#include "structure/security/user_name_dialog.h"
#include "structure/security/user_record.h"
#include "structure/structure_ids.h"

#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <utility>

// The dialog's request round: opened as the dialog is built, ended when it
// goes unless OK committed it.
class cSecurityDlg::cRound {
public:
    explicit cRound(cDbDatabase& database) : mDatabase(database) {
        // When the round cannot be opened, Check throws out of the constructor. The destructor
        // then does not run, so no end is sent for a round that never began.
        mDatabase.GetSession()->Check(mDatabase.RequestBegin(), __LINE__);
    }
    ~cRound() {
        // The flag keeps a round from being ended twice. What remains for this destructor is a
        // dialog that goes with its round still open, for example when its constructor throws
        // after the round was made.
        if (!mDatabase.GetRequestRoundFlag())
            return;
        // An exception leaving a destructor would end the program, so a failure stops here.
        try {
            mDatabase.RequestEnd();
        } catch (...) {
            // Leaving has reported a failure of its own already.
            mDatabase.GetSession()->ForgetCallbackFailure();
        }
    }
    // A copy would try to end the same round a second time.
    cRound(const cRound&) = delete;
    cRound& operator=(const cRound&) = delete;

private:
    cDbDatabase& mDatabase;
};

// The round is opened in the initializer list, so it is there before the body asks the engine for
// groups and users.
cSecurityDlg::cSecurityDlg(cObject* owner, cStructureFieldList& database)
    : cBaseDialog(owner, 1), mDatabase(database), mRound(std::make_unique<cRound>(database)) {
    SetTemplate(this, kTemplateSecurity);
    FillCategories();
    SelectCategory(kCategoryNoGroup);
    UpdateButtons();
    // Counted before any change can be made; Accept compares it with the count at OK to see
    // whether all users were removed.
    mInitialUsers = mDatabase.Request1WithData(kCategoryAllUsers)->Count();
}

// The unique_ptr needs the complete cRound to delete it, and that class is defined only here, so
// the destructor cannot be left to the header.
cSecurityDlg::~cSecurityDlg() = default;

int cSecurityDlg::Run() {
    // Clears the result of an earlier run. Accept alone sets OK, so closing in any other way is
    // answered as Cancel.
    SetResult(0);
    Execute();
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

cListBox* cSecurityDlg::Categories() const {
    return ObjectCast<cListBox>(GetItem(kSecurityCategoryList));
}

cListBox* cSecurityDlg::Users() const {
    return ObjectCast<cListBox>(GetItem(kSecurityUserList));
}

// Kind 'q' asks a question, 'i' informs and every other letter warns. The answer is the button
// pressed, and a placeholder's text is put in under number 1.
int cSecurityDlg::Say(char kind, long text, UINT buttons, const cString* placeholder) {
    cString message = AppResourceModule().LoadGroupString(kGroupSecurity, text);
    if (placeholder)
        message.Substitute(*placeholder, 1);
    const cString caption = AppResourceModule().LoadString(kStringCaption);
    const auto style = static_cast<WORD>(buttons);
    if (kind == 'q') {
        cQuestionMessage box(this, message, caption, style);
        return box.Execute();
    }
    if (kind == 'i') {
        cInfoMessage box(this, message, caption, style);
        return box.Execute();
    }
    cWarningMessage box(this, message, caption, style);
    return box.Execute();
}

// ---- the lists ------------------------------------------------------------------------

void cSecurityDlg::FillCategories() {
    cListBox* list = Categories();
    if (!list)
        return;
    // The list and mCategories are emptied and filled together, entry for entry; a string added to
    // only one of them would make later positions name the wrong category.
    list->Clear();
    mCategories.clear();
    const cResourceModule& resources = AppResourceModule();
    list->AddString(resources.LoadGroupString(kGroupSecurity, kTextPrivilegedUsers));
    mCategories.push_back(kCategoryPrivileged);
    list->AddString(resources.LoadGroupString(kGroupSecurity, kTextUsersInNoGroup));
    mCategories.push_back(kCategoryNoGroup);
    std::vector<std::pair<cString, BYTE>> groups;
    for (BYTE number = 1; number <= kMostGroups; ++number) {
        cString name;
        mDatabase.Request7Text(number, name);
        if (!name.IsEmpty())
            groups.emplace_back(name, number);
    }
    // Groups are listed by name, so each number has to travel with its name through the sort. With
    // group 1 "Sales" and group 2 "Audit", position 2 holds group 2 and position 3 holds group 1.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return a.first.CompareText(b.first, 0) < 0;
    });
    for (const auto& [name, number] : groups) {
        list->AddString(name);
        mCategories.push_back(number);
    }
}

SHORT cSecurityDlg::GetSelectedCategory() const {
    const cListBox* list = Categories();
    const int index = list ? list->GetSelection() : -1;
    // No selection, or a position beyond the known categories, counts as no category.
    if (index < 0 || static_cast<std::size_t>(index) >= mCategories.size())
        return kCategoryNone;
    return mCategories[static_cast<std::size_t>(index)];
}

void cSecurityDlg::SelectCategory(SHORT category) {
    const auto at = std::find(mCategories.begin(), mCategories.end(), category);
    // An unknown category clears the selection, and LoadUsers then leaves the user list empty. The
    // users are loaded by hand because a Windows list box sends no notice when its selection is
    // set from code.
    if (cListBox* list = Categories())
        list->SetSelection(at == mCategories.end() ? -1
                                                   : static_cast<int>(at - mCategories.begin()));
    LoadUsers();
}

void cSecurityDlg::LoadUsers() {
    cListBox* list = Users();
    if (!list)
        return;
    // Emptied before the category is looked at, so that no names stay behind when nothing is
    // selected.
    list->Clear();
    const SHORT category = GetSelectedCategory();
    if (category == kCategoryNone)
        return;
    auto names = mDatabase.Request1WithData(category);
    for (std::size_t i = 0; i < names->Count(); ++i)
        list->AddString(*names->AtAs<cString>(i));
}

std::vector<int> cSecurityDlg::SelectedIndexes() const {
    std::vector<int> indexes;
    const cListBox* list = Users();
    if (!list)
        return indexes;
    // The count is needed first to size the buffer for the positions. An error answer is negative
    // and ends here like an empty selection.
    const auto count = static_cast<int>(SendMessage(list->GetHandle(), LB_GETSELCOUNT, 0, 0));
    if (count <= 0)
        return indexes;
    indexes.resize(static_cast<std::size_t>(count));
    const auto got = static_cast<int>(SendMessage(list->GetHandle(), LB_GETSELITEMS, count,
                                                  reinterpret_cast<LPARAM>(indexes.data())));
    // Cut to the number of positions really delivered; a negative error answer becomes 0.
    indexes.resize(static_cast<std::size_t>(std::max(got, 0)));
    return indexes;
}

std::vector<cString> cSecurityDlg::GetSelectedUsers() const {
    std::vector<cString> names;
    if (const cListBox* list = Users())
        for (int index : SelectedIndexes())
            names.push_back(list->GetItemText(index));
    return names;
}

void cSecurityDlg::SelectUser(const cString& name) {
    cListBox* list = Users();
    if (!list)
        return;
    // Position -1 with FALSE deselects every row of a multiple-selection list. If no name matches
    // afterwards, nothing is selected.
    SendMessage(list->GetHandle(), LB_SETSEL, FALSE, -1);
    for (int i = 0; i < list->GetCount(); ++i)
        if (EngineTextEqual(list->GetItemText(i).Buffer(), name.Buffer())) {
            SendMessage(list->GetHandle(), LB_SETSEL, TRUE, i);
            return;
        }
}

void cSecurityDlg::UpdateButtons() {
    const SHORT category = GetSelectedCategory();
    const std::size_t users = SelectedIndexes().size();
    const struct {
        WORD id;
        bool on;
    } states[] = {{kCmdNewGroup, mCategories.size() < 2u + kMostGroups},
                  {kCmdGroupProperties, category > 0},
                  {kCmdDeleteGroup, category > 0},
                  {kCmdNewUser, category != kCategoryNone},
                  {kCmdUserProperties, users == 1},
                  {kCmdCopyUser, users == 1},
                  {kCmdDeleteUsers, users >= 1},
                  {kCmdMoveUsers, users >= 1},
                  {kCmdFindUser, true}};
    for (const auto& state : states)
        if (cVisual* button = GetItem(state.id))
            button->Enable(state.on ? 1 : 0);
}

void cSecurityDlg::ReadUser(const cString& name, cUserRecord& record) {
    mDatabase.GetSession()->Check(mDatabase.Request1(name, record.Bytes()), __LINE__);
}

// ---- events -----------------------------------------------------------------------------

void cSecurityDlg::ItemSelected(WORD id, WORD) {
    try {
        if (id == kSecurityCategoryList)
            LoadUsers();
    } catch (const cException& e) {
        ReportException(e);
    }
    // Reached after a reported failure too, so the buttons follow whatever the lists show now.
    UpdateButtons();
}

void cSecurityDlg::ItemDoubleClicked(WORD id, WORD) {
    try {
        if (id == kSecurityCategoryList) {
            // The fixed categories have no properties to edit, so a double click there just reads
            // their users again.
            if (GetSelectedCategory() > 0)
                GroupProperties();
            else
                LoadUsers();
        } else if (id == kSecurityUserList) {
            cListBox* list = Users();
            const int clicked = list ? list->GetSelection() : -1;
            if (clicked >= 0) {
                // UserProperties works on the first selected user. In a multiple selection that
                // might not be the clicked one, so the clicked row is made the only selection.
                SendMessage(list->GetHandle(), LB_SETSEL, FALSE, -1);
                SendMessage(list->GetHandle(), LB_SETSEL, TRUE, clicked);
                UserProperties();
            }
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    UpdateButtons();
}

WORD cSecurityDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdNewGroup:
            NewGroup();
            break;
        case kCmdGroupProperties:
            GroupProperties();
            break;
        case kCmdDeleteGroup:
            DeleteGroup();
            break;
        case kCmdNewUser:
            NewUser();
            break;
        case kCmdUserProperties:
            UserProperties();
            break;
        case kCmdDeleteUsers:
            DeleteUsers();
            break;
        case kCmdMoveUsers:
            MoveUsers();
            break;
        case kCmdFindUser:
            FindUser();
            break;
        case kCmdCopyUser:
            CopyUser();
            break;
        case kCommandOK:
            // OK and Cancel return without updating the buttons, as the dialog may be closing.
            // When Accept throws, the failure is reported below and the dialog stays open.
            Accept();
            return 1;
        case kCommandCancel:
            Leave();
            return 1;
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    UpdateButtons();
    return 1;
}

// ---- groups ---------------------------------------------------------------------------

void cSecurityDlg::NewGroup() {
    cNewGroupDlg dialog(this, mDatabase);
    cString name;
    if (!dialog.Run(name, 0))
        return;
    // The new group can land anywhere in the sorted list, so the list is filled again and the
    // group selected by its number.
    FillCategories();
    SelectCategory(static_cast<SHORT>(mDatabase.Request7Find(name)));
}

void cSecurityDlg::GroupProperties() {
    const SHORT group = GetSelectedCategory();
    if (group <= 0)
        return;
    cGroupPropertiesDlg dialog(this, mDatabase);
    cString name;
    if (!dialog.Run(name, static_cast<BYTE>(group)))
        return;
    FillCategories();
    // The number survives a rename although the group's position may not.
    SelectCategory(group);
}

void cSecurityDlg::DeleteGroup() {
    const SHORT group = GetSelectedCategory();
    if (group <= 0)
        return;
    // The members are read once, before the questions, and the loop below works through this list
    // while the engine's own changes.
    const auto members = mDatabase.Request1WithData(group);
    bool keep = true;
    if (members->Count() > 0) {
        const int answer = Say('q', kTextKeepGroupUsers, MB_YESNOCANCEL);
        // Cancel, or closing the question, leaves before anything was changed.
        if (answer != IDYES && answer != IDNO)
            return;
        keep = answer == IDYES;
    }
    if (Say('w', kTextDeleteGroup, MB_YESNO) != IDYES)
        return;
    // The members are moved out or deleted before the group itself goes.
    for (std::size_t i = members->Count(); i-- > 0;) {
        const cString& name = *members->AtAs<cString>(i);
        if (keep) {
            cUserRecord record;
            ReadUser(name, record);
            // Group 0 puts the user among those in no group.
            record.SetGroup(0);
            record.KeepPassword();
            mDatabase.Request4(name, record.Bytes());
        } else {
            mDatabase.Request3(name);
        }
    }
    mDatabase.GetSession()->Check(mDatabase.Request9(static_cast<BYTE>(group)), __LINE__);
    cListBox* list = Categories();
    const int index = list ? list->GetSelection() : -1;
    if (index >= 0) {
        list->DeleteString(index);
        // Erased at the same position as the string. Otherwise every category after the deleted
        // group would be one place off.
        mCategories.erase(mCategories.begin() + index);
        // No other category takes the deleted one's place.
        list->SetSelection(-1);
    }
    // With nothing selected this empties the user list.
    LoadUsers();
}

// ---- users ----------------------------------------------------------------------------

void cSecurityDlg::NewUser() {
    const SHORT category = GetSelectedCategory();
    if (category == kCategoryNone)
        return;
    cUserRecord record;
    // The record starts out in the category on show, so a user made without further changes
    // belongs to the list the user is looking at.
    if (category == kCategoryPrivileged)
        record.SetPrivileged(true);
    if (category > 0)
        record.SetGroup(static_cast<BYTE>(category));
    // Both ends are included: a new user begins with every flag of this range set to 1.
    for (std::size_t at = cUserRecord::kFirstUserFlag; at <= cUserRecord::kLastUserFlag; ++at)
        record.SetByte(at, 1);
    cUserDlg dialog(this, mDatabase, cUserDlg::kNewUser);
    const cListBox* list = Categories();
    dialog.SetHeading(list ? list->GetItemText(list->GetSelection()) : cString());
    // Tells AddUser which new users belong in the visible list. The guard's destructor sets it
    // back to none even when Run throws.
    mShownCategory = category;
    struct Shown {
        SHORT& category;
        ~Shown() { category = kCategoryNone; }
    } shown{mShownCategory};
    cString name;
    // The result is not used, because this method stores nothing itself; AddUser is what hands a
    // new user to the engine.
    dialog.Run(record, name);
    // The names made meanwhile stand at the end: the list takes the
    // engine's order again.
    LoadUsers();
}

void cSecurityDlg::AddUser(cUserRecord& record, cString& name) {
    mDatabase.Request2(name, record.Bytes());
    // A user given another category in the dialog is stored but not added to the list on show.
    if (record.Category() == mShownCategory)
        if (cListBox* list = Users())
            list->AddString(name);
    // The caller's name and record are changed in place, so the name and password just stored do
    // not carry over to the next user.
    name = cString();
    record.SetPassword(cString());
    if (record.Category() != mShownCategory)
        record.SetPrivileged(true);
}

void cSecurityDlg::UserProperties() {
    const std::vector<cString> names = GetSelectedUsers();
    if (names.empty())
        return;
    const cString& previous = names.front();
    cUserRecord record;
    ReadUser(previous, record);
    cUserDlg dialog(this, mDatabase, cUserDlg::kExistingUser);
    cString name = previous;
    if (dialog.Run(record, name) != kCommandOK)
        return;
    // The rename comes first, because the record is then written under the new name.
    if (!(name == previous))
        mDatabase.Request5(previous, name);
    mDatabase.Request4(name, record.Bytes());
    LoadUsers();
}

void cSecurityDlg::DeleteUsers() {
    const std::vector<int> indexes = SelectedIndexes();
    if (indexes.empty())
        return;
    if (Say('w', indexes.size() == 1 ? kTextDeleteUser : kTextDeleteUsers, MB_YESNO) != IDYES)
        return;
    cListBox* list = Users();
    // Goes from the last position to the first, since deleting a row moves the later ones up. With
    // rows 1 and 3 selected, deleting row 1 first would turn row 3 into row 2.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        mDatabase.Request3(list->GetItemText(*it));
        list->DeleteString(*it);
    }
}

void cSecurityDlg::MoveUsers() {
    const std::vector<cString> names = GetSelectedUsers();
    const SHORT source = GetSelectedCategory();
    if (names.empty() || source == kCategoryNone)
        return;
    // Starts as the source, which the dialog leaves out of its list; a target still equal to it
    // means there is nothing to move.
    SHORT target = source;
    cMoveUsersDlg dialog(this, mDatabase);
    if (dialog.Run(names.size() > 1 ? 1 : 0, target) != kCommandOK || target == source)
        return;
    // Entering or leaving the privileged users is confirmed first. A move between groups, or to
    // and from no group, goes ahead unasked.
    if (source == kCategoryPrivileged) {
        if (Say('i', kTextMoveOut, MB_YESNO) != IDYES)
            return;
    } else if (target == kCategoryPrivileged && Say('i', kTextMoveIn, MB_YESNO) != IDYES) {
        return;
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        cUserRecord record;
        ReadUser(*it, record);
        // A move from the privileged users to group 4 sets group 4 and takes the privilege away;
        // the way back sets group 0 and grants it. As source and target differ, only one of the
        // two privilege steps can apply.
        record.SetGroup(target > 0 ? static_cast<BYTE>(target) : 0);
        if (target == kCategoryPrivileged)
            record.SetPrivileged(true);
        if (source == kCategoryPrivileged)
            record.SetPrivileged(false);
        record.KeepPassword();
        mDatabase.Request4(*it, record.Bytes());
    }
    LoadUsers();
}

void cSecurityDlg::CopyUser() {
    const std::vector<cString> names = GetSelectedUsers();
    if (names.size() != 1)
        return;
    cUserRecord record;
    ReadUser(names.front(), record);
    cCopyUserDlg dialog(this, mDatabase);
    cString name = names.front();
    if (dialog.Run(name) != kCommandOK)
        return;
    // The copy takes the flags and the group; it has no password until one
    // is set for it.
    record.KeepPassword();
    // Adds a user under the new name, where Request4 would rewrite an existing one.
    mDatabase.Request2(name, record.Bytes());
    LoadUsers();
}

void cSecurityDlg::FindUser() {
    cFindUserDlg dialog(this, mDatabase);
    cString name;
    if (!dialog.Run(name))
        return;
    cUserRecord record;
    ReadUser(name, record);
    // The category has to be selected first, because that fills the list SelectUser searches.
    SelectCategory(record.Category());
    SelectUser(name);
}

// ---- OK and Cancel ----------------------------------------------------------------------

void cSecurityDlg::Accept() {
    const std::size_t users = mDatabase.Request1WithData(kCategoryAllUsers)->Count();
    // A database that had no users at the start and still has none skips this question and passes
    // the checks in the other branch.
    if (mInitialUsers > 0 && users == 0) {
        // Without users the database has no security at all: that is asked,
        // and No keeps the dialog open.
        if (Say('q', kTextSecurityOff, MB_YESNO | MB_DEFBUTTON2) != IDYES)
            return;
    } else {
        if (users > 0) {
            bool administrator = false;
            const auto privileged = mDatabase.Request1WithData(kCategoryPrivileged);
            // One privileged user with the flag set is enough, so the search stops at the first.
            for (std::size_t i = 0; i < privileged->Count() && !administrator; ++i) {
                cUserRecord record;
                ReadUser(*privileged->AtAs<cString>(i), record);
                administrator = record.Byte(cUserRecord::kFlagA) != 0;
            }
            if (!administrator) {
                Say('w', kTextNoFlagA, MB_OK);
                // Brings up the privileged users, where the flag can be given to one of them. The
                // round stays open.
                SelectCategory(kCategoryPrivileged);
                UpdateButtons();
                return;
            }
        }
        for (BYTE group = 1; group <= kMostGroups; ++group) {
            // A group with exactly kMostUsersInGroup users still passes. The first one above that
            // is named in the warning and stops the closing.
            if (mDatabase.Request1WithData(group)->Count() <= kMostUsersInGroup)
                continue;
            cString name;
            mDatabase.Request7Text(group, name);
            Say('w', kTextGroupTooLarge, MB_OK, &name);
            return;
        }
    }
    // The commit comes before the result is set and the dialog ended. If it throws, neither
    // happens and the user can try again or cancel.
    mDatabase.RunSessionRequest();
    SetResult(kCommandOK);
    EndDialog(kCommandOK);
}

void cSecurityDlg::Leave() {
    // Caught here and not left to DoCommand, so that the dialog still closes when ending the round
    // fails.
    try {
        mDatabase.RequestEnd();
    } catch (const cException& e) {
        ReportException(e);
    }
    SetResult(kCommandCancel);
    EndDialog(kCommandCancel);
}
