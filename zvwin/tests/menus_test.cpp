// The program's menus as a user works them, in the real program: the bar
// opened with the mouse in each state (no database; add/edit mode's form and
// table views, with a field or a cell being edited and without; the retrieve
// spec; the other modes), which items are enabled, greyed or checked; in
// every state an item is enabled exactly when its handler does something;
// Insert Current Date and Time; F1 in a dialog; Help > About, File > Exit,
// the DOS keys of the accelerator tables and the menus' mnemonics.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_document.h"
#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/grid/table.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_view.h"

#include "engine/document/about_box.h"
#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/command_event.h"
#include "shell/menus/menu_table.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using programtest::Form;
using programtest::ShownTable;
using programtest::Table;
using programtest::View;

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

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The states of the program the menus are tried in: no database, add/edit
// mode's form view and table view, each with a field (a cell) being edited
// and without, the retrieve spec typed into the form, and the other modes.
enum class Where {
    NoDatabase,
    FormView,
    FieldEdited,
    TableView,
    CellEdited,
    RetrieveSpec,
    SpecFieldEdited,
    FormDesign,
    ReportManager,
    Structure,
    MassUpdate,
    MassDelete,
};

struct State {
    const char* name;
    Where where;
};

const State kStates[] = {
    {"no database", Where::NoDatabase},
    {"add/edit form view", Where::FormView},
    {"add/edit, a text field edited", Where::FieldEdited},
    {"add/edit table view", Where::TableView},
    {"add/edit, a cell edited", Where::CellEdited},
    {"retrieve spec", Where::RetrieveSpec},
    {"retrieve spec, a field edited", Where::SpecFieldEdited},
    {"form design", Where::FormDesign},
    {"report manager", Where::ReportManager},
    {"structure", Where::Structure},
    {"mass update", Where::MassUpdate},
    {"mass delete", Where::MassDelete},
};

// The text that the clipboard holds as each state is entered.
constexpr const char* kClipboardText = "Pasted";

class ProgramMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mFile = mDir.file("Shop.zdb");
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
        programtest::Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tQuito\\n");
        // Each state starts from the database as made here.
        for (const std::string& file : DatabaseFiles())
            mPristine.push_back(ReadBytes(file));
    }
    void TearDown() override {
        testkit::CloseMenus();
        mProgram.reset();
    }
    std::vector<std::string> DatabaseFiles() const {
        return {mFile, mFile.substr(0, mFile.size() - 3) + "zdx"};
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
    cAddEditModeDoc* AddEdit() {
        auto* manager =
            Database() ? dynamic_cast<cAddEditDocMgr*>(Database()->GetModeDocument()) : nullptr;
        return manager ? manager->GetWorkDocument() : nullptr;
    }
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
    // The item `item` of the menu `title` chosen through the bar, as a user
    // chooses it.
    void ChooseItem(const std::string& title, const std::string& item) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), title)) << title;
        std::string text;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (!shown.separator && Shown(shown) == item)
                text = shown.text;
        ASSERT_TRUE(testkit::ClickMenuItem(text)) << title << " " << item;
        testkit::CloseMenus();
        Settle();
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

    // Puts the program into the state as a user gets there, from the
    // database as it was made: the database (closed first) opened again,
    // the mode chosen from the Mode menu, the view from the Records menu, a
    // field entered with Tab and a cell with Enter, an "s" typed after the
    // record's text there. In the views with nothing edited, another program
    // has changed the record shown since it was read.
    void Enter(const State& state) {
        testkit::CloseMenus();
        if (App().GetActiveDocument()) {
            // What a choice changed is thrown away as the database closes.
            mClosing = true;
            const WORD closed = App().CloseActiveDocument();
            mClosing = false;
            ASSERT_EQ(closed, 1) << state.name;
            Settle();
        }
        std::size_t i = 0;
        for (const std::string& file : DatabaseFiles()) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << mPristine[i++];
        }
        PutTextOnClipboard(kClipboardText);
        if (state.where == Where::NoDatabase)
            return;
        Open();
        ASSERT_NE(Database(), nullptr) << state.name;
        const std::map<Where, const char*> modes = {
            {Where::FormDesign, "Design &Forms"},    {Where::ReportManager, "Design &Reports"},
            {Where::Structure, "Change &Structure"}, {Where::MassUpdate, "Mass &Update"},
            {Where::MassDelete, "Mass &Delete"},
        };
        if (auto mode = modes.find(state.where); mode != modes.end()) {
            ChooseItem("&Mode", mode->second);
            return;
        }
        cAddEditModeDoc* addEdit = AddEdit();
        ASSERT_NE(addEdit, nullptr) << state.name;
        switch (state.where) {
        case Where::FormView:
            ChangedElsewhere();
            break;
        case Where::FieldEdited:
            testkit::PressKey(Form(*addEdit).GetEditPanorama()->GetHandle(), VK_TAB);
            ASSERT_NE(View(*addEdit).GetTextEditor(), nullptr) << state.name;
            testkit::TypeText(View(*addEdit).GetTextEditor()->GetHandle(), "s");
            break;
        case Where::TableView:
        case Where::CellEdited:
            ChooseItem("&Records", "&Table View");
            ASSERT_NE(ShownTable(*addEdit), nullptr) << state.name;
            if (state.where == Where::TableView) {
                ChangedElsewhere();
                break;
            }
            testkit::PressKey(ShownTable(*addEdit)->GetGrid()->GetHandle(), VK_RETURN);
            ASSERT_NE(View(*addEdit).GetTextEditor(), nullptr) << state.name;
            testkit::TypeText(View(*addEdit).GetTextEditor()->GetHandle(), "s");
            break;
        case Where::RetrieveSpec:
        case Where::SpecFieldEdited:
            ChooseItem("&Records", "&Retrieve...");
            ASSERT_NE(Database()->GetActiveView(), &View(*addEdit)) << state.name;
            if (state.where == Where::SpecFieldEdited) {
                auto* spec = dynamic_cast<cEditAccessDocument*>(Database()->GetActiveView());
                ASSERT_NE(spec, nullptr) << state.name;
                testkit::PressKey(spec->GetEditPanorama()->GetHandle(), VK_TAB);
                ASSERT_NE(spec->GetTextEditor(), nullptr) << state.name;
            }
            break;
        default:
            break;
        }
        Settle();
    }
    // Another program changes the record shown, so that reading it again
    // shows something.
    void ChangedElsewhere() { programtest::Probe("set '" + mFile + "' 0 City=Bergen"); }
    static void PutTextOnClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    static std::string ClipboardText() {
        std::string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
                text = bytes;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }

    testkit::TempDir mDir;
    std::string mFile;
    std::vector<std::string> mPristine;
    // Set while the test closes the database: a question whether to save
    // changes is answered No.
    bool mClosing = false;
    std::unique_ptr<cFrontEndProgram> mProgram;
    std::string mTitle;
};

} // namespace

