// The program's menus as a user works them, in the real program: the bar
// opened with the mouse in each state (no database, and a database open in
// each of the six modes), which items are enabled and which greyed; a greyed
// item chosen does nothing; every enabled item does something; Help > About,
// File > Exit, the DOS keys of the accelerator tables and the menus'
// mnemonics.
#include "zvwin/front_end_program.h"

#include "engine/document/about_box.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The text of an item as the table below writes it: without its key text,
// and a recent file's entry without the path.
std::string Shown(const testkit::MenuItem& item) {
    std::string text = item.text.substr(0, item.text.find('\t'));
    for (const char* recent : {"&1 ", "&2 ", "&3 "})
        if (text.rfind(recent, 0) == 0 && item.command >= kCmdRecentFile1 &&
            item.command <= kCmdRecentFile3)
            return std::string(recent) + "(recent file)";
    return text;
}

class ProgramMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mFile = mDir.file("Shop.zdb");
        cDbSession maker(mFile.c_str());
        maker.CreateDatabase();
        maker.CloseDatabase();
    }
    void TearDown() override {
        testkit::CloseMenus();
        mProgram.reset();
    }
    void Start(SHORT dosAccelerators = 0) {
        {
            const cResourceModule resources(cString("ZVWinRes.dll"));
            cIniFile ini;
            cPreferences preferences(resources, ini);
            preferences.mDosAccelerators = dosAccelerators;
            // The file dialogs start where the test's database is.
            preferences.SetDefaultPath(cFilePath(cString(mDir.path().string() + "/")));
            preferences.Write();
            // No recently used files from an earlier run.
            for (const char* key : {"MRUFile1", "MRUFile2", "MRUFile3"})
                ini.WriteString(cString("Zevra"), cString(key), cString(""));
        }
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    void Open() {
        ASSERT_NE(App().OpenDatabase(cFilePath(cString(mFile)), 0), nullptr);
        testkit::Pump();
    }
    // Runs what the program's loop has to run now (keys pre-translated as
    // it does): the choice's message, the command it posts and what that
    // posts in turn.
    void Settle() {
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        HMENU bar = GetMenu(Frame());
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            char text[100] = "";
            GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            titles.emplace_back(text);
        }
        return titles;
    }
    // One menu opened from the bar, as "+item" (enabled), "-item" (greyed),
    // "=item" (enabled and checked), "|" for a separator and "Name[...]"
    // for a submenu, which is opened too.
    std::string Written(const std::string& title) {
        EXPECT_TRUE(testkit::OpenMenu(Frame(), title)) << title;
        std::string out = title + ":";
        WriteOpenMenu(out);
        testkit::CloseMenus();
        return out;
    }
    void WriteOpenMenu(std::string& out) {
        for (const testkit::MenuItem& item : testkit::OpenMenuItems()) {
            if (item.separator) {
                out += " |";
            } else if (item.submenu) {
                out += " " + item.text + "[";
                testkit::ClickMenuItem(item.text);
                WriteOpenMenu(out);
                testkit::CloseMenus();
                EXPECT_TRUE(testkit::OpenMenu(Frame(), CurrentTitle()));
                out += " ]";
            } else {
                out += std::string(" ") + (item.enabled ? item.checked ? "=" : "+" : "-") +
                       Shown(item);
            }
        }
    }
    std::string CurrentTitle() const { return mTitle; }
    // Every menu of the bar, one line each.
    std::string Bar() {
        std::string out;
        for (const std::string& title : Titles()) {
            mTitle = title;
            out += Written(title) + "\n";
        }
        return out;
    }
    // The states the tests go through: no database, then each mode.
    struct State {
        const char* name;
        WORD mode; // 0: no database
    };
    static std::vector<State> States() {
        return {{"no database", 0},
                {"add/edit", kModeAddEdit},
                {"form design", kModeFormDesign},
                {"report manager", kModeReportManager},
                {"structure", kModeStructure},
                {"mass update", kModeMassUpdate},
                {"mass delete", kModeMassDelete}};
    }
    // Puts the program into the state: the database open (or closed) and
    // the mode current.
    void Enter(const State& state) {
        testkit::CloseMenus();
        if (state.mode == 0) {
            if (App().GetActiveDocument()) {
                ASSERT_EQ(App().CloseActiveDocument(), 1);
            }
        } else {
            // A mode entered again keeps what was done in it (add/edit
            // mode its new record): the database is opened afresh.
            if (Database() && Database()->GetCurrentMode() == state.mode) {
                ASSERT_EQ(App().CloseActiveDocument(), 1);
                Settle();
            }
            if (!Database())
                Open();
            ASSERT_NE(Database(), nullptr);
            ASSERT_EQ(Database()->SwitchMode(state.mode), 1) << state.name;
        }
        Settle();
    }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cFrontEndProgram> mProgram;
    std::string mTitle;
};

