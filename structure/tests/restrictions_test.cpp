// The restrictions of a database with users, through the Restrictions
// dialog and its password prompt, chosen from the Structure menu and worked
// with the mouse and the keys; what they store is read back with dbprobe,
// and what they lock is tried by other users in the front end and through
// dbprobe --user.

#include "structure/document/structure_mode.h"
#include "structure/grid/field_grid.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "entry/grid/table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_script.h"
#include "platform/testkit/png.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using structtest::ClickItem;
using structtest::GroupText;
using structtest::Probe;
using structtest::TypeInto;

namespace {

using Script = testkit::ModalScript;
using Step = testkit::ModalStep;

Step Answer(int button) {
    return [button](testkit::Modal& m) { m.press(button); };
}
// Types the password into the prompt and clicks OK.
Step Prompt(const std::string& password) {
    return [password](testkit::Modal& m) {
        EXPECT_EQ(m.itemText(kSettingsEdit), "") << "the prompt starts empty";
        TypeInto(m.window(), kSettingsEdit, password);
        ClickItem(m.window(), kCommandOK);
    };
}
Step Dialog(const std::function<void(HWND)>& work) {
    return [work](testkit::Modal& m) { work(m.window()); };
}
std::string Box(long group, long index) {
    return "box " + GroupText(group, index);
}

constexpr char kDialog[] = "dialog Restrictions";
constexpr char kPrompt[] = "dialog Restrictions Password";

class Restrictions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Probe({"create", file, "Name:text,Amount:number"}).code, 0);
        ASSERT_EQ(Probe({"users", file, "add", "ADMIN", "A"}, "secret\n").code, 0);
        for (auto [user, flags, password] :
             {std::tuple{"DESIGNER", "B", "eagle3"}, std::tuple{"CLERK", "47", "tiger7"},
              std::tuple{"VIEWER", "-", "lion5"}}) {
            const structtest::ProbeResult made =
                Probe({"--user", "ADMIN", "users", file, "add", user, flags},
                      std::string("secret\n") + password + "\n");
            ASSERT_EQ(made.code, 0) << made.err;
        }
    }
    // The Restrictions command from the menu, as the administrator.
    std::vector<std::string> RunAsAdmin(std::vector<Step> steps) {
        structtest::OpenDatabase open(app, file, "admin", "secret");
        EXPECT_NE(open.EnterStructureMode(), nullptr);
        Script script(std::move(steps));
        EXPECT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", "&Restrictions..."));
        return script.seen;
    }
    // What dbprobe shows of the restriction to a user with no rights.
    std::string Shown() {
        const structtest::ProbeResult shown =
            Probe({"--user", "VIEWER", "restrictions", file}, "lion5\n");
        EXPECT_EQ(shown.code, 0) << shown.err;
        return shown.out;
    }
    // How many times the bytes occur in the files of the database's folder.
    int Occurrences(const std::string& text) {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            for (std::size_t at = bytes.find(text); at != std::string::npos;
                 at = bytes.find(text, at + 1))
                ++found;
        }
        return found;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("locks.zdb");
};

