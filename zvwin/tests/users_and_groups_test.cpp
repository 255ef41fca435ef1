// The administration of users and groups as a user works it: the program
// started on a database, structure mode and Structure > Users and Groups
// chosen from the menus, every dialog worked with mouse clicks and typed
// keys (the message boxes answered by their buttons), and what was kept
// read back with dbprobe, logins among it.
#include "zvwin/front_end_program.h"

#include "structure/document/structure_mode.h"
#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "query/add_edit_doc_mgr.h"
#include "query/ret_sort_doc.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/mode/add_edit_document.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"

#include "foundation/core/app_resources.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Step = std::function<void(testkit::Modal&)>;

// Wraps an argument in single quotes for the shell. A single quote inside closes the quoting, adds
// an escaped quote and opens it again, so it's becomes 'it'\''s'; every other character passes
// unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Expected texts come from the program's own resources by index, so the tests compare with
// whatever wording the module holds.
std::string Text(long index) {
    return AppResourceModule().LoadGroupString(kGroupSecurity, index).Str();
}

using testkit::Lines;

// ---- working a dialog as the user does ------------------------------------------------

HWND Item(const testkit::Modal& m, int id) {
    return GetDlgItem(m.window(), id);
}

bool Enabled(const testkit::Modal& m, int id) {
    return IsWindowEnabled(Item(m, id)) != FALSE;
}

// A click in the middle of the control.
void ClickItem(const testkit::Modal& m, int id) {
    HWND control = Item(m, id);
    // An ASSERT in a helper returns from the helper alone. The test goes on after a missing
    // control, with the failure recorded, so later failures may only follow from this one.
    ASSERT_NE(control, nullptr) << id;
    RECT r{};
    GetClientRect(control, &r);
    testkit::Click(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A click on a check box's or radio button's mark, at its left.
void ClickBox(const testkit::Modal& m, int id) {
    HWND control = Item(m, id);
    ASSERT_NE(control, nullptr) << id;
    RECT r{};
    GetClientRect(control, &r);
    // Five pixels in from the left edge falls on the mark itself, and half the height keeps the
    // click on its line.
    testkit::Click(control, r.left + 5, (r.top + r.bottom) / 2);
}

// The field clicked into, its text selected whole and `text` typed over it.
void TypeInto(const testkit::Modal& m, int id, const std::string& text) {
    ClickItem(m, id);
    // Home puts the caret at the start and Shift+End extends the selection to the end, so the
    // first typed character replaces the old content. Without the pair the text would be inserted
    // where the click set the caret.
    testkit::PressKey(Item(m, id), VK_HOME);
    testkit::PressKey(Item(m, id), VK_END, testkit::kShift);
    testkit::TypeText(Item(m, id), text);
}

std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    // LB_GETCOUNT answers LB_ERR, which is negative, on failure; the loop then runs no time and
    // the result is empty.
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // LB_GETTEXTLEN leaves out the terminating null. LB_GETTEXT writes that null too, and it
        // lands on the terminator that std::string keeps behind its last character.
        std::string item(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, row, 0)), '\0');
        SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()));
        rows.push_back(item);
    }
    return rows;
}

std::vector<std::string> Rows(const testkit::Modal& m, int id) {
    return Rows(Item(m, id));
}

// The rows selected in a list.
std::vector<std::string> Chosen(const testkit::Modal& m, int id) {
    std::vector<std::string> chosen;
    // LB_GETSEL below is compared with > 0 because it answers 0 for an unselected row and the
    // negative LB_ERR on failure. The result follows the order of the rows, not the order in which
    // they were selected.
    const std::vector<std::string> rows = Rows(m, id);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (SendMessage(Item(m, id), LB_GETSEL, row, 0) > 0)
            chosen.push_back(rows[row]);
    return chosen;
}

// A click (or a double click) on the row with that text, scrolled to first.
void ClickRow(const testkit::Modal& m, int id, const std::string& text, bool twice = false) {
    EXPECT_TRUE(testkit::ClickListRow(Item(m, id), text, twice)) << "no row " << text;
}

// OK or Cancel clicked: the dialog's loop has ended by the time the click
// has been handled, with nothing else to wake it.
void ClickToClose(const testkit::Modal& m, int id) {
    ClickItem(m, id);
    EXPECT_TRUE(m.ended()) << m.caption() << ": button " << id << " did not close it at once";
}

// ---- the modal loops a test expects, in the order they start ----------------------------

class Script {
public:
    // Each modal loop that starts takes the next step from the front of the queue. Steps nest:
    // while the step of a dialog clicks a button that opens another dialog, the handler is entered
    // again for the inner one. The queue therefore lists loops in the order they start, not the
    // order they end. The handler holds `this`, so a script has to stay where it was made.
    Script()
        : mDriver([this](testkit::Modal& m) {
              if (mSteps.empty()) {
                  // A loop beyond the script is reported with its caption and text and gets no
                  // step to work it.
                  ADD_FAILURE() << "a modal loop nobody expected: " << m.caption() << " "
                                << m.text();
                  return;
              }
              // The step is moved out and removed before it runs. If it stayed at the front, a
              // dialog opened from inside it would be given the same step again.
              Step step = std::move(mSteps.front());
              mSteps.pop_front();
              step(m);
          }) {}
    // Too few loops fail the test as well as too many. The check runs when the script goes out of
    // scope, so a script must outlive all the actions it is meant to answer.
    ~Script() { EXPECT_TRUE(mSteps.empty()) << mSteps.size() << " expected loops never started"; }
    Script& then(Step step) {
        mSteps.push_back(std::move(step));
        return *this;
    }
    // A message box with the text of group 228 `text`, answered with `button`.
    Script& box(long text, int button) {
        // Both values are captured by copy, since the step runs long after this call has returned.
        // The expected text is loaded only when the box is up.
        return then([text, button](testkit::Modal& m) {
            EXPECT_EQ(m.kind(), testkit::Modal::Kind::MessageBox);
            EXPECT_EQ(m.text(), Text(text)) << m.text();
            m.press(button);
        });
    }
    int unanswered() const { return mDriver.unanswered(); }

private:
    // Declared before the driver, so the queue exists before the handler can be called and is
    // destroyed after the driver is gone.
    std::deque<Step> mSteps;
    testkit::ModalDriver mDriver;
};