const char kFileNoDatabase[] =
    "&File: +&New... +&Open... -&Close | +&Import... -&Export... -Cop&y Database... "
    "+File &Utility... | -Page Set&up... -Printer Se&tup... -Print Pre&view -&Print... | "
    "+P&references... | +E&xit\n";
const char kFileDatabase[] =
    "&File: +&New... +&Open... +&Close | +&Import... +&Export... +Cop&y Database... "
    "-File &Utility... | +Page Set&up... +Printer Se&tup... +Print Pre&view +&Print... | "
    "+P&references... | +&1 (recent file) | +E&xit\n";
const char kHelp[] = "&Help: +&About Zevra for Windows...\n";
// The Edit menu of the modes where a form is typed into, and of the design
// modes; no mode's own part is here yet to enable its items.
const char kEditTyping[] = "&Edit: -&Undo | -Cu&t -&Copy -&Paste -Cl&ear -Select &All | "
                           "-Insert Current &Date -Insert Current &Time\n";
const char kEditDesign[] =
    "&Edit: -&Undo | -Cu&t -&Copy -&Paste -Cl&ear -&Duplicate -Select &All | "
    "-Insert Current &Date -Insert Current &Time -Insert Date Placeholder "
    "-Insert Time Placeholder -Insert Page Number Placeholder\n";
// The report manager lists reports: of the Edit menu only what works on a
// list.
const char kEditList[] = "&Edit: | -&Duplicate -Select &All\n";
// The Mode menu with mode `current` checked; the report manager has no form
// to choose.
std::string ModeMenu(WORD current) {
    const char* const modes[] = {"&Add and Edit Records", "Design &Forms", "Design &Reports",
                                 "Change &Structure",     "Mass &Update",  "Mass &Delete"};
    std::string out = "&Mode:";
    for (WORD mode = 1; mode <= 6; ++mode)
        out += std::string(" ") + (mode == current ? "=" : "+") + modes[mode - 1];
    out += current == kModeReportManager ? " |" : " | +C&hoose Form...";
    return out + " +&Print Report... | +&Query Assistant... "
                 "Scri&pts[ -Script &Menu... -&Choose Script... ]\n";
}

} // namespace