namespace {

const char kFileNoDatabase[] =
    "&File: +&New... +&Open... -&Close | +&Import... -&Export... -Cop&y Database... "
    "+File &Utility... | -Page Set&up... -Printer Se&tup... -Print Pre&view -&Print... | "
    "+P&references... | +E&xit\n";
const char kFileDatabase[] =
    "&File: +&New... +&Open... +&Close | +&Import... +&Export... +Cop&y Database... "
    "-File &Utility... | +Page Set&up... +Printer Se&tup... +Print Pre&view +&Print... | "
    "+P&references... | +&1 (recent file) | +E&xit\n";
const char kHelp[] = "&Help: +&About Zevra for Windows...\n";
// The Edit menu of the modes where a form is typed into, with nothing being
// edited, and while a text (the field's "Anns", the caret at its end) is.
const char kEditTyping[] = "&Edit: -&Undo | -Cu&t -&Copy -&Paste -Cl&ear -Select &All | "
                           "-Insert Current &Date -Insert Current &Time\n";
// A field typed into: Undo takes the typing back.
const char kEditText[] = "&Edit: +&Undo | -Cu&t -&Copy +&Paste -Cl&ear +Select &All | "
                         "+Insert Current &Date +Insert Current &Time\n";
// An empty field of the retrieve spec: nothing to select.
const char kEditEmpty[] = "&Edit: -&Undo | -Cu&t -&Copy +&Paste -Cl&ear -Select &All | "
                          "+Insert Current &Date +Insert Current &Time\n";
// Form design with nothing selected, text on the clipboard: Paste and
// Select All.
const char kEditDesign[] =
    "&Edit: -&Undo | -Cu&t -&Copy +&Paste -Cl&ear -&Duplicate +Select &All | "
    "-Insert Current &Date -Insert Current &Time -Insert Date Placeholder "
    "-Insert Time Placeholder -Insert Page Number Placeholder\n";
// The report manager lists reports: of the Edit menu only what works on a
// list.
const char kEditList[] = "&Edit: | -&Duplicate -Select &All\n";
// The Mode menu with mode `current` checked (`others`: the other modes
// enabled); the report manager has no form to choose.
std::string ModeMenu(WORD current, bool others = true) {
    const char* const modes[] = {"&Add and Edit Records", "Design &Forms", "Design &Reports",
                                 "Change &Structure",     "Mass &Update",  "Mass &Delete"};
    std::string out = "&Mode:";
    for (WORD mode = 1; mode <= 6; ++mode)
        out += std::string(" ") + (mode == current ? "=" : others ? "+" : "-") + modes[mode - 1];
    out += current == kModeReportManager ? " |" : " | +C&hoose Form...";
    return out + " +&Print Report... | +&Query Assistant... "
                 "Scri&pts[ -Script &Menu... -&Choose Script... ]\n";
}
// The Records menu of add/edit mode on its first record, the record taken
// for a change (Store Record) or not, in the form or the table view.
std::string RecordsMenu(bool taken, bool table) {
    return std::string("&Records: +&New Record +&Delete Record ") + (taken ? "+" : "-") +
           "&Store Record +Re&vert Record +Rerea&d Record | -&First Record -&Previous Record "
           "+Ne&xt Record +&Last Record -&Go to Record... -Go to F&ield... | +&Retrieve... "
           "+S&ort... +Show &All Records | -Copy Previous Re&cord -Copy Previous Fi&eld "
           "-&Value List... -Field &Help -Remove Input &Mask +Record Pro&gram... | " +
           (table ? "+For&m View -&Table View +Form View &Options +Table &Font... "
                    "+Save Table La&yout\n"
                  : "-For&m View +&Table View +Form View &Options -Table &Font... "
                    "-Save Table La&yout\n");
}
std::string RetrieveMenu(bool typing) {
    return std::string("&Retrieve: +&New Spec +&Open Spec... +&Save Spec +Save Spec &As... "
                       "-&Delete Spec | +S&ort... +Retrieve O&ptions... ") +
           (typing ? "+" : "-") +
           "Programming &Helper... | -&Run Retrieve +&Show Records +&Cancel Retrieve\n";
}

} // namespace

