// The script menu as the user works it: Mode > Scripts > Script Menu...
// opens the dialog choosing the scripts, which are clicked and added, and
// OK puts them on the menu as "&1 NAME" onwards, each running its script
// when chosen; the list is kept in the database for the user. At most ten:
// past them Add is greyed and the status bar says so.

#include "zvwin/front_end_program.h"
#include "zvwin/tests/assistant_on_file.h"
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_doc_mgr.h"
#include "query/assistant/ia_script_task.h"
#include "query/assistant/script_preference.h"
#include "query/query_ids.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"

#include "foundation/core/preferences.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFull = "The script menu holds ten scripts at most.";

using assistanttest::Item;
using assistanttest::kCustomerFields;
using assistanttest::kCustomerRecords;
using assistanttest::Lines;
using assistanttest::StoreScript;

// Clicks (or double-clicks) the line showing `text`.
void ClickLine(HWND list, const std::string& text, bool twice = false) {
    const std::vector<std::string> lines = Lines(list);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != text)
            continue;
        SendMessage(list, LB_SETTOPINDEX, i, 0);
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        if (twice)
            testkit::DoubleClick(list, x, y);
        else
            testkit::Click(list, x, y);
        testkit::Pump();
        return;
    }
    ADD_FAILURE() << "no line " << text;
}

// The greyed lines of the list of every script.
std::vector<std::string> Greyed(HWND list) {
    std::vector<std::string> out;
    auto* box = dynamic_cast<cBaseOwnerDrawListBox*>(cVisual::FromHandle(list));
    if (!box) {
        ADD_FAILURE() << "not an owner-drawn list";
        return out;
    }
    const std::vector<std::string> lines = Lines(list);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const cOwnerDrawObject* entry = box->GetEntryAt(static_cast<int>(i));
            entry && entry->GetEnabled() == 0)
            out.push_back(lines[i]);
    return out;
}

class ScriptMenu : public assistanttest::AssistantOnFile {
protected:
    void SetUp() override { MakeAndStart(kCustomerFields, kCustomerRecords); }
    // The scripts stored, and the program started again on the file (the
    // document counts the scripts as it opens).
    void StartWithScripts(const std::vector<std::string>& extra = {}) {
        cDbAppSession* session = Database()->GetSession();
        StoreScript(session, "Salem", {{"show the customers in Salem", "(end)"}});
        StoreScript(session, "Rich", {{"find records whose amount is over 100", "(end)"}});
        StoreScript(session, "Boston", {{"show the customers whose city is Boston", "(end)"}});
        for (const std::string& name : extra)
            StoreScript(session, name, {{"sort by name", "(end)"}});
        Restart();
    }
    // The items of Mode > Scripts.
    std::vector<testkit::MenuItem> ScriptItems() {
        EXPECT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
        EXPECT_TRUE(testkit::ClickMenuItem("Scri&pts"));
        std::vector<testkit::MenuItem> items = testkit::OpenMenuItems();
        testkit::CloseMenus();
        return items;
    }
    // Mode > Scripts > `text`, clicked.
    void ChooseScriptItem(const std::string& text) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
        ASSERT_TRUE(testkit::ClickMenuItem("Scri&pts"));
        ASSERT_TRUE(testkit::ClickMenuItem(text)) << text;
        testkit::CloseMenus();
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }
    std::vector<std::string> MenuScripts() {
        std::vector<std::string> out;
        for (const testkit::MenuItem& item : ScriptItems())
            if (item.command >= 17952 && item.command <= 17961)
                out.push_back(item.text + (item.enabled ? "" : " (greyed)"));
        return out;
    }
};