// Every test gets its own fixture object and with it fresh temporary folders, a new database and
// no running program. The usual course is to prepare data with dbprobe, start the program, queue a
// Script, choose the menu item, end the program and read the result back with dbprobe.
class UsersAndGroups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        Probe({"create", mFile, "Name:text,Salary:number,Notes:text"});
        // One line for each record, its fields parted by tabs in the order of the create call. The
        // salaries 1200 and 900 lie on either side of the 1000 that a later test searches by.
        Probe({"add", mFile}, "Ann\t1200\tfirst\nBob\t900\tsecond\n");
    }
    void TearDown() override { EndProgram(); }
    // The program closed as the user closes it, so that others may open
    // the database again.
    void EndProgram() {
        // Makes a second call harmless: tests that have ended the program themselves still reach
        // TearDown. Frame() also needs a program to ask.
        if (!mProgram)
            return;
        // Posted, not sent, so that the message waits in the queue until the loop in Run() takes
        // it; Run() then returns the exit code.
        PostMessage(Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(mProgram->Run(), 0);
        mProgram.reset();
    }

    // Runs dbprobe; standard input is `input`. Its output, the exit code
    // expected.
    std::string Probe(const std::vector<std::string>& arguments, const std::string& input = "",
                      int expectedExit = 0) {
        // The input file lies in a folder of its own because it holds passwords in plain text.
        // InFiles() searches every file of the database's folder and would count them there.
        const std::string in = mInputs.file("probe-input.txt");
        // The stream is a temporary, closed at the end of this statement, so the whole input is on
        // disk before the command reads it.
        std::ofstream(in, std::ios::binary) << input;
        std::string command = Quoted((testkit::BinDir() / "dbprobe").string());
        for (const std::string& a : arguments)
            command += " " + Quoted(a);
        const testkit::CommandResult result = testkit::RunCommand(command + " < " + Quoted(in));
        std::string shown;
        for (const std::string& a : arguments)
            shown += a + " ";
        EXPECT_EQ(result.exitCode, expectedExit) << shown << "\n" << result.output;
        return result.output;
    }
    std::vector<std::string> Users(const std::string& admin = "", const std::string& pw = "") {
        // Without an administrator's name no login is attempted and nothing is put on standard
        // input, which suits a database that has no users. Otherwise the password goes in as the
        // first line.
        if (admin.empty())
            return Lines(Probe({"users", mFile}));
        return Lines(Probe({"--user", admin, "users", mFile}, pw + "\n"));
    }
    // Whether the user logs in with the password.
    bool LogsIn(const std::string& user, const std::string& password) {
        // Builds its command itself instead of using Probe(), because a refused login is a result
        // here and not a failure. Listing the fields merely gives the login something to do; only
        // the exit code counts.
        const std::string in = mInputs.file("login-input.txt");
        std::ofstream(in, std::ios::binary) << password << "\n";
        const std::string command = Quoted((testkit::BinDir() / "dbprobe").string()) + " --user " +
                                    Quoted(user) + " fields " + Quoted(mFile) + " < " + Quoted(in);
        return testkit::RunCommand(command).exitCode == 0;
    }

    HWND Frame() { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    cDatabaseDoc* Document() {
        // Null when there is no active document or it is of another type, which the callers assert
        // on.
        return dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    }
    // Null in any mode but structure mode, so it also serves as the test of whether the mode was
    // entered.
    cStructureModeDoc* Mode() {
        cDatabaseDoc* doc = Document();
        return doc ? dynamic_cast<cStructureModeDoc*>(doc->GetModeDocument()) : nullptr;
    }

    // The program started on the database, logging in when `user` is given.
    void Start(const std::string& user = "", const std::string& password = "") {
        // Lives only as long as this function. Its end checks that the login dialog did appear
        // when a user is given; with no user the script is empty and any dialog at the start is a
        // failure. The step may capture the parameters by reference for the same reason.
        Script login;
        if (!user.empty())
            login.then([&](testkit::Modal& m) {
                TypeInto(m, kLoginUserId, user);
                TypeInto(m, kLoginPassword, password);
                ClickToClose(m, kCommandOK);
            });
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
        ASSERT_NE(Document(), nullptr);
    }
    // The program started so, and structure mode chosen from the Mode menu.
    void StartInStructureMode(const std::string& user = "", const std::string& password = "") {
        Start(user, password);
        // A failed ASSERT in Start() leaves only Start(). Without this check the menu would be
        // worked on a program that did not come up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
        ASSERT_TRUE(testkit::ClickMenuItem("Change &Structure"));
        testkit::Pump();
        ASSERT_NE(Mode(), nullptr);
    }

    // Structure > Users and Groups, with the menu item's state checked.
    void ChooseUsersAndGroups() {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Structure"));
        const std::vector<testkit::MenuItem> items = testkit::OpenMenuItems();
        // The item is found by its command number and then clicked by the text it shows, so the
        // test does not fix the wording of the menu. The dialogs run inside the click and the pump
        // after it: once this method returns, the callers expect the whole script to be used up.
        const auto item = std::find_if(items.begin(), items.end(), [](const testkit::MenuItem& i) {
            return i.command == kCmdUsersAndGroups;
        });
        ASSERT_NE(item, items.end());
        EXPECT_TRUE(item->enabled);
        ASSERT_TRUE(testkit::ClickMenuItem(item->text));
        testkit::Pump();
    }

    // The database's folder holds nothing but what the program and dbprobe put there, which
    // InFiles() relies on.
    testkit::TempDir mDir;
    // Initialised from mDir, so it must stay declared after it.
    std::string mFile = mDir.file("Staff.zdb");
    // What the tools read on their standard input, apart from the database.
    testkit::TempDir mInputs;
    // Declared last and thus destroyed first, before the temporary folders are removed. Null means
    // that no program is running.
    std::unique_ptr<cFrontEndProgram> mProgram;
};

} // namespace