TEST_F(Restrictions, ProtectionNeedsAPasswordTypedTwiceAndIsAskedForFirst) {
    bool startsEmpty = false;
    const std::vector<std::string> seen = RunAsAdmin({
        Dialog([&](HWND dialog) {
            startsEmpty = GetWindowTextLength(GetDlgItem(dialog, kSettingsEdit)) == 0 &&
                          GetWindowTextLength(GetDlgItem(dialog, kSettingsSecondEdit)) == 0;
            ClickItem(dialog, kProtectionBox);
            ClickItem(dialog, kCommandOK); // no password
            TypeInto(dialog, kSettingsEdit, "seal");
            TypeInto(dialog, kSettingsSecondEdit, "seam");
            ClickItem(dialog, kCommandOK); // typed differently
            TypeInto(dialog, kSettingsSecondEdit, "seal");
            ClickItem(dialog, kCommandOK); // the question: No
            testkit::SaveWindowPng(dialog, "structure_restrictions");
            ClickItem(dialog, kCommandOK); // the question: Yes
        }),
        Answer(IDOK),
        Answer(IDOK),
        Answer(IDNO),
        Answer(IDYES),
    });
    EXPECT_TRUE(startsEmpty);
    EXPECT_EQ(seen, (std::vector<std::string>{kDialog, Box(kGroupStructure, kTextPasswordNeeded),
                                              Box(kGroupStructure, kTextPasswordsDiffer),
                                              Box(kGroupStructure, kTextProtect),
                                              Box(kGroupStructure, kTextProtect)}));
    EXPECT_EQ(Shown(), "mask\t80000000\npassword set\n");

    // The next run asks for the password first: a wrong one, a second later,
    // shows 228/67 and the prompt again; Cancel changes nothing.
    EXPECT_EQ(
        RunAsAdmin({Prompt("wrong"), Answer(IDOK), Answer(kCommandCancel)}),
        (std::vector<std::string>{kPrompt, Box(kGroupSecurity, kTextWrongPassword), kPrompt}));
    EXPECT_EQ(Shown(), "mask\t80000000\npassword set\n");

    // The right one opens the dialog, which never shows it; switched off,
    // the protection takes the password with it.
    bool shownEmpty = false;
    EXPECT_EQ(RunAsAdmin({Prompt("seal"), Dialog([&](HWND dialog) {
                              shownEmpty =
                                  GetWindowTextLength(GetDlgItem(dialog, kSettingsEdit)) == 0;
                              ClickItem(dialog, kProtectionBox);
                              ClickItem(dialog, kCommandOK);
                          })}),
              (std::vector<std::string>{kPrompt, kDialog}));
    EXPECT_TRUE(shownEmpty);
    EXPECT_EQ(Shown(), "mask\t00000000\nno password\n");

    // No file or journal holds the password, as typed or upper-cased.
    for (const char* text : {"seal", "SEAL", "seam", "SEAM"})
        EXPECT_EQ(Occurrences(text), 0) << text;
}

// Wrong passwords for the protection must wait after them as logins do: one
// typed before the wait has passed is not checked, the prompt says how long
// is left and comes again, and the right one then opens the dialog.
TEST_F(Restrictions, APasswordTypedBeforeTheWaitAfterWrongOnesSaysSoAndIsAskedForAgain) {
    {
        structtest::OpenDatabase open(app, file, "admin", "secret");
        const DWORD mask = DB_RESTRICTIONPROTECTED;
        ASSERT_EQ(open.doc().GetSession()->Op1114(cString("seal"), &mask), 0);
    }
    // Each wrong one costs a second on this clock; after the third the wait
    // is two seconds, one of them left.
    testkit::ManualClock clock;
    Step later = [](testkit::Modal& m) {
        win::AdvanceClockForTesting(1000);
        Prompt("seal")(m);
    };
    const std::string wrong = Box(kGroupSecurity, kTextWrongPassword);
    EXPECT_EQ(
        RunAsAdmin({Prompt("rose"), Answer(IDOK), Prompt("lily"), Answer(IDOK), Prompt("iris"),
                    Answer(IDOK), Prompt("seal"), Answer(IDOK), later, Answer(kCommandCancel)}),
        (std::vector<std::string>{kPrompt, wrong, kPrompt, wrong, kPrompt, wrong, kPrompt,
                                  Box(kGroupLoginMessages, kTextLoginWaitASecond), kPrompt,
                                  kDialog}));
}