// The menu-state table: in each state, which items are enabled, greyed or
// checked, as the bar shows them to a user.
TEST_F(ProgramMenus, EachStateShowsItsMenusWithTheItemsItsHandlersAnswer) {
    Start();
    const std::string addEdit = ModeMenu(kModeAddEdit);
    const std::map<Where, std::string> menus = {
        {Where::NoDatabase, std::string(kFileNoDatabase) + kHelp},
        {Where::FormView, kEditTyping + addEdit + RecordsMenu(false, false)},
        {Where::FieldEdited, kEditText + addEdit + RecordsMenu(true, false)},
        {Where::TableView, kEditTyping + addEdit + RecordsMenu(false, true)},
        {Where::CellEdited, kEditText + addEdit + RecordsMenu(true, true)},
        {Where::RetrieveSpec, kEditTyping + ModeMenu(kModeAddEdit, false) + RetrieveMenu(false)},
        {Where::SpecFieldEdited, kEditEmpty + ModeMenu(kModeAddEdit, false) + RetrieveMenu(true)},
        {Where::FormDesign, kEditDesign + ModeMenu(kModeFormDesign) +
                                "F&orm: +&New Form +&Save Form +Save Form &As... -&Choose Form...\n"
                                "&Arrange: -Bring to &Front -Send to &Back -Bring For&ward "
                                "-Send Bac&kward | -&Align... -Align A&gain -&Snap to Grid | "
                                "-&Group -&Ungroup -&Lock -Unl&ock -Sli&de...\n"
                                "Fo&rmat: -&Font... -Fo&nts -&Plain -&Bold -&Italic -U&nderline | "
                                "-&General Alignment -Align &Left -&Centre -Align &Right | "
                                "-C&hange Field... -Field &Program... -Clear Field Pro&grams "
                                "+On Record &Entry... -Attach &Script... | -Show &Tab Order "
                                "-Restart Tab &Order -Show Progra&ms +Rulers and Gri&ds... "
                                "+&Keep Tool\n"},
        {Where::ReportManager,
         kEditList + ModeMenu(kModeReportManager) +
             "Re&port: -New &Columnar Report -New &Free-Form Report -New &Mailing Labels "
             "-&Open Report... | -&Save Report -Save Report &As... -&Delete Report\n"},
        {Where::Structure,
         kEditTyping + ModeMenu(kModeStructure) +
             "&Structure: +&Define Fields... +&Format Settings... +Field &Order... "
             "+&Visible Columns... Field &Attributes[ +&Name... +&Type... +&Format... "
             "+P&attern... +&Check... +C&hoices... +&Value... +T&ext... +&Program... ] | "
             "+&Restrictions... +Lookup &Table... +&Users and Groups... +Database Te&xts... "
             "+&Engine Options... | -&Structure Grid\n"},
        {Where::MassUpdate, kEditTyping + ModeMenu(kModeMassUpdate) +
                                "&Update: -&New Update +&Open Update... +&Save Update "
                                "+Save Update &As... -&Delete Update | +&Retrieve... "
                                "-&Clear Retrieve +Update O&ptions... -Programming &Helper... | "
                                "+&Run Update\n"},
        {Where::MassDelete, kEditTyping + ModeMenu(kModeMassDelete) +
                                "&Delete: +&New Deletion +&Open Deletion... +&Save Deletion "
                                "+Save Deletion &As... -&Delete Stored Deletion | -&Retrieve... "
                                "-&Clear Retrieve | +&Run Deletion\n"},
    };
    for (const State& state : kStates) {
        Enter(state);
        const std::string expected = state.where == Where::NoDatabase
                                         ? menus.at(state.where)
                                         : kFileDatabase + menus.at(state.where) + kHelp;
        EXPECT_EQ(Bar(), expected) << state.name;
    }
}

namespace {

// What a choice did that the user can see or find: a box or dialog came up;
// the mode, the document, the view or the focus changed; the status bar, the
// main window's caption, the text being edited, the clipboard or the menu
// bar's items said something else; the database's files changed.
struct Seen {
    int boxes = 0;
    std::string box; // the last one's caption and text
    WORD mode = 0;
    std::uint64_t document = 0; // the active document's serial number, 0 for none
    std::uint64_t view = 0;     // the active view's
    WORD viewKind = 0;          // add/edit mode's: 1 the table
    std::string record;         // add/edit mode's current record, as it holds it
    std::string status;
    std::string caption;
    HWND focus = nullptr;
    std::string focusText;
    DWORD selection = 0;
    std::string clipboard;
    std::string menus;
    std::size_t files = 0;
    std::size_t picture = 0; // of the main window, its menus closed