TEST_F(ProgramMenus, EachStateEnablesExactlyTheItemsItsHandlersAnswer) {
    Start();
    const std::map<WORD, std::string> modeMenus = {
        {kModeAddEdit,
         std::string(kEditTyping) + ModeMenu(kModeAddEdit) +
             "&Records: +&New Record -&Delete Record -&Store Record -Re&vert Record "
             "-Rerea&d Record | -&First Record -&Previous Record -Ne&xt Record -&Last Record "
             "-&Go to Record... -Go to F&ield... | +&Retrieve... +S&ort... +Show &All Records | "
             "-Copy Previous Re&cord -Copy Previous Fi&eld -&Value List... -Field &Help "
             "-Remove Input &Mask +Record Pro&gram... | -For&m View +&Table View "
             "+Form View &Options -Table &Font... -Save Table La&yout\n"},
        {kModeFormDesign, std::string(kEditDesign) + ModeMenu(kModeFormDesign) +
                              "F&orm: -&New Form -&Save Form -Save Form &As... -&Choose Form...\n"
                              "&Arrange: -Bring to &Front -Send to &Back -Bring For&ward "
                              "-Send Bac&kward | -&Align... -Align A&gain -&Snap to Grid | "
                              "-&Group -&Ungroup -&Lock -Unl&ock -Sli&de...\n"
                              "Fo&rmat: -&Font... -Fo&nts -&Plain -&Bold -&Italic -U&nderline | "
                              "-&General Alignment -Align &Left -&Centre -Align &Right | "
                              "-C&hange Field... -Field &Program... -Clear Field Pro&grams "
                              "-On Record &Entry... -Attach &Script... | -Show &Tab Order "
                              "-Restart Tab &Order -Show Progra&ms -Rulers and Gri&ds... "
                              "-&Keep Tool\n"},
        {kModeReportManager,
         std::string(kEditList) + ModeMenu(kModeReportManager) +
             "Re&port: -New &Columnar Report -New &Free-Form Report -New &Mailing Labels "
             "-&Open Report... | -&Save Report -Save Report &As... -&Delete Report\n"},
        {kModeStructure,
         std::string(kEditTyping) + ModeMenu(kModeStructure) +
             "&Structure: +&Define Fields... +&Format Settings... +Field &Order... "
             "+&Visible Columns... Field &Attributes[ +&Name... +&Type... +&Format... "
             "+P&attern... +&Check... +C&hoices... +&Value... +T&ext... +&Program... ] | "
             "+&Restrictions... +Lookup &Table... +&Users and Groups... +Database Te&xts... "
             "+&Engine Options... | -&Structure Grid\n"},
        {kModeMassUpdate, std::string(kEditTyping) + ModeMenu(kModeMassUpdate) +
                              "&Update: -&New Update -&Open Update... -&Save Update "
                              "-Save Update &As... -&Delete Update | -&Retrieve... "
                              "-&Clear Retrieve -Update O&ptions... -Programming &Helper... | "
                              "-&Run Update\n"},
        {kModeMassDelete, std::string(kEditTyping) + ModeMenu(kModeMassDelete) +
                              "&Delete: -&New Deletion -&Open Deletion... -&Save Deletion "
                              "-Save Deletion &As... -&Delete Stored Deletion | -&Retrieve... "
                              "-&Clear Retrieve | -&Run Deletion\n"},
    };
    for (const State& state : States()) {
        Enter(state);
        const std::string expected =
            state.mode == 0 ? std::string(kFileNoDatabase) + kHelp
                            : std::string(kFileDatabase) + modeMenus.at(state.mode) + kHelp;
        EXPECT_EQ(Bar(), expected) << state.name;
    }
}

namespace {

// What a choice did that the user can see: a box or dialog came up, the mode
// changed, the database closed or was opened again, the status bar said
// something.
struct Seen {
    int boxes = 0;
    WORD mode = 0;
    std::uint64_t document = 0; // the active document's serial number, 0 for none
    std::string status;
    bool operator==(const Seen& other) const {
        return boxes == other.boxes && mode == other.mode && document == other.document &&
               status == other.status;
    }
};

// An item of a menu and the way to it: the submenu it stands in, if any.
struct Choice {
    std::string title;
    std::string submenu;
    testkit::MenuItem item;
};

} // namespace