TEST_F(Restrictions, LockedBitsRefuseTheirRightsAndBitsWithoutABoxSurvive) {
    // Bits without a box (0 and 20) as another program set them.
    {
        structtest::OpenDatabase open(app, file, "admin", "secret");
        const DWORD mask = (1u << 0) | (1u << 20);
        ASSERT_EQ(open.doc().GetSession()->Op1114(cString(), &mask), 0);
    }
    EXPECT_EQ(RunAsAdmin({Dialog([&](HWND dialog) {
                  ClickItem(dialog, kRestrictionBoxBase + 7);  // the checks
                  ClickItem(dialog, kRestrictionBoxBase + 6);  // adding records
                  ClickItem(dialog, kRestrictionBoxBase + 11); // the lookup table
                  ClickItem(dialog, kCommandOK);
              })}),
              std::vector<std::string>{kDialog});
    EXPECT_EQ(Shown(), "mask\t001008C1\nno password\n");

    // A user without right 0 is refused the rights locked, through dbprobe
    // as in the front end; the administrator is not.
    const structtest::ProbeResult added =
        Probe({"--user", "CLERK", "add", file}, "tiger7\nAnn\t1\n");
    EXPECT_EQ(added.code, 1);
    EXPECT_NE(added.err.find("status 730A"), std::string::npos) << added.err;
    EXPECT_EQ(Probe({"--user", "ADMIN", "add", file}, "secret\nAnn\t1\n").code, 0);

    structtest::OpenDatabase open(app, file, "designer", "eagle3");
    cStructureModeDoc* mode = open.EnterStructureMode();
    ASSERT_NE(mode, nullptr) << "right 14 is not locked";
    cStructureFieldGrid* grid = mode->GetGrid();
    ASSERT_NE(grid, nullptr);
    cString cell;
    grid->GetCellText(0, 3, cell);
    EXPECT_EQ(cell.Str(), GroupText(kGroupStructure, kTextNoRight)) << "the checks column";
    grid->GetCellText(0, 4, cell);
    EXPECT_EQ(cell.Str(), "") << "the choices are not locked";
    {
        // A double-click on the checks cell, as a user opens it.
        Script script({Answer(IDOK)});
        cTable& cells = *grid->GetGrid();
        cRect cell;
        ASSERT_EQ(cells.GetCellRect(0, 3, cell), 0);
        const cPoint origin = cells.GetScrollPos();
        testkit::DoubleClick(cells.GetHandle(),
                             static_cast<int>((cell.left + cell.right) / 2 - origin.x),
                             static_cast<int>((cell.top + cell.bottom) / 2 - origin.y));
        EXPECT_EQ(script.seen, std::vector<std::string>{Box(kGroupStructure, kTextNoRightToEdit)});
    }
    const WORD session = open.doc().GetSession()->GetSessionNumber();
    WORD checks = 0;
    ASSERT_EQ(DbGetFieldSpec24(session, &checks), 0);
    EXPECT_EQ(DbPutFieldSpec24(session, checks), DBERR_SECURITY);
    DbFreeHandle(session, checks);
    {
        // The lookup table's right: the session asks whether to log in as
        // another user (No), then says the function is locked.
        Script script({Answer(IDNO), Answer(IDOK)});
        EXPECT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", "Lookup &Table..."));
        EXPECT_EQ(script.seen,
                  (std::vector<std::string>{Box(kGroupLoginMessages, kTextLoginQuestion),
                                            Box(kGroupOpenMessages, kTextSecurityLocked)}));
    }
}

// Each settings command of the Structure menu asks its right first: the
// designer (flag B) holds every right but 0 and 13, and loses 1 and 11 to
// the restriction; each refused command asks whether to log in as another
// user (No), says the function is locked and opens nothing.
TEST_F(Restrictions, EachCommandOfTheStructureMenuAsksItsRight) {
    {
        structtest::OpenDatabase open(app, file, "admin", "secret");
        const DWORD mask = (1u << 1) | (1u << 11);
        ASSERT_EQ(open.doc().GetSession()->Op1114(cString(), &mask), 0);
    }
    const std::string settingsBefore = Probe({"settings", file}).out;
    structtest::OpenDatabase open(app, file, "designer", "eagle3");
    ASSERT_NE(open.EnterStructureMode(), nullptr);
    const std::vector<std::string> refused{Box(kGroupLoginMessages, kTextLoginQuestion),
                                           Box(kGroupOpenMessages, kTextSecurityLocked)};
    struct Case {
        const char* item;
        const char* right;
    } cases[] = {
        {"&Format Settings...", "right 1, locked"},
        {"Lookup &Table...", "right 11, locked"},
        {"Database Te&xts...", "right 13, not held"},
        {"&Engine Options...", "right 0"},
        {"&Restrictions...", "right 0"},
        {"&Users and Groups...", "right 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ": " + c.right);
        Script script({Answer(IDNO), Answer(IDOK)});
        EXPECT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", c.item));
        EXPECT_EQ(script.seen, refused);
    }
    EXPECT_EQ(Probe({"settings", file}).out, settingsBefore);
}

TEST_F(Restrictions, WhileTheFormsAreProtectedFormDesignAsksRightFifteen) {
    // The clerk holds right 5, not 15.
    for (bool protect : {false, true}) {
        SCOPED_TRACE(protect ? "protected" : "not protected");
        if (protect)
            RunAsAdmin({Dialog([](HWND dialog) {
                            ClickItem(dialog, kProtectionBox);
                            TypeInto(dialog, kSettingsEdit, "seal");
                            TypeInto(dialog, kSettingsSecondEdit, "seal");
                            ClickItem(dialog, kCommandOK);
                        }),
                        Answer(IDYES)});
        structtest::OpenDatabase open(app, file, "clerk", "tiger7");
        Script script({Answer(IDNO), Answer(IDOK)});
        EXPECT_EQ(open.doc().EnterMode(kModeFormDesign, 1), protect ? 0 : 1);
        EXPECT_EQ(script.seen.size(), protect ? 2u : 0u);
    }
}

} // namespace