    // What differs from `other`, for the failure message; empty when nothing.
    std::string Differences(const Seen& other) const {
        std::string out;
        auto note = [&](bool differs, const char* what) {
            if (differs)
                out += std::string(out.empty() ? "" : ", ") + what;
        };
        note(boxes != other.boxes, ("a box or dialog \"" + box + "\"").c_str());
        note(mode != other.mode, "the mode");
        note(document != other.document, "the document");
        note(view != other.view || viewKind != other.viewKind, "the view");
        note(record != other.record, ("the record \"" + record + "\"").c_str());
        note(status != other.status, ("the status bar \"" + status + "\"").c_str());
        note(caption != other.caption, "the caption");
        note(focus != other.focus, "the focus");
        note(focusText != other.focusText || selection != other.selection,
             ("the text edited \"" + focusText + "\"").c_str());
        note(clipboard != other.clipboard, "the clipboard");
        note(menus != other.menus, "the menu items");
        note(files != other.files, "the database's files");
        note(picture != other.picture, "the picture");
        return out;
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
        seen.box = mLastBox;
        if (cVantorStatusBar* bar = App().GetStatusBar())
            seen.status = std::string(bar->GetMessage().Str()) + "|" + bar->GetField2().Str() +
                          "|" + bar->GetField3().Str();
        if (cDatabaseDoc* database = Database()) {
            seen.mode = database->GetCurrentMode();
            seen.document = database->GetSerial();
            if (cVantorViewDoc* view = database->GetActiveView())
                seen.view = view->GetSerial();
        }
        if (cAddEditModeDoc* addEdit = AddEdit()) {
            seen.viewKind = addEdit->GetTableViewFlag();
            cDbDatabase* fields = addEdit->GetContext()->GetDatabase();
            for (WORD i = 0; fields && i < fields->GetFieldCount(); ++i) {
                cString value;
                addEdit->GetFieldText(fields->GetFieldIdByIndex(i), value);
                seen.record += std::string(value.Str()) + "|";
            }
        }
        char text[256] = "";
        GetWindowText(Frame(), text, sizeof text);
        seen.caption = text;
        seen.focus = GetFocus();
        if (seen.focus) {
            GetWindowText(seen.focus, text, sizeof text);
            seen.focusText = text;
            seen.selection = static_cast<DWORD>(SendMessage(seen.focus, EM_GETSEL, 0, 0));
        }
        seen.clipboard = ClipboardText();
        if (cMenuTable* table = App().GetMenuTable()) {
            table->UpdateItems(App().GetMainFrame()->CommandTarget());
            seen.menus = MenuWords(GetMenu(Frame()));
        }
        std::string bytes;
        for (const std::string& file : DatabaseFiles())
            bytes += ReadBytes(file);
        seen.files = std::hash<std::string>{}(bytes);
        testkit::Pump();
        seen.picture = testkit::PictureDigest(Frame());
        return seen;
    }
    // The texts and check marks of a menu's items, its submenus' too.
    static std::string MenuWords(HMENU menu) {
        std::string out;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT at = static_cast<UINT>(i);
            char text[100] = "";
            GetMenuString(menu, at, text, sizeof text, MF_BYPOSITION);
            out += text;
            if (GetMenuState(menu, at, MF_BYPOSITION) & MF_CHECKED)
                out += "(checked)";
            if (HMENU sub = GetSubMenu(menu, i))
                out += "[" + MenuWords(sub) + "]";
            out += ";";
        }
        return out;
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
    // The command of a greyed item run by its handler, as the menu would
    // send it were the item enabled: to the main window's target for
    // commands, from the loop.
    void RunHandler(const Choice& choice) {
        cEventHandler::PostCommand(
            std::make_unique<cCommandEvent>(App().GetMainFrame()->CommandTarget(),
                                            static_cast<WORD>(choice.item.command)),
            &App());
        Settle();
    }