class ProgramMenuChoices : public ProgramMenus {
protected:
    Seen Now() {
        Seen seen;
        seen.boxes = mBoxes;
        if (cVantorStatusBar* bar = App().GetStatusBar())
            seen.status = bar->GetMessage().Str();
        if (cDatabaseDoc* database = Database()) {
            seen.mode = database->GetCurrentMode();
            seen.document = database->GetSerial();
        }
        return seen;
    }
    std::vector<Choice> Choices() {
        std::vector<Choice> out;
        for (const std::string& title : Titles()) {
            EXPECT_TRUE(testkit::OpenMenu(Frame(), title));
            const std::vector<testkit::MenuItem> items = testkit::OpenMenuItems();
            testkit::CloseMenus();
            for (const testkit::MenuItem& item : items) {
                if (item.separator)
                    continue;
                if (!item.submenu) {
                    out.push_back({title, "", item});
                    continue;
                }
                testkit::OpenMenu(Frame(), title);
                testkit::ClickMenuItem(item.text);
                for (const testkit::MenuItem& inner : testkit::OpenMenuItems())
                    if (!inner.separator && !inner.submenu)
                        out.push_back({title, item.text, inner});
                testkit::CloseMenus();
            }
        }
        return out;
    }
    // Clicks the item through the bar and lets the loop run what it posts.
    void Choose(const Choice& choice) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), choice.title));
        if (!choice.submenu.empty()) {
            ASSERT_TRUE(testkit::ClickMenuItem(choice.submenu));
        }
        ASSERT_TRUE(testkit::ClickMenuItem(choice.item.text));
        testkit::CloseMenus();
        Settle();
    }

    int mBoxes = 0;
    // Every box and dialog is answered as a user who only looks: OK for a
    // box or the About box, Cancel for a dialog.
    testkit::ModalDriver mDriver{[this](testkit::Modal& modal) {
        ++mBoxes;
        switch (modal.kind()) {
        case testkit::Modal::Kind::MessageBox:
            modal.press((modal.style() & 0x0F) == MB_OK ? IDOK : IDCANCEL);
            break;
        case testkit::Modal::Kind::DialogBox:
            modal.press(IDOK);
            break;
        case testkit::Modal::Kind::ClassDialog:
            modal.press(3);
            break;
        case testkit::Modal::Kind::FileDialog:
        case testkit::Modal::Kind::FontDialog:
        case testkit::Modal::Kind::PopupWindow:
            modal.press(IDCANCEL);
            break;
        }
    }};
};

TEST_F(ProgramMenuChoices, EveryEnabledItemDoesSomethingAndAGreyedOneNothing) {
    Start();
    int enabled = 0, greyed = 0;
    for (const State& state : States()) {
        Enter(state);
        for (const Choice& choice : Choices()) {
            // Exit ends the program; it has a test of its own.
            if (choice.item.command == kCmdExitProgram)
                continue;
            const std::string what = std::string(state.name) + ": " + choice.title + " " +
                                     choice.submenu + " " + choice.item.text;
            // A message left from the choice before is not this one's.
            if (cVantorStatusBar* bar = App().GetStatusBar())
                bar->ClearMessage();
            const Seen before = Now();
            Choose(choice);
            const Seen after = Now();
            if (choice.item.enabled) {
                ++enabled;
                // Choosing the mode in force keeps it, as it should.
                if (choice.item.checked)
                    EXPECT_TRUE(after == before) << what;
                else
                    EXPECT_FALSE(after == before) << what << " did nothing";
            } else {
                ++greyed;
                EXPECT_TRUE(after == before) << what << " did something while greyed";
            }
            if (!(after == before))
                Enter(state);
        }
    }
    EXPECT_GT(enabled, 0);
    EXPECT_GT(greyed, 0);
    EXPECT_EQ(mDriver.unanswered(), 0);
}

TEST_F(ProgramMenuChoices, AGreyedCommandSentWithoutTheMenuRunsNothing) {
    Start();
    Open();
    // What the bar would send for Records > Next Record, greyed in add/edit
    // mode while record entry is not there, and for File > File Utility,
    // greyed while a database is open.
    for (WORD command : {WORD{0x290B}, kCmdFileUtility}) {
        const Seen before = Now();
        SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        Settle();
        EXPECT_TRUE(Now() == before) << command;
        EXPECT_EQ(App().PendingCommands(), 0u);
    }
}