// Loops start in this order: the administration dialog, New Group opened from it, the box refusing
// the taken name, and the properties of Stock. Seven groups are made beforehand so that the one
// made in the dialog is the eighth and reaches the limit.
TEST_F(UsersAndGroups, GroupsAreMadeAndTheirLevelsSetThroughTheDialogs) {
    for (const char* group : {"Sales", "Stock", "Office", "Field", "North", "South", "East"})
        Probe({"groups", mFile, "add", group});
    // Stored from outside, so the test shows that the dialog reads a level 3 it did not write
    // itself, and that OK without a change leaves it at 3.
    Probe({"groups", mFile, "level", "Stock", "Salary", "3"});
    StartInStructureMode();

    Script script;
    script.then([&](testkit::Modal& admin) {
        EXPECT_EQ(admin.caption(), "Users and Groups");
        // The groups were added in another order. The list shows the two fixed entries first and
        // then the names sorted.
        EXPECT_EQ(
            Rows(admin, kSecurityCategoryList),
            (std::vector<std::string>{Text(kTextPrivilegedUsers), Text(kTextUsersInNoGroup), "East",
                                      "Field", "North", "Office", "Sales", "South", "Stock"}));
        EXPECT_EQ(Chosen(admin, kSecurityCategoryList),
                  std::vector<std::string>{Text(kTextUsersInNoGroup)});
        EXPECT_TRUE(Enabled(admin, kCmdNewGroup));
        // A double click on a fixed entry opens no group's properties.
        ClickRow(admin, kSecurityCategoryList, Text(kTextPrivilegedUsers), true);
        // A dialog opened by either double click would take the step meant for New Group, and its
        // caption check would fail.
        ClickRow(admin, kSecurityCategoryList, Text(kTextUsersInNoGroup), true);
        EXPECT_EQ(Chosen(admin, kSecurityCategoryList),
                  std::vector<std::string>{Text(kTextUsersInNoGroup)});
        testkit::SaveWindowPng(admin.window(), "users_and_groups_31350");
        // Runs the New Group step to its end, including the refused name, before it returns. The
        // lines below therefore see the finished group.
        ClickItem(admin, kCmdNewGroup);
        EXPECT_FALSE(Enabled(admin, kCmdNewGroup)) << "eight groups: no further one";
        // The new group is selected under its trimmed name, although it was typed with blanks
        // around it.
        EXPECT_EQ(Chosen(admin, kSecurityCategoryList), std::vector<std::string>{"West"});
        // The group of a stored level 3 shows it as "no access".
        ClickRow(admin, kSecurityCategoryList, "Stock", true);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& group) {
        EXPECT_EQ(group.caption(), Text(kTextNewGroupTitle));
        EXPECT_EQ(Rows(group, kGroupFieldList),
                  (std::vector<std::string>{"Name", "Salary", "Notes"}));
        EXPECT_TRUE(group.isChecked(kLevelButtonBase)) << "a new group starts at full access";
        EXPECT_FALSE(Enabled(group, kCommandOK)) << "no name yet";
        TypeInto(group, kGroupNameEdit, "   ");
        EXPECT_FALSE(Enabled(group, kCommandOK)) << "blanks are no name";
        // A name another group has in other letter cases is refused.
        TypeInto(group, kGroupNameEdit, "  sALES ");
        EXPECT_TRUE(Enabled(group, kCommandOK));
        ClickItem(group, kCommandOK);
        EXPECT_FALSE(group.ended());
        TypeInto(group, kGroupNameEdit, "  West ");
        ClickRow(group, kGroupFieldList, "Salary");
        // The buttons are numbered from the base: +0 is full access, +1 is stored as 1, and +2, no
        // access, is stored as 3. The chosen level belongs to the field selected in the list, so
        // the row has to be clicked first.
        ClickBox(group, kLevelButtonBase + 2);
        ClickRow(group, kGroupFieldList, "Notes");
        ClickBox(group, kLevelButtonBase + 1);
        EXPECT_TRUE(group.isChecked(kLevelButtonBase + 1));
        testkit::SaveWindowPng(group.window(), "users_and_groups_31351");
        ClickToClose(group, kCommandOK);
    });
    // Queued after the New Group step although the box appears while that step is still running,
    // because the queue goes by when loops start.
    script.box(kTextGroupNameTaken, IDOK);
    script.then([&](testkit::Modal& group) {
        EXPECT_EQ(group.caption(), Text(kTextGroupTitle));
        ClickRow(group, kGroupFieldList, "Salary");
        EXPECT_TRUE(group.isChecked(kLevelButtonBase + 2));
        ClickRow(group, kGroupFieldList, "Name");
        EXPECT_TRUE(group.isChecked(kLevelButtonBase));
        ClickToClose(group, kCommandOK);
    });
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();

    const std::vector<std::string> groups = Lines(Probe({"groups", mFile}));
    EXPECT_EQ(groups.size(), 8u);
    // Sales to East took the numbers 1 to 7, so West is number 8.
    EXPECT_NE(std::find(groups.begin(), groups.end(), "8\tWest"), groups.end());
    // Name was never touched and keeps 0; Salary was set with the third button and reads 3; Notes
    // was set with the second and reads 1.
    EXPECT_EQ(Lines(Probe({"groups", mFile, "levels", "West"})),
              (std::vector<std::string>{"Name\t0", "Salary\t3", "Notes\t1"}));
    EXPECT_EQ(Lines(Probe({"groups", mFile, "levels", "Stock"})),
              (std::vector<std::string>{"Name\t0", "Salary\t3", "Notes\t0"}));
}