    int mBoxes = 0;
    std::string mLastBox;
    // Every box and dialog is answered as a user who only looks: OK for a
    // box or the About box, Cancel for a dialog or a question.
    testkit::ModalDriver mDriver{[this](testkit::Modal& modal) {
        ++mBoxes;
        mLastBox = modal.caption() + ": " + modal.text();
        switch (modal.kind()) {
        case testkit::Modal::Kind::MessageBox:
            modal.press((modal.style() & 0x0F) == MB_OK ? IDOK
                        : (modal.style() & 0x0F) == MB_YESNO ||
                                (mClosing && (modal.style() & 0x0F) == MB_YESNOCANCEL)
                            ? IDNO
                            : IDCANCEL);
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

// Both ways, in each state: an item that is enabled does something when it
// is chosen through the menu bar, and an item that is greyed has a handler
// that does nothing there (its command run as the menu would send it).
class ProgramMenuStates : public ProgramMenuChoices, public ::testing::WithParamInterface<State> {};

TEST_P(ProgramMenuStates, AnItemIsEnabledExactlyWhenItsHandlerActs) {
    const State& state = GetParam();
    Start();
    Enter(state);
    int enabled = 0;
    for (const Choice& choice : Choices()) {
        // Exit ends the program; it has a test of its own.
        if (choice.item.command == kCmdExitProgram)
            continue;
        const std::string what = std::string(state.name) + ": " + choice.title + " " +
                                 choice.submenu + " " + choice.item.text;
        const Seen before = Now();
        if (choice.item.enabled)
            Choose(choice);
        else
            RunHandler(choice);
        const Seen after = Now();
        const std::string done = after.Differences(before);
        if (choice.item.enabled) {
            ++enabled;
            // Choosing the mode in force keeps it, as it should.
            if (choice.item.checked)
                EXPECT_EQ(done, "") << what;
            else
                EXPECT_NE(done, "") << what << " is enabled and does nothing";
        } else {
            EXPECT_EQ(done, "") << what << " is greyed, yet its handler changes that";
        }
        if (!done.empty())
            Enter(state);
    }
    EXPECT_GT(enabled, 0);
    EXPECT_EQ(mDriver.unanswered(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, ProgramMenuStates, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<State>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(ProgramMenuChoices, AGreyedCommandSentWithoutTheMenuRunsNothing) {
    Start();
    Open();
    // What the bar would send for Records > Previous Record, greyed on the
    // first record, and for File > File Utility, greyed while a database is
    // open.
    for (WORD command : {kCmdPreviousRecord, kCmdFileUtility}) {
        const Seen before = Now();
        SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        Settle();
        EXPECT_EQ(Now().Differences(before), "") << command;
        EXPECT_EQ(App().PendingCommands(), 0u);
    }
}

// Insert Current Date and Insert Current Time, chosen from the Edit menu as a
// user does, put the engine's texts of today and now at the caret of the text
// field or the table cell being edited (the clock set, so that today is
// known); a cell's typed text is stored as the record is left. With nothing
// being edited both are greyed.
TEST_F(ProgramMenus, InsertCurrentDateAndTimeGoWhereTheFieldOrTheCellIsEdited) {
    testkit::ManualClock clock;
    clock.SetLocalTime(2026, 3, 14, 9, 26, 53);
    Start();
    const struct {
        Where where;
        const char* shown; // the editor's text after both
    } cases[] = {
        {Where::FieldEdited, "Anns03/14/202609:26:53"},
        {Where::SpecFieldEdited, "03/14/202609:26:53"},
        {Where::CellEdited, "Anns03/14/202609:26:53"},
    };
    for (const auto& c : cases) {
        const State& state = *std::find_if(std::begin(kStates), std::end(kStates),
                                           [&](const State& s) { return s.where == c.where; });
        Enter(state);
        auto* view = dynamic_cast<cEditAccessDocument*>(Database()->GetActiveView());
        ASSERT_NE(view, nullptr) << state.name;
        cFieldEditControl* editor = view->GetTextEditor();
        ASSERT_NE(editor, nullptr) << state.name;
        const std::string edit = Written("&Edit");
        EXPECT_NE(edit.find("+Insert Current &Date +Insert Current &Time"), std::string::npos)
            << state.name << ": " << edit;
        ChooseItem("&Edit", "Insert Current &Date");
        ChooseItem("&Edit", "Insert Current &Time");
        ASSERT_EQ(view->GetTextEditor(), editor) << state.name;
        EXPECT_EQ(std::string(editor->GetText().Str()), c.shown) << state.name;
    }
    // The cell's text goes into the record as the record is left.
    ChooseItem("&Records", "Ne&xt Record");
    ASSERT_EQ(App().CloseActiveDocument(), 1);
    Settle();
    EXPECT_EQ(programtest::Probe("dump '" + mFile + "'"),
              "Name\tCity\nAnns03/14/202609:26:53\tOslo\nBob\tRiga\nCy\tQuito\n");
    for (Where where : {Where::FormView, Where::TableView, Where::RetrieveSpec}) {
        Enter(*std::find_if(std::begin(kStates), std::end(kStates),
                            [&](const State& s) { return s.where == where; }));
        const std::string edit = Written("&Edit");
        EXPECT_NE(edit.find("-Insert Current &Date -Insert Current &Time"), std::string::npos)
            << edit;
    }
}

// F1 in a dialog, as a user asks for help there, asks for that dialog's own
// help topic, its context number; there is no help viewer here, so a box
// names the topic. The dialog stays open.
TEST_F(ProgramMenus, F1InADialogAsksForThatDialogsOwnHelpTopic) {
    Start();
    const struct {
        Where where;
        const char* title;
        const char* item;
        DWORD topic;
    } cases[] = {
        {Where::NoDatabase, "&File", "P&references...", kPrefsDialogTemplate},
        {Where::FormView, "&Records", "Record Pro&gram...", entry::kTemplateRecordSetting},
    };
    for (const auto& c : cases) {
        Enter(*std::find_if(std::begin(kStates), std::end(kStates),
                            [&](const State& s) { return s.where == c.where; }));
        std::vector<std::string> boxes;
        int dialogs = 0;
        bool stayed = false;
        {
            testkit::ModalDriver driver([&](testkit::Modal& modal) {
                if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                    boxes.push_back(modal.text());
                    modal.press(IDOK);
                    return;
                }
                ++dialogs;
                testkit::PressKey(modal.window(), VK_F1);
                stayed = !modal.ended();
                modal.press(kCommandCancel);
            });
            ChooseItem(c.title, c.item);
        }
        EXPECT_EQ(dialogs, 1) << c.item;
        EXPECT_TRUE(stayed) << c.item;
        ASSERT_EQ(boxes.size(), 1u) << c.item;
        EXPECT_NE(boxes[0].find("\"ZVWin.hlp\""), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("topic " + std::to_string(c.topic) + "."), std::string::npos)
            << boxes[0];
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

// A command that is not there yet says so as it is chosen: in the status
// bar while the bar is shown, in a box while the preferences hide the bar,
// so that no choice seems to do nothing.
TEST_F(ProgramMenuChoices, ACommandNotThereYetSaysSoInTheStatusBarOrInABoxWithoutIt) {
    struct Case {
        const char* title;
        const char* item;
        const char* text;
    };
    const Case cases[] = {
        {"&Mode", "&Print Report...",
         "Printing a stored report is not available in this version yet."},
    };
    for (const bool barShown : {true, false}) {
        SCOPED_TRACE(barShown ? "the status bar shown" : "the status bar hidden");
        mProgram.reset();
        Start();
        Open();
        App().GetPreferences()->mShowStatusBar = barShown ? 1 : 0;
        App().ApplyPreferences();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            App().ShowStatusText(cString(""));
            const int boxes = mBoxes;
            ChooseItem(c.title, c.item);
            const std::string status = App().GetStatusBar()->GetMessage().Str();
            if (barShown) {
                EXPECT_EQ(status, c.text);
                EXPECT_EQ(mBoxes, boxes);
            } else {
                EXPECT_EQ(mBoxes, boxes + 1);
                EXPECT_EQ(mLastBox, std::string("Zevra for Windows: ") + c.text);
            }
        }
    }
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

// A key that no menu entry binds runs no command: the Linefeed key (whose
// character the window layer gives no virtual key) and combinations the
// menus do not name leave the open database open, in the form and in a
// field being edited.
TEST_F(ProgramMenus, TheLinefeedKeyAndUnboundKeysLeaveTheDatabaseOpen) {
    Start();
    Open();
    ASSERT_NE(AddEdit(), nullptr);
    const struct {
        const char* what;
        std::function<void(HWND frame)> press;
    } cases[] = {
        {"the Linefeed key", [](HWND frame) { testkit::TypeTextAtFrame(frame, "\n", false); }},
        {"Ctrl+Shift+F11",
         [](HWND frame) {
             testkit::PressKeyAtFrame(frame, VK_F11, testkit::kControl | testkit::kShift, false);
         }},
        {"Alt+Shift+Insert",
         [](HWND frame) {
             testkit::PressKeyAtFrame(frame, VK_INSERT, testkit::kAlt | testkit::kShift, false);
         }},
    };
    for (bool editing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (editing ? ", a field edited" : ", the form"));
            if (editing) {
                if (!View(*AddEdit()).GetTextEditor())
                    testkit::PressKey(Form(*AddEdit()).GetEditPanorama()->GetHandle(), VK_TAB);
                ASSERT_NE(View(*AddEdit()).GetTextEditor(), nullptr);
            }
            c.press(Frame());
            Settle();
            ASSERT_NE(Database(), nullptr) << "the database was closed";
            EXPECT_TRUE(Database()->GetSession()->IsOpen());
            EXPECT_EQ(Database()->GetCurrentMode(), kModeAddEdit);
            EXPECT_NE(AddEdit(), nullptr);
        }
    }
}