TEST_F(ScriptMenu, ScriptsChosenInTheDialogAreOnTheMenuAndRunFromIt) {
    StartWithScripts();
    EXPECT_TRUE(MenuScripts().empty()) << "a user without a list has no script commands";
    std::vector<std::string> all, greyedAfterAdd, chosen;
    bool addGreyedOnChosen = false, okFocused = false;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() != testkit::Modal::Kind::ClassDialog) {
            ADD_FAILURE() << "unexpected " << m.caption() << ": " << m.text();
            m.press(IDOK);
            return;
        }
        EXPECT_EQ(m.caption(), "Script Menu");
        m.whenWaiting([&](testkit::Modal& w) {
            const HWND list = Item(w.window(), kScriptPrefAll);
            all = Lines(list);
            EXPECT_FALSE(IsWindowEnabled(Item(w.window(), kScriptPrefRemove)));
            EXPECT_FALSE(IsWindowEnabled(Item(w.window(), kScriptPrefClear)));
            ClickLine(list, "Salem");
            testkit::ClickItem(w.window(), kScriptPrefAdd);
            greyedAfterAdd = Greyed(list);
            // The greyed script is selected again: Add stays greyed, and a
            // double click on it adds nothing.
            ClickLine(list, "Salem");
            addGreyedOnChosen = !IsWindowEnabled(Item(w.window(), kScriptPrefAdd));
            ClickLine(list, "Salem", true);
            // Added after the chosen Salem, then Boston before them both
            // once nothing is chosen... Boston goes at the end.
            ClickLine(list, "Rich", true);
            SendMessage(Item(w.window(), kScriptPrefChosen), LB_SETCURSEL, static_cast<WPARAM>(-1),
                        0);
            ClickLine(list, "Boston");
            testkit::ClickItem(w.window(), kScriptPrefAdd);
            // Every script chosen: the focus is on OK.
            okFocused = GetFocus() == Item(w.window(), kScriptPrefOK);
            chosen = Lines(Item(w.window(), kScriptPrefChosen));
            testkit::SaveWindowPng(w.window(), "script_menu_dialog");
            testkit::ClickItem(w.window(), kScriptPrefOK);
        });
    });
    ChooseScriptItem("Script &Menu...");
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(all, (std::vector<std::string>{"Boston", "Rich", "Salem"})) << "sorted";
    EXPECT_EQ(greyedAfterAdd, (std::vector<std::string>{"Salem"}));
    EXPECT_TRUE(addGreyedOnChosen);
    EXPECT_TRUE(okFocused);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Salem", "Rich", "Boston"}));
    EXPECT_EQ(MenuScripts(), (std::vector<std::string>{"&1 Salem", "&2 Rich", "&3 Boston"}));

    // Each runs its script from the menu.
    struct Case {
        const char* item;
        int records;
    };
    for (const Case& c : {Case{"&2 Rich", 2}, Case{"&1 Salem", 2}, Case{"&3 Boston", 2}}) {
        SCOPED_TRACE(c.item);
        ChooseScriptItem(c.item);
        EXPECT_EQ(Records(), c.records);
    }

    // Kept in the database: the next run has the same menu; a script
    // deleted meanwhile drops, and those after it move up.
    Restart();
    EXPECT_EQ(MenuScripts(), (std::vector<std::string>{"&1 Salem", "&2 Rich", "&3 Boston"}));
    ASSERT_EQ(Database()->GetSession()->DeleteStoredItem(kItemKindScript, "Salem"), 0);
    Restart();
    EXPECT_EQ(MenuScripts(), (std::vector<std::string>{"&1 Rich", "&2 Boston"}));
    ChooseScriptItem("&2 Boston");
    EXPECT_EQ(Records(), 2);
}

TEST_F(ScriptMenu, TenScriptsAtMostAndRemoveAndClearGiveThemBack) {
    std::vector<std::string> names;
    for (int i = 1; i <= 9; ++i)
        names.push_back("S" + std::to_string(i));
    StartWithScripts(names); // twelve in all
    std::vector<std::string> chosen, afterFull, afterRemove, greyedAfterClear;
    std::string statusFull, statusAfterRemove;
    bool addGreyedWhenFull = false, addFocusedWhenEmpty = false, addAfterClear = false;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        m.whenWaiting([&](testkit::Modal& w) {
            const HWND list = Item(w.window(), kScriptPrefAll);
            const HWND menu = Item(w.window(), kScriptPrefChosen);
            const std::vector<std::string> lines = Lines(list);
            for (std::size_t i = 0; i < 10; ++i)
                ClickLine(list, lines[i], true);
            chosen = Lines(menu);
            statusFull = Status();
            // The eleventh: Add greyed, a double click adds nothing.
            ClickLine(list, lines[10]);
            addGreyedWhenFull = !IsWindowEnabled(Item(w.window(), kScriptPrefAdd));
            ClickLine(list, lines[10], true);
            afterFull = Lines(menu);
            // Remove gives one place back.
            ClickLine(menu, lines[0]);
            testkit::ClickItem(w.window(), kScriptPrefRemove);
            afterRemove = Lines(menu);
            statusAfterRemove = Status();
            // Removing the last one puts the focus on Add.
            ClickLine(menu, lines[1], true);
            testkit::ClickItem(w.window(), kScriptPrefClear);
            addFocusedWhenEmpty = GetFocus() == Item(w.window(), kScriptPrefAdd);
            addAfterClear = IsWindowEnabled(Item(w.window(), kScriptPrefAdd));
            greyedAfterClear = Greyed(list);
            ClickLine(list, lines[11], true);
            testkit::ClickItem(w.window(), kScriptPrefOK);
        });
    });
    ChooseScriptItem("Script &Menu...");
    EXPECT_EQ(driver.unanswered(), 0);
    ASSERT_EQ(chosen.size(), 10u);
    EXPECT_EQ(statusFull, kFull);
    EXPECT_TRUE(addGreyedWhenFull);
    EXPECT_EQ(afterFull, chosen);
    EXPECT_EQ(afterRemove.size(), 9u);
    EXPECT_EQ(statusAfterRemove, "");
    EXPECT_TRUE(addFocusedWhenEmpty);
    EXPECT_TRUE(addAfterClear);
    EXPECT_TRUE(greyedAfterClear.empty());
    EXPECT_EQ(MenuScripts(), (std::vector<std::string>{"&1 Salem"}));
}