namespace {

// A database with an administrator and a clerk in the group Sales.
class StaffUsers : public UsersAndGroups {
protected:
    // The first user is added without a login, as the database has none yet. From then on every
    // call goes through AsAdmin(), and this is why ADMIN must come first.
    void SetUp() override {
        UsersAndGroups::SetUp();
        Probe({"users", mFile, "add", "ADMIN", "A"}, "secret\n");
        AsAdmin({"groups", mFile, "add", "Sales"});
        AsAdmin({"users", mFile, "add", "CLERK", "4", "Sales"}, "tiger7\n");
    }
    std::string AsAdmin(const std::vector<std::string>& arguments, const std::string& more = "") {
        std::vector<std::string> all{"--user", "ADMIN"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // The administrator's password is the first line of standard input and anything the
        // command itself reads follows it. Adding CLERK thus sends "secret" and then "tiger7".
        return Probe(all, "secret\n" + more);
    }
    std::vector<std::string> StaffList() { return Users("ADMIN", "secret"); }
    // How often `text` stands in the files of the database's folder (the
    // database, its index and any journal).
    int InFiles(const std::string& text) {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(mDir.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            // The search goes on one byte after each hit, so overlapping occurrences count as
            // well.
            for (auto at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
                ++found;
        }
        return found;
    }
};

} // namespace

// The loops in order: CLERK's properties with the box about differing passwords, New User with the
// question about an empty password, and Copy User with the refusal of the taken name.
TEST_F(StaffUsers, PasswordsAreTypedTwiceTrimmedAndNeverShown) {
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        EXPECT_EQ(Rows(admin, kSecurityUserList), std::vector<std::string>{"CLERK"});
        ClickRow(admin, kSecurityUserList, "CLERK", true);
        ClickItem(admin, kCmdNewUser);
        // Temp is listed although its form was closed with Cancel. The OK before had already added
        // the user, and Cancel closed only the form emptied for the next one.
        EXPECT_EQ(Rows(admin, kSecurityUserList), (std::vector<std::string>{"CLERK", "Temp"}));
        // Copy User works on the selected user, so CLERK is selected anew after New User.
        ClickRow(admin, kSecurityUserList, "CLERK");
        ClickItem(admin, kCmdCopyUser);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& user) {
        EXPECT_EQ(user.caption(), "User Properties");
        EXPECT_EQ(user.itemText(kUserNameEdit), "CLERK");
        // No password is answered: the stored one stands as a placeholder.
        EXPECT_EQ(user.itemText(kUserPasswordEdit), Text(kTextStoredPassword));
        EXPECT_EQ(user.itemText(kUserConfirmEdit), Text(kTextStoredPassword));
        TypeInto(user, kUserPasswordEdit, "  Qx7wv ");
        ClickItem(user, kCommandOK);
        EXPECT_FALSE(user.ended()) << "the confirmation still holds the placeholder";
        // The blanks differ from those typed in the password field. The two agree only because
        // both are trimmed.
        TypeInto(user, kUserConfirmEdit, "Qx7wv  ");
        ClickToClose(user, kCommandOK);
    });
    // Script::box() cannot be used here: it looks its text up in the security group, and this
    // message is in the structure group.
    script.then([](testkit::Modal& box) {
        EXPECT_EQ(box.text(),
                  AppResourceModule().LoadGroupString(kGroupStructure, kTextPasswordsDiffer).Str());
        box.press(IDOK);
    });
    script.then([&](testkit::Modal& user) {
        EXPECT_EQ(user.caption(), "New User");
        EXPECT_EQ(user.itemText(kUserHeading), "Sales");
        EXPECT_EQ(user.itemText(kUserPasswordEdit), "") << "a new user's password starts empty";
        EXPECT_FALSE(Enabled(user, 101)) << "no privilege flag for a user of a group";
        EXPECT_FALSE(Enabled(user, 102));
        testkit::SaveWindowPng(user.window(), "users_and_groups_31370");
        TypeInto(user, kUserNameEdit, "Temp");
        ClickItem(user, kCommandOK);
        EXPECT_FALSE(user.ended()) << "an empty password is refused by default";
        // The outer blank stands before the password here and behind it in the confirmation, while
        // the two blanks inside are part of it. The logins at the end show both rules.
        TypeInto(user, kUserPasswordEdit, " Kp  9mz");
        TypeInto(user, kUserConfirmEdit, "Kp  9mz ");
        ClickItem(user, kCommandOK);
        EXPECT_FALSE(user.ended()) << "a new user's form stays for the next one";
        EXPECT_EQ(user.itemText(kUserNameEdit), "");
        EXPECT_EQ(user.itemText(kUserPasswordEdit), "");
        ClickToClose(user, kCommandCancel);
    });
    // Written out instead of using box(), because the buttons and the default matter too. Answered
    // with No, the form stays open and the password can still be typed.
    script.then([&](testkit::Modal& box) {
        EXPECT_EQ(box.text(), Text(kTextEmptyPassword));
        EXPECT_EQ(box.style() & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(box.style() & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2))
            << "No is the default";
        box.press(IDNO);
    });
    script.then([&](testkit::Modal& copy) {
        EXPECT_EQ(copy.caption(), "Copy User");
        EXPECT_EQ(copy.itemText(kUserNameEdit), "CLERK");
        ClickItem(copy, kCommandOK);
        EXPECT_FALSE(copy.ended()) << "the source's own name is taken";
        TypeInto(copy, kUserNameEdit, "Clerk2");
        ClickToClose(copy, kCommandOK);
    });
    script.box(kTextUserNameTaken, IDOK);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();