TEST_F(ProgramMenuChoices, HelpAboutShowsTheAboutBox) {
    Start();
    std::map<int, std::string> texts;
    std::string caption;
    int aboutBoxes = 0;
    {
        testkit::ModalDriver about([&](testkit::Modal& modal) {
            ASSERT_EQ(modal.kind(), testkit::Modal::Kind::DialogBox);
            ++aboutBoxes;
            caption = modal.caption();
            for (int id : {kAboutMemoryId, kAboutResourcesId, kAboutVersionsId, kAboutHelpersId,
                           kAboutSystemId})
                texts[id] = modal.itemText(id);
            modal.press(IDOK);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Help"));
        ASSERT_TRUE(testkit::ClickMenuItem("&About Zevra for Windows..."));
        Settle();
    }
    // The template of the resource library, filled by the box's own
    // procedure (whose texts its own test reads).
    EXPECT_EQ(aboutBoxes, 1);
    EXPECT_EQ(caption, "About Zevra for Windows");
    for (const auto& [id, text] : texts)
        EXPECT_FALSE(text.empty()) << id;
    EXPECT_EQ(texts[kAboutMemoryId].rfind("Free memory: ", 0), 0u) << texts[kAboutMemoryId];
}

TEST_F(ProgramMenuChoices, FileExitClosesTheDatabaseAndEndsTheProgram) {
    Start();
    Open();
    App().GetPreferences()->mShowStatusBar = 0;
    const HWND frame = Frame();
    ASSERT_TRUE(testkit::OpenMenu(frame, "&File"));
    ASSERT_TRUE(testkit::ClickMenuItem("E&xit"));
    testkit::CloseMenus();
    // The loop runs the choice and ends with the program's exit code.
    EXPECT_EQ(mProgram->Run(), 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(App().GetActiveDocument(), nullptr);
    // As the program ends, the preferences are written.
    cString value;
    ASSERT_TRUE(App().GetIniFile()->GetString(cString("Zevra"), cString("ShowStatusBar"), value));
    EXPECT_EQ(value.Str(), "0");
    // The database is let go: another session may take it for itself.
    cDbSession other(mFile.c_str());
    ASSERT_EQ(other.OpenDatabase(), 0);
    EXPECT_EQ(other.LockDatabase(), 0);
}

TEST_F(ProgramMenus, TheDosKeysOfTheAcceleratorTablesWorkWhileTheirPreferenceIsOn) {
    // F3 is File > Open in every mode's accelerator table of the resource
    // library; the menu's own shortcuts do not bind it.
    for (SHORT dosKeys : {SHORT{1}, SHORT{0}}) {
        Start(dosKeys);
        Open();
        for (WORD mode : {kModeAddEdit, kModeStructure}) {
            ASSERT_EQ(Database()->SwitchMode(mode), 1);
            Settle();
            int dialogs = 0;
            {
                testkit::ModalDriver driver([&](testkit::Modal& modal) {
                    if (modal.kind() == testkit::Modal::Kind::FileDialog)
                        ++dialogs;
                    modal.press(IDCANCEL);
                });
                // Through the program's own loop, which pre-translates keys.
                testkit::PressKeyAtFrame(Frame(), VK_F3, testkit::kNone, false);
                Settle();
            }
            EXPECT_EQ(dialogs, dosKeys ? 1 : 0) << "DOS keys " << dosKeys << ", mode " << mode;
        }
        mProgram.reset();
    }
}

TEST_F(ProgramMenus, AltAndALetterOpensItsMenuEveryTime) {
    Start();
    // The database is opened through File > Open and its dialog: the modal
    // loop after which the menu bar's own shortcuts used to stop working.
    {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FileDialog) << modal.text();
            modal.setItemText(edt1, "Shop.zdb");
            modal.press(IDOK);
        });
        testkit::PressKeyAtFrame(Frame(), 'O', testkit::kControl, false);
        Settle();
    }
    ASSERT_NE(Database(), nullptr);
    // The bar is rebuilt for each mode; the presses go round its titles.
    int presses = 0, opened = 0;
    for (WORD mode : {kModeAddEdit, kModeFormDesign, kModeMassUpdate, kModeStructure,
                      kModeMassDelete, kModeReportManager}) {
        ASSERT_EQ(Database()->SwitchMode(mode), 1);
        Settle();
        for (const std::string& title : Titles()) {
            if (presses == 30)
                break;
            const char letter = static_cast<char>(
                std::toupper(static_cast<unsigned char>(title[title.find('&') + 1])));
            testkit::PressKeyAtFrame(Frame(), letter, testkit::kAlt);
            ++presses;
            if (testkit::OpenMenuTitle() == title)
                ++opened;
            else
                ADD_FAILURE() << "Alt+" << letter << " in mode " << mode << " opened \""
                              << testkit::OpenMenuTitle() << "\"";
            // Out of the menu and out of the bar, as the user leaves them.
            testkit::PressKeyAtFrame(Frame(), VK_ESCAPE);
            testkit::PressKeyAtFrame(Frame(), VK_ESCAPE);
            testkit::CloseMenus();
        }
    }
    EXPECT_EQ(presses, 30);
    EXPECT_EQ(opened, 30);
}