// The ten places and the menu's tenth entry; a user's list is that user's:
// another default user has a list of its own, one differing only in letter
// case shares it.
TEST_F(ScriptMenu, EachUserKeepsAListOfTenAtMost) {
    std::vector<std::string> names;
    for (int i = 1; i <= 9; ++i)
        names.push_back("S" + std::to_string(i));
    StartWithScripts(names);
    cDbAppSession* session = Database()->GetSession();
    cPreferences* preferences = App().GetPreferences();
    preferences->SetDefaultUserID(cString("ann"));
    cScriptPreference ann(&App(), session);
    std::vector<cString> ten;
    for (int i = 1; i <= 9; ++i)
        ten.push_back(cString(("S" + std::to_string(i)).c_str()));
    ten.push_back(cString("Rich"));
    ten.push_back(cString("Nobody")); // no such script: left out
    EXPECT_EQ(ann.SaveScripts(ten), 1);
    EXPECT_EQ(ann.AddScript(cString("Salem")), 0) << "the ten places are full";
    EXPECT_EQ(ann.AddScript(cString("S3")), 1) << "already there";
    EXPECT_EQ(ann.Load().size(), 10u);
    const std::vector<std::string> menu = MenuScripts();
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu[9], "1&0 Rich");

    preferences->SetDefaultUserID(cString("BOB"));
    cScriptPreference bob(&App(), session);
    EXPECT_TRUE(bob.Load().empty());
    EXPECT_EQ(bob.SaveScripts({cString("Boston")}), 1);
    EXPECT_EQ(bob.Load().size(), 1u);
    EXPECT_EQ(MenuScripts(), (std::vector<std::string>{"&1 Boston"}));

    preferences->SetDefaultUserID(cString("ANN"));
    EXPECT_EQ(cScriptPreference(&App(), session).Load().size(), 10u);
    // A name past what the key holds is cut, not refused.
    preferences->SetDefaultUserID(cString("a-very-long-user-name-of-thirty"));
    cScriptPreference longName(&App(), session);
    EXPECT_EQ(longName.GetUserId(), "a-very-long-user-name");
    EXPECT_EQ(longName.AddScript(cString("Rich")), 1);
    EXPECT_EQ(longName.Load().size(), 1u);
}

// On a database with users the list is the logged-in user's, whatever the
// preferences' default user says.
TEST_F(ScriptMenu, TwoLoggedInUsersKeepTheirOwnLists) {
    programtest::CloseProgram(mProgram);
    programtest::Probe("users '" + mFile + "' add ANN A", "annpw\\n");
    programtest::Probe("--user ANN users '" + mFile + "' add BOB A", "annpw\\nbobpw\\n");
    struct Run {
        const char* user;
        const char* password;
        std::vector<std::string> menuBefore;
        std::vector<cString> store;
    };
    const Run runs[] = {
        {"ANN", "annpw", {}, {cString("Rich")}},
        {"BOB", "bobpw", {}, {cString("Salem"), cString("Boston")}},
        {"ANN", "annpw", {"&1 Rich"}, {}},
        {"BOB", "bobpw", {"&1 Salem", "&2 Boston"}, {}},
    };
    bool first = true;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.user);
        {
            programtest::LoginAs login(r.user, r.password);
            Start();
        }
        ASSERT_NE(Database(), nullptr);
        cDbAppSession* session = Database()->GetSession();
        if (first) {
            StoreScript(session, "Salem", {{"show the customers in Salem", "(end)"}});
            StoreScript(session, "Rich", {{"find records whose amount is over 100", "(end)"}});
            StoreScript(session, "Boston", {{"show the customers whose city is Boston", "(end)"}});
            first = false;
        }
        // The preferences name someone else.
        App().GetPreferences()->SetDefaultUserID(cString("SOMEONE"));
        cScriptPreference preference(&App(), session);
        EXPECT_EQ(preference.GetUserId(), r.user);
        EXPECT_EQ(MenuScripts(), r.menuBefore);
        if (!r.store.empty())
            preference.SaveScripts(r.store);
        programtest::CloseProgram(mProgram);
    }
}

} // namespace