    // Each line is the name, the flags and the group, parted by tabs, with "-" for no group. The
    // copy took over CLERK's flag 4 and group; Temp has the flags a new user gets when none is
    // changed.
    EXPECT_EQ(StaffList(), (std::vector<std::string>{"ADMIN\tA\t-", "CLERK\t4\tSales",
                                                     "Clerk2\t4\tSales", "Temp\t45678\tSales"}));
    // Each name's refused login comes last: a refusal makes the next try wait.
    EXPECT_TRUE(LogsIn("CLERK", "Qx7wv")) << "the new password, trimmed";
    EXPECT_FALSE(LogsIn("CLERK", "tiger7")) << "the old password";
    EXPECT_TRUE(LogsIn("Temp", "Kp  9mz")) << "blanks inside a password are its own";
    EXPECT_FALSE(LogsIn("Temp", "Kp 9mz"));
    EXPECT_FALSE(LogsIn("Clerk2", "tiger7")) << "a copy has no password until one is set";
    // Each password is searched for as typed and in capitals, so a copy kept in upper case would
    // be found too. The program has been closed by now, and the input files with the passwords lie
    // in another folder.
    for (const char* secret : {"Qx7wv", "QX7WV", "Kp  9mz", "KP  9MZ", "tiger7", "TIGER7"})
        EXPECT_EQ(InFiles(secret), 0) << secret;
}

// The deletions show in the dialog at once, yet the database must be as before once Cancel is
// clicked. The list to compare with is read before the program starts.
TEST_F(StaffUsers, CancelKeepsNothing) {
    const std::vector<std::string> before = StaffList();
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickRow(admin, kSecurityUserList, "CLERK");
        ClickItem(admin, kCmdDeleteUsers);
        EXPECT_EQ(Rows(admin, kSecurityUserList), std::vector<std::string>{});
        // CLERK was deleted just above, so Sales is empty and only the deletion itself is asked
        // about. A group with users brings a question about them first, as the next test shows.
        ClickItem(admin, kCmdDeleteGroup);
        ClickToClose(admin, kCommandCancel);
    });
    script.box(kTextDeleteUser, IDYES);
    script.box(kTextDeleteGroup, IDYES);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    EXPECT_EQ(StaffList(), before);
    EXPECT_EQ(Lines(Probe({"--user", "ADMIN", "groups", mFile}, "secret\n")),
              std::vector<std::string>{"1\tSales"});
}

// Deletes two groups with users, answering the question about keeping the users with Yes for Sales
// and with No for Stock.
TEST_F(StaffUsers, DeletingAGroupKeepsItsUsersInNoGroupOrDeletesThem) {
    AsAdmin({"groups", mFile, "add", "Stock"});
    AsAdmin({"users", mFile, "add", "PACKER", "4", "Stock"}, "box1\n");
    AsAdmin({"users", mFile, "add", "SELLER", "4", "Sales"}, "buy2\n");
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickItem(admin, kCmdDeleteGroup);
        EXPECT_EQ(Rows(admin, kSecurityCategoryList),
                  (std::vector<std::string>{Text(kTextPrivilegedUsers), Text(kTextUsersInNoGroup),
                                            "Stock"}));
        // With its group gone nothing is left to show; the kept users turn up only under the entry
        // for users in no group.
        EXPECT_EQ(Rows(admin, kSecurityUserList), std::vector<std::string>{});
        ClickRow(admin, kSecurityCategoryList, Text(kTextUsersInNoGroup));
        EXPECT_EQ(Rows(admin, kSecurityUserList), (std::vector<std::string>{"CLERK", "SELLER"}));
        ClickRow(admin, kSecurityCategoryList, "Stock");
        ClickItem(admin, kCmdDeleteGroup);
        ClickToClose(admin, kCommandOK);
    });
    // Each deletion starts two loops, first the one about the users and then the one about the
    // group, so the four boxes have to be queued in pairs.
    script.box(kTextKeepGroupUsers, IDYES).box(kTextDeleteGroup, IDYES);
    script.box(kTextKeepGroupUsers, IDNO).box(kTextDeleteGroup, IDYES);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    // CLERK and SELLER lost their group but kept flag 4. PACKER went with Stock.
    EXPECT_EQ(StaffList(),
              (std::vector<std::string>{"ADMIN\tA\t-", "CLERK\t4\t-", "SELLER\t4\t-"}));
    EXPECT_EQ(Lines(AsAdmin({"groups", mFile})), std::vector<std::string>{});
}

// CLERK and SELLER are moved from Sales to the privileged users together, then SELLER alone is
// moved on to Stock. Each move starts a target list and then a confirming box.
TEST_F(StaffUsers, MovingUsersInAndOutOfThePrivilegedSetsAndClearsBothFlags) {
    AsAdmin({"groups", mFile, "add", "Stock"});
    // SELLER's flags 45 differ from CLERK's 4, so the result can show that the other flags survive
    // both moves.
    AsAdmin({"users", mFile, "add", "SELLER", "45", "Sales"}, "buy2\n");
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickRow(admin, kSecurityUserList, "CLERK");
        // Extends the selection by one row, from CLERK to SELLER, so that the move has two users.
        testkit::PressKey(Item(admin, kSecurityUserList), VK_DOWN, testkit::kShift);
        EXPECT_EQ(Chosen(admin, kSecurityUserList), (std::vector<std::string>{"CLERK", "SELLER"}));
        ClickItem(admin, kCmdMoveUsers);
        EXPECT_EQ(Rows(admin, kSecurityUserList), std::vector<std::string>{});
        ClickRow(admin, kSecurityCategoryList, Text(kTextPrivilegedUsers));
        ClickRow(admin, kSecurityUserList, "SELLER");
        ClickItem(admin, kCmdMoveUsers);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& move) {
        // The text after the singular prompt is the one for several users; the second move, of one
        // user, shows kTextMoveUserTo itself.
        EXPECT_EQ(move.itemText(kMovePrompt), Text(kTextMoveUserTo + 1));
        // Sales is missing from the targets because the users are already in it. In the second
        // move it is the privileged entry that is left out.
        EXPECT_EQ(Rows(move, kMoveTargetList),
                  (std::vector<std::string>{Text(kTextPrivilegedUsers), Text(kTextUsersInNoGroup),
                                            "Stock"}));
        EXPECT_FALSE(Enabled(move, kCommandOK)) << "nothing chosen yet";
        ClickRow(move, kMoveTargetList, Text(kTextPrivilegedUsers));
        ClickToClose(move, kCommandOK);
    });
    script.box(kTextMoveIn, IDYES);
    script.then([&](testkit::Modal& move) {
        EXPECT_EQ(move.itemText(kMovePrompt), Text(kTextMoveUserTo));
        EXPECT_EQ(Rows(move, kMoveTargetList),
                  (std::vector<std::string>{Text(kTextUsersInNoGroup), "Sales", "Stock"}));
        ClickRow(move, kMoveTargetList, "Stock", true);
        EXPECT_TRUE(move.ended()) << "a double click chooses and confirms";
    });
    script.box(kTextMoveOut, IDYES);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    // CLERK went from 4 to AB4 and stayed there, without a group. SELLER went from 45 through AB45
    // back to 45, and has the group Stock.
    EXPECT_EQ(StaffList(),
              (std::vector<std::string>{"ADMIN\tA\t-", "CLERK\tAB4\t-", "SELLER\t45\tStock"}));
}

// OK is clicked three times: refused while no user has flag A, refused again while Big has 121
// users, and accepted once one of them is deleted.
TEST_F(StaffUsers, OkIsRefusedWithoutAnAdministratorAndForAGroupOfMoreThan120Users) {
    AsAdmin({"groups", mFile, "add", "Big"});
    StartInStructureMode("ADMIN", "secret");
    {
        // 121 users of Big, without passwords (no hash to make for each),
        // through the program's own session.
        cDbDatabase& db = Mode()->GetFields();
        ASSERT_EQ(db.RequestBegin(), 0);
        BYTE entry[20] = {};
        entry[11] = 1;
        entry[14] = 1;
        // The group's number is looked up by name, not assumed, and stored in a single byte. The
        // same entry serves for all 121 users; only the name changes.
        entry[19] = static_cast<BYTE>(db.Request7Find(cString("Big")));
        for (int i = 0; i < 121; ++i) {
            char name[8];
            // The names run from U000 to U120. Four characters and the null fit the eight bytes.
            std::snprintf(name, sizeof name, "U%03d", i);
            db.Request2(cString(name), entry);
        }
        db.RunSessionRequest();
    }
    cString tooLarge = AppResourceModule().LoadGroupString(kGroupSecurity, kTextGroupTooLarge);
    // The message names the group, so the expected text has to be filled in first. box() compares
    // with the text as stored and would not match.
    tooLarge.Substitute(cString("Big"), 1);

    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, Text(kTextPrivilegedUsers));
        ClickRow(admin, kSecurityUserList, "ADMIN", true);
        // Leaves the privileged users on purpose: the check after OK then shows that the refusal
        // itself selects that category again.
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickItem(admin, kCommandOK);
        EXPECT_FALSE(admin.ended());
        EXPECT_EQ(Chosen(admin, kSecurityCategoryList),
                  std::vector<std::string>{Text(kTextPrivilegedUsers)});
        // Switches flag A back on, which clears the first obstacle and lets the next OK reach the
        // check of the group's size.
        ClickRow(admin, kSecurityUserList, "ADMIN", true);
        ClickItem(admin, kCommandOK);
        EXPECT_FALSE(admin.ended());
        // 120 users pass.
        ClickRow(admin, kSecurityCategoryList, "Big");
        // Big still has all of its users after the refusal. Deleting U000 brings it to exactly
        // 120, the largest number accepted.
        EXPECT_EQ(Rows(admin, kSecurityUserList).size(), 121u);
        ClickRow(admin, kSecurityUserList, "U000");
        ClickItem(admin, kCmdDeleteUsers);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& user) {
        // Flag A off, flag B on: still a privileged user, but no
        // administrator is left.
        ClickBox(user, 101);
        ClickBox(user, 102);
        ClickToClose(user, kCommandOK);
    });
    script.box(kTextNoFlagA, IDOK);
    script.then([&](testkit::Modal& user) {
        // Only flag A is clicked. Flag B is still on from the visit before, so ADMIN ends with AB.
        ClickBox(user, 101);
        ClickToClose(user, kCommandOK);
    });
    script.then([&](testkit::Modal& box) {
        EXPECT_EQ(box.text(), tooLarge.Str());
        box.press(IDOK);
    });
    script.box(kTextDeleteUser, IDYES);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    const std::vector<std::string> staff = StaffList();
    EXPECT_EQ(staff.front(), "ADMIN\tAB\t-");
    EXPECT_EQ(std::count_if(staff.begin(), staff.end(),
                            [](const std::string& line) {
                                // The length is tested first: on a line shorter than four
                                // characters the unsigned subtraction would wrap and substr would
                                // throw.
                                return line.size() > 4 && line.substr(line.size() - 4) == "\tBig";
                            }),
              120);
}

// Sales, Stock and Office have the numbers 1, 2 and 3. Once Stock is deleted, a group's place in
// the list and its number no longer agree, and the move list must still leave out Office and not
// another group.
TEST_F(StaffUsers, TheMoveListLeavesOutTheUsersOwnGroupAfterAGroupBeforeItWasDeleted) {
    AsAdmin({"groups", mFile, "add", "Stock"});
    AsAdmin({"groups", mFile, "add", "Office"});
    AsAdmin({"users", mFile, "add", "TYPIST", "4", "Office"}, "keys3\n");
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Stock");
        // Stock has no users, so only one box follows.
        ClickItem(admin, kCmdDeleteGroup);
        ClickRow(admin, kSecurityCategoryList, "Office");
        ClickRow(admin, kSecurityUserList, "TYPIST");
        ClickItem(admin, kCmdMoveUsers);
        ClickToClose(admin, kCommandOK);
    });
    script.box(kTextDeleteGroup, IDYES);
    script.then([&](testkit::Modal& move) {
        // Office keeps its number 3 with number 2 unused now.
        EXPECT_EQ(Rows(move, kMoveTargetList),
                  (std::vector<std::string>{Text(kTextPrivilegedUsers), Text(kTextUsersInNoGroup),
                                            "Sales"}));
        ClickRow(move, kMoveTargetList, "Sales");
        ClickToClose(move, kCommandOK);
    });
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    EXPECT_EQ(StaffList(),
              (std::vector<std::string>{"ADMIN\tA\t-", "CLERK\t4\tSales", "TYPIST\t4\tSales"}));
    // Numbers are not closed up after a deletion: Office is still 3, and TYPIST's move to Sales
    // did not depend on its place in the list.
    EXPECT_EQ(Lines(AsAdmin({"groups", mFile})),
              (std::vector<std::string>{"1\tSales", "3\tOffice"}));
}

// Both users are deleted, one by one, and then OK is clicked twice. The question about switching
// security off is answered with No the first time and with Yes the second.
TEST_F(StaffUsers, DeletingEveryUserAsksWhetherSecurityGoesWithNoTheDefault) {
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        // Find User selects the user's category and the user.
        ClickItem(admin, kCmdFindUser);
        EXPECT_EQ(Chosen(admin, kSecurityCategoryList), std::vector<std::string>{"Sales"});
        EXPECT_EQ(Chosen(admin, kSecurityUserList), std::vector<std::string>{"CLERK"});
        ClickItem(admin, kCmdDeleteUsers);
        ClickRow(admin, kSecurityCategoryList, Text(kTextPrivilegedUsers));
        ClickRow(admin, kSecurityUserList, "ADMIN");
        ClickItem(admin, kCmdDeleteUsers);
        ClickItem(admin, kCommandOK);
        EXPECT_FALSE(admin.ended()) << "No keeps the dialog open";
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& find) {
        EXPECT_EQ(find.caption(), "Find User");
        TypeInto(find, kUserNameEdit, "nobody");
        ClickItem(find, kCommandOK);
        EXPECT_FALSE(find.ended());
        // Blanks around the name and the case of its letters do not matter: this finds CLERK,
        // whereas "nobody" brought a message and left the dialog open.
        TypeInto(find, kUserNameEdit, " clerk ");
        ClickToClose(find, kCommandOK);
    });
    script.box(kTextNoSuchUser, IDOK);
    script.box(kTextDeleteUser, IDYES).box(kTextDeleteUser, IDYES);
    // Makes a step for either answer. The answer is captured by copy because the step runs after
    // this lambda has returned.
    auto securityOff = [](int answer) {
        return [answer](testkit::Modal& box) {
            EXPECT_EQ(box.text(), Text(kTextSecurityOff));
            EXPECT_EQ(box.style() & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
            box.press(answer);
        };
    };
    script.then(securityOff(IDNO)).then(securityOff(IDYES));
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    // Asked without a name or password. Probe() expects exit code 0, so a database that still
    // wanted a login would fail here even before the empty list is compared.
    EXPECT_EQ(Users(), std::vector<std::string>{}) << "no login is asked any more";
}

// CLERK is renamed to "clerk" and given flag A, which moves the user to the privileged ones. Then
// taking the flag away again is begun and answered with No.
TEST_F(StaffUsers, RenamesAndPrivileges) {
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickRow(admin, kSecurityUserList, "CLERK", true);
        ClickRow(admin, kSecurityCategoryList, Text(kTextPrivilegedUsers));
        // The change shows as soon as the properties close: the user is now among the privileged,
        // under the new spelling.
        EXPECT_EQ(Rows(admin, kSecurityUserList), (std::vector<std::string>{"ADMIN", "clerk"}));
        ClickRow(admin, kSecurityUserList, "clerk", true);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& user) {
        // Differs from ADMIN only in case, which is enough to be refused.
        TypeInto(user, kUserNameEdit, "admin");
        ClickItem(user, kCommandOK);
        EXPECT_FALSE(user.ended()) << "another user's name";
        // The user's own name in other letter cases is still the user's.
        TypeInto(user, kUserNameEdit, "clerk");
        EXPECT_TRUE(Enabled(user, 101));
        ClickBox(user, 101);
        ClickToClose(user, kCommandOK);
    });
    script.box(kTextUserNameTaken, IDOK);
    script.box(kTextBecomesPrivileged, IDYES);
    script.then([&](testkit::Modal& user) {
        // Takes flag A off again. The No to the question that follows leaves the form open, and
        // Cancel then drops the change.
        ClickBox(user, 101);
        ClickItem(user, kCommandOK);
        EXPECT_FALSE(user.ended());
        ClickToClose(user, kCommandCancel);
    });
    script.box(kTextLosesPrivilege, IDNO);
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    // Flag A was added to the 4 that was there, and the group Sales was given up, as privileged
    // users show none.
    EXPECT_EQ(StaffList(), (std::vector<std::string>{"ADMIN\tA\t-", "clerk\tA4\t-"}));
    EXPECT_TRUE(LogsIn("clerk", "tiger7")) << "a user changed without a password typed keeps it";
}

// Only the group's level is changed in the dialogs; the effect is read through dbprobe, once as
// CLERK and once as ADMIN.
TEST_F(StaffUsers, AFieldTheGroupMayNotSeeReadsEmptyForItsUsers) {
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales", true);
        ClickToClose(admin, kCommandOK);
    });
    script.then([&](testkit::Modal& group) {
        ClickRow(group, kGroupFieldList, "Salary");
        ClickBox(group, kLevelButtonBase + 2);
        ClickToClose(group, kCommandOK);
    });
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
    EndProgram();
    // The column keeps its place and its heading, and only the values are blank, hence the two
    // tabs in a row.
    EXPECT_EQ(Lines(Probe({"--user", "CLERK", "dump", mFile}, "tiger7\n")),
              (std::vector<std::string>{"Name\tSalary\tNotes", "Ann\t\tfirst", "Bob\t\tsecond"}));
    // The administrator still reads 1200 and 900, so the level hides the values and does not
    // remove them.
    EXPECT_EQ(
        Lines(AsAdmin({"dump", mFile})),
        (std::vector<std::string>{"Name\tSalary\tNotes", "Ann\t1200\tfirst", "Bob\t900\tsecond"}));
}

// A user's current search on a field that the user's group may no longer
// read (level 3, "no access", as the group dialogs set it) is dropped at the
// user's next step: the search shown next is empty, and the field reads
// empty.
TEST_F(StaffUsers, ACurrentSearchOnAFieldTheGroupMayNoLongerReadIsDropped) {
    // Stays in the mode the program opens in, since this test works on records and not on the
    // structure.
    Start("CLERK", "tiger7");
    // The whole text of an item is needed, with the & of its access key and the shortcut behind
    // the tab. A failed ASSERT in here returns from the lambda only.
    const auto choose = [&](const char* title, const char* item) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), title)) << title;
        ASSERT_TRUE(testkit::ClickMenuItem(item)) << item;
        testkit::CloseMenus();
        testkit::Pump();
    };
    auto* manager = dynamic_cast<cAddEditDocMgr*>(Document()->GetModeDocument());
    ASSERT_NE(manager, nullptr);
    // The field's number, by which the search, the view and the search form are all asked for the
    // salary below.
    const WORD salary = Document()->GetSession()->GetDatabase()->FindField("Salary");
    // Retrieve the records of a salary over 1000: Tab to the second field,
    // type, and run.
    choose("&Records", "&Retrieve...\tCtrl+R");
    cRetSortDoc* spec = manager->GetSpecDocument();
    ASSERT_NE(spec, nullptr);
    ASSERT_EQ(manager->InSpecPhase(), 1);
    // The first Tab goes to the panorama, after which there is an edit field. The second goes to
    // that field and moves on to Salary.
    testkit::PressKey(spec->GetEditPanorama()->GetHandle(), VK_TAB);
    ASSERT_NE(spec->GetEditPanorama()->GetEditField(), nullptr);
    testkit::PressKey(spec->GetEditPanorama()->GetEditField()->GetHandle(), VK_TAB);
    // Fetched again after the second Tab, because the edit field asked for before belonged to the
    // field that was left.
    cFieldEditControl* criteria = spec->GetEditPanorama()->GetEditField();
    ASSERT_NE(criteria, nullptr);
    testkit::TypeText(criteria->GetHandle(), ">1000");
    choose("&Retrieve", "&Show Records");
    ASSERT_EQ(manager->InSpecPhase(), 0);
    // Ann's 1200 is over 1000 and Bob's 900 is not, so one record is found.
    EXPECT_EQ(manager->GetWorkDocument()->GetRecordCount(), 1);
    EXPECT_EQ(std::string(Document()->GetRetrieveSpec()->GetFieldText(salary).Buffer()), ">1000");

    // The administrator, in another program, gives Sales no access to the
    // salary; the clerk's next step finds it.
    AsAdmin({"groups", mFile, "level", "Sales", "Salary", "3"});
    // Any step would do; going to the first record gives the program the occasion to notice the
    // new level.
    choose("&Records", "&First Record\tCtrl+Home");
    EXPECT_NE(Document()->GetRetrieveSpec()->IsEmpty(), 0) << "the search is dropped";
    cString shown;
    manager->GetWorkDocument()->GetActiveView()->GetFieldValueText(salary, shown);
    EXPECT_EQ(shown.Str(), "") << "the salary reads empty";
    // Opens the search form again, which would otherwise start from the current search. An empty
    // salary shows that nothing of ">1000" is carried over.
    choose("&Records", "&Retrieve...\tCtrl+R");
    ASSERT_NE(manager->GetSpecDocument(), nullptr);
    cString typed;
    manager->GetSpecDocument()->GetFieldValueText(salary, typed);
    EXPECT_EQ(typed.Str(), "") << "the search shown next holds nothing of it";
    choose("&Retrieve", "&Cancel Retrieve");
}

// Opens each of the seven dialogs in turn and cancels it, so the selection of Sales and CLERK has
// to survive every one of them for the next button to work. TearDown() ends the program.
TEST_F(StaffUsers, CancelClickedClosesEveryDialogAtOnce) {
    StartInStructureMode("ADMIN", "secret");
    Script script;
    script.then([&](testkit::Modal& admin) {
        ClickRow(admin, kSecurityCategoryList, "Sales");
        ClickRow(admin, kSecurityUserList, "CLERK");
        for (int command : {kCmdUserProperties, kCmdCopyUser, kCmdMoveUsers, kCmdNewGroup,
                            kCmdGroupProperties, kCmdNewUser, kCmdFindUser})
            ClickItem(admin, command);
        ClickToClose(admin, kCommandCancel);
    });
    // One step for each command in the list above, so the two counts must change together. One
    // step too few reports an unexpected loop, and one too many fails when the script is
    // destroyed.
    for (int i = 0; i < 7; ++i)
        script.then([](testkit::Modal& dialog) { ClickToClose(dialog, kCommandCancel); });
    ChooseUsersAndGroups();
    EXPECT_EQ(script.unanswered(), 0);
}
