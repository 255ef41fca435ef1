// The program's dialogs end the moment the user ends them: in the real
// program, each dialog opened from its menu and OK or Cancel clicked with the
// mouse while the dialog waits for input, as the user clicks it. The dialog
// ends in the pass of its loop that takes the click, and what OK chose takes
// effect before anything else happens; Cancel changes nothing. Escape ends
// the About box and the preferences, and each stands centred on the main
// window.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "structure/document/structure_mode.h"
#include "structure/grid/field_grid.h"
#include "structure/structure_ids.h"

#include "query/add_edit_doc_mgr.h"

#include "entry/grid/table.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/table/column.h"

#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"
#include "engine/document/mode_document.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/form_services.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Controls of the dialogs, as their templates number them.
constexpr int kOk = 2;
constexpr int kCancel = 3;
constexpr int kPageText = 200;   // the Field Check's criterion, Define Fields' name
constexpr int kTextType = 116;   // Define Fields' "Text" type
constexpr int kAddField = 150;   // Define Fields' "Add"
constexpr int kFieldList = 201;  // Define Fields' list of the fields
constexpr int kFormList = 100;   // the form chooser's list
constexpr int kChooseForm = 120; // the form chooser's "Choose"
constexpr LONG kCheckColumn = 3; // the structure grid's column of checks

const char* const kDefaultForm = "Standard Form";

// Control `id` anywhere in the window, the controls of its panes included.
HWND FindItem(HWND window, int id) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
        if (const HWND inner = FindItem(child, id))
            return inner;
    }
    return nullptr;
}

// A click on the box of a check box, as the user ticks it.
void ClickBox(HWND dialog, int id) {
    const HWND box = FindItem(dialog, id);
    ASSERT_NE(box, nullptr) << id;
    RECT r{};
    GetClientRect(box, &r);
    testkit::Click(box, 5, (r.top + r.bottom) / 2);
}

// Types `text` into edit `id` of the dialog, as the user does.
void TypeInto(HWND dialog, int id, const std::string& text) {
    const HWND edit = FindItem(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    SetFocus(edit);
    testkit::TypeText(edit, text);
}

// The edit's whole text replaced by `text` typed, as the user selects it
// with Home and Shift+End and types over it.
void ReplaceText(HWND dialog, int id, const std::string& text) {
    const HWND edit = FindItem(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    SetFocus(edit);
    testkit::PressKey(edit, VK_HOME);
    testkit::PressKey(edit, VK_END, testkit::kShift);
    testkit::TypeText(edit, text);
}

// A click on the line of a list that reads `text`.
void ClickLine(HWND list, const std::string& text) {
    EXPECT_TRUE(testkit::ClickListRow(list, text)) << "no line " << text;
}

std::string TextOf(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

LONG CentreX(const RECT& r) {
    return (r.left + r.right) / 2;
}
LONG CentreY(const RECT& r) {
    return (r.top + r.bottom) / 2;
}

class DialogLoops : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        MakeDatabase();
        const cResourceModule resources(cString("ZVWinRes.dll"));
        cIniFile ini;
        cPreferences preferences(resources, ini);
        preferences.mShowStatusBar = 1;
        preferences.SetDefaultPath(cFilePath(cString(mDir.path().string() + "/")));
        preferences.Write();
    }
    void TearDown() override {
        testkit::CloseMenus();
        mProgram.reset();
    }
    // A database of its own for each run of the program.
    void MakeDatabase() {
        mFile = mDir.file("Stock" + std::to_string(++mDatabases) + ".zdb");
        programtest::Probe("create '" + mFile + "' Name:text,Qty:number");
    }
    // The program started, on the test's database or on none.
    void Start(bool onDatabase) {
        mProgram = std::make_unique<cFrontEndProgram>(onDatabase ? std::vector<std::string>{mFile}
                                                                 : std::vector<std::string>{});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    // The menu item at the end of `path` (a title, submenus, the item)
    // clicked, and what the program's loop then has to run.
    void Choose(const std::vector<std::string>& path) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), path.front())) << path.front();
        for (std::size_t i = 1; i < path.size(); ++i)
            ASSERT_TRUE(testkit::ClickMenuItem(path[i])) << path[i];
        testkit::CloseMenus();
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }
    // A second form beside the default one.
    void StoreSecondForm() {
        cDbAppSession* session = Database()->GetSession();
        cDbFormTask second(session);
        const WORD name = session->GetDatabase()->GetFieldIdByIndex(0);
        second.SetLayout(FormLayoutServices()->PlaceFieldsDefault({name}, {cString("Only")}));
        ASSERT_EQ(second.StoreEntry("Second", 0, 0), 0);
    }
    // The database window reaches down to the status bar while it is shown,
    // and to the frame's bottom edge while it is hidden: no band is left
    // between them.
    void ExpectDatabaseWindowReachesTheBar() {
        ASSERT_NE(Database(), nullptr);
        RECT frame{};
        GetClientRect(Frame(), &frame);
        cVantorStatusBar* bar = App().GetStatusBar();
        const LONG bottom = bar->IsVisible() ? bar->GetFrame().top : frame.bottom;
        EXPECT_EQ(Database()->GetWindow()->GetFrame().bottom, bottom)
            << "the database window's bottom edge";
    }
    std::string CurrentForm() {
        return Database() && Database()->GetFormTask() ? Database()->GetFormTask()->GetRecord().name
                                                       : std::string();
    }
    cStructureFieldGrid* Grid() {
        auto* mode =
            Database() ? dynamic_cast<cStructureModeDoc*>(Database()->GetModeDocument()) : nullptr;
        return mode ? mode->GetGrid() : nullptr;
    }
    // A click on the first field's cell of the checks' column.
    void ClickCheckCell() {
        cStructureFieldGrid* grid = Grid();
        ASSERT_NE(grid, nullptr);
        cTable& cells = *grid->GetGrid();
        const cColumnList& columns = *grid->GetColumns();
        for (std::size_t i = 0; i < columns.Count(); ++i) {
            if (columns.ColumnAt(i)->GetId() != kCheckColumn)
                continue;
            cRect r;
            ASSERT_EQ(cells.GetCellRect(0, static_cast<LONG>(i), r), 0);
            testkit::Click(cells.GetHandle(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return;
        }
        ADD_FAILURE() << "the checks' column is not shown";
    }
    // The grid's picture after the dialog is the picture of the whole grid
    // painted again: the cell the dialog changed was repainted with the
    // grid's own lines.
    void ExpectGridAsPaintedWhole() {
        cStructureFieldGrid* grid = Grid();
        ASSERT_NE(grid, nullptr);
        const HWND cells = grid->GetGrid()->GetHandle();
        testkit::Pump();
        const std::size_t shown = testkit::PictureDigest(cells);
        grid->Redraw();
        testkit::Pump();
        EXPECT_EQ(shown, testkit::PictureDigest(cells)) << "the grid as the dialog left it";
    }
    std::string CheckOfFirstField() {
        cStructureFieldGrid* grid = Grid();
        if (!grid)
            return "(no grid)";
        cString text;
        grid->GetCellText(0, kCheckColumn, text);
        return text.Buffer() ? text.Buffer() : "";
    }

    testkit::TempDir mDir;
    int mDatabases = 0;
    std::string mFile;
    std::unique_ptr<cFrontEndProgram> mProgram;
};

// One dialog as the user ends it: how the program is brought to it, what
// opens it (its menu item, mostly), what the user does in it before the
// click, and what the click leaves.
struct DialogCase {
    const char* what;
    std::function<void(DialogLoops&)> before;
    std::function<void(DialogLoops&)> open;
    const char* caption;
    // Runs in the dialog before the click; the holder of the lock dialog's
    // database is given to it.
    std::function<void(testkit::Modal&, testkit::ChildProcess*)> prepare;
    std::function<void(DialogLoops&, int button)> check;
    bool holder = false;
    // The button that confirms (OK, or the chooser's Choose).
    int confirm = kOk;
};

// Opens the dialog with the menu item at the end of `path`.
std::function<void(DialogLoops&)> Menu(std::vector<std::string> path) {
    return [path](DialogLoops& t) { t.Choose(path); };
}

void EnterStructureMode(DialogLoops& t) {
    t.Start(true);
    t.Choose({"&Mode", "Change &Structure"});
    ASSERT_EQ(t.Database()->GetCurrentMode(), kModeStructure);
}

TEST_F(DialogLoops, AClickOnOkOrCancelEndsTheDialogAndItsChoiceTakesEffectAtOnce) {
    const DialogCase cases[] = {
        {"Preferences with a database open", [](DialogLoops& t) { t.Start(true); },
         Menu({"&File", "P&references..."}), "Preferences",
         [](testkit::Modal& m, testkit::ChildProcess*) { ClickBox(m.window(), kIdStatusBarCheck); },
         [](DialogLoops& t, int button) {
             EXPECT_EQ(t.App().GetStatusBar()->IsVisible(), button == kCancel)
                 << "the status bar as the preferences now say";
         }},
        {"Field Check in structure mode, from its menu", EnterStructureMode,
         Menu({"&Structure", "Field &Attributes", "&Check..."}), "Field Check",
         [](testkit::Modal& m, testkit::ChildProcess*) { TypeInto(m.window(), kPageText, "A*"); },
         [](DialogLoops& t, int button) {
             EXPECT_EQ(t.CheckOfFirstField(), button == kOk ? "A*" : "");
             t.ExpectGridAsPaintedWhole();
         }},
        {"Field Check in structure mode, from a click on the chosen cell", EnterStructureMode,
         [](DialogLoops& t) {
             t.ClickCheckCell();
             t.ClickCheckCell();
         },
         "Field Check",
         [](testkit::Modal& m, testkit::ChildProcess*) { TypeInto(m.window(), kPageText, "A*"); },
         [](DialogLoops& t, int button) {
             EXPECT_EQ(t.CheckOfFirstField(), button == kOk ? "A*" : "");
         }},
        {"Define Fields of a new database", [](DialogLoops& t) { t.Start(false); },
         Menu({"&File", "&New...\tCtrl+N"}), "Define Fields",
         [](testkit::Modal& m, testkit::ChildProcess*) {
             TypeInto(m.window(), kPageText, "Title");
             testkit::ClickItem(m.window(), kTextType);
             testkit::ClickItem(m.window(), kAddField);
         },
         [](DialogLoops& t, int button) {
             const bool made = button == kOk;
             EXPECT_EQ(t.Database() != nullptr, made);
             EXPECT_EQ(std::filesystem::exists(t.mDir.file("New.zdb")), made);
         }},
        {"Choose Form",
         [](DialogLoops& t) {
             t.Start(true);
             t.StoreSecondForm();
         },
         Menu({"&Mode", "C&hoose Form..."}), "Choose Layout",
         [](testkit::Modal& m, testkit::ChildProcess*) {
             ClickLine(GetDlgItem(m.window(), kFormList), "Second");
         },
         [](DialogLoops& t, int button) {
             EXPECT_EQ(t.CurrentForm(), button == kChooseForm ? "Second" : kDefaultForm);
         },
         false, kChooseForm},
        {"the lock dialog, once the other user has gone", [](DialogLoops& t) { t.Start(true); },
         Menu({"&Mode", "Change &Structure"}), "Database in Use",
         [](testkit::Modal&, testkit::ChildProcess* holder) {
             holder->CloseInput();
             EXPECT_EQ(holder->Wait(), 0);
         },
         [](DialogLoops& t, int button) {
             EXPECT_EQ(t.Database()->GetCurrentMode(),
                       button == kOk ? kModeStructure : kModeAddEdit);
         },
         true},
    };
    for (const DialogCase& c : cases) {
        for (const int button : {kCancel, c.confirm}) {
            SCOPED_TRACE(std::string(c.what) + (button == kCancel ? ", Cancel" : ", OK"));
            TearDown();
            std::filesystem::remove(mDir.file("New.zdb"));
            MakeDatabase();
            c.before(*this);
            if (HasFatalFailure())
                return;
            std::unique_ptr<testkit::ChildProcess> holder;
            if (c.holder) {
                holder = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
                    (testkit::BinDir() / "dbprobe").string(), "open", mFile});
                ASSERT_EQ(holder->ReadLine(), "open");
            }
            int dialogs = 0;
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                if (m.kind() == testkit::Modal::Kind::FileDialog) {
                    m.setItemText(edt1, mDir.file("New.zdb"));
                    m.press(IDOK);
                    return;
                }
                if (m.kind() != testkit::Modal::Kind::ClassDialog || m.caption() != c.caption) {
                    ADD_FAILURE() << "unexpected " << m.caption() << ": " << m.text();
                    return;
                }
                ++dialogs;
                c.prepare(m, holder.get());
                m.whenWaiting([button](testkit::Modal& waiting) {
                    testkit::ClickItem(waiting.window(), button);
                });
            });
            c.open(*this);
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(driver.unanswered(), 0) << "the click did not end the dialog";
            EXPECT_EQ(driver.waitsAfterEnd(), 0) << "the dialog stayed after the click";
            c.check(*this, button);
        }
    }
}

// The status bar hidden through the preferences gives its room to the
// database window, and shown again takes it back, each at once.
TEST_F(DialogLoops, TheDatabaseWindowFollowsTheStatusBarAsThePreferencesHideAndShowIt) {
    Start(true);
    ExpectDatabaseWindowReachesTheBar();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown again" : "hidden");
        testkit::ModalDriver driver([](testkit::Modal& m) {
            ClickBox(m.window(), kIdStatusBarCheck);
            m.whenWaiting(
                [](testkit::Modal& waiting) { testkit::ClickItem(waiting.window(), kOk); });
        });
        Choose({"&File", "P&references..."});
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_EQ(App().GetStatusBar()->IsVisible(), shown);
        ExpectDatabaseWindowReachesTheBar();
    }
}

// The field being typed into has the keyboard again as soon as a dialog over
// it ends, whichever kind of loop ran the dialog: the next key the user types
// goes on into the field.
TEST_F(DialogLoops, AfterADialogEndsTheNextKeyReachesTheFieldBeingTyped) {
    struct Case {
        const char* what;
        std::vector<std::string> menu;
        std::function<void(testkit::Modal&)> end;
    };
    const Case cases[] = {
        {"Preferences, cancelled with a click",
         {"&File", "P&references..."},
         [](testkit::Modal& m) { testkit::ClickItem(m.window(), kCancel); }},
        {"the About box, ended with Escape",
         {"&Help", "&About Zevra for Windows..."},
         [](testkit::Modal& m) { testkit::PressKey(m.window(), VK_ESCAPE); }},
        {"the export dialog, ended with Escape",
         {"&File", "&Export..."},
         [](testkit::Modal& m) { testkit::PressKey(m.window(), VK_ESCAPE); }},
    };
    Start(true);
    cAddEditDocMgr* manager = programtest::AddEditManager(*mProgram);
    ASSERT_NE(manager, nullptr);
    cAddEditModeDoc* mode = manager->GetWorkDocument();
    ASSERT_NE(mode, nullptr);
    cModePanorama* view = mode->GetFormDoc()->GetPanorama();
    ASSERT_NE(view, nullptr);
    testkit::PressKey(view->GetHandle(), VK_TAB);
    const HWND field = GetFocus();
    ASSERT_NE(field, view->GetHandle()) << "Tab put a field's editor over the first field";
    SendMessage(field, EM_SETSEL, 0, -1);
    testkit::TypeText(field, "A");
    std::string typed = "A";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ModalDriver driver([&c](testkit::Modal& m) {
            m.whenWaiting([&c](testkit::Modal& waiting) { c.end(waiting); });
        });
        Choose(c.menu);
        EXPECT_EQ(driver.count(), 1);
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_EQ(GetFocus(), field);
        // The key goes where the keyboard is now, as the user's key does.
        testkit::PressKey(nullptr, 'B');
        typed += 'b';
        EXPECT_EQ(TextOf(field), typed);
    }
}

// Escape ends the About box and the preferences as their Cancel (or only
// button) does, and each stands centred on the main window, inside it.
TEST_F(DialogLoops, EscapeEndsTheAboutBoxAndThePreferencesCentredOnTheMainWindow) {
    struct Case {
        const char* what;
        std::vector<std::string> menu;
        testkit::Modal::Kind kind;
    };
    const Case cases[] = {
        {"the About box",
         {"&Help", "&About Zevra for Windows..."},
         testkit::Modal::Kind::DialogBox},
        {"Preferences", {"&File", "P&references..."}, testkit::Modal::Kind::ClassDialog},
    };
    Start(true);
    // The main window away from the screen's middle, so that centred on it
    // is not centred on the screen.
    MoveWindow(Frame(), 30, 20, 700, 520, TRUE);
    testkit::Pump();
    RECT main{};
    GetWindowRect(Frame(), &main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT shown{};
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.kind(), c.kind);
            shown = m.frame();
            m.whenWaiting(
                [](testkit::Modal& waiting) { testkit::PressKey(waiting.window(), VK_ESCAPE); });
        });
        Choose(c.menu);
        EXPECT_EQ(driver.count(), 1);
        EXPECT_EQ(driver.unanswered(), 0) << "Escape did not end it";
        EXPECT_EQ(driver.waitsAfterEnd(), 0);
        EXPECT_NEAR(CentreX(shown), CentreX(main), 1);
        EXPECT_NEAR(CentreY(shown), CentreY(main), 1);
        EXPECT_GE(shown.left, main.left);
        EXPECT_GE(shown.top, main.top);
        EXPECT_LE(shown.right, main.right);
        EXPECT_LE(shown.bottom, main.bottom);
    }
    EXPECT_TRUE(App().GetStatusBar()->IsVisible()) << "Escape changed the preferences";
}

// In Define Fields a name another field has is refused with its message
// whichever key or click ends the dialog, and the dialog stays: Enter in the
// name box, Enter in the field list, a click on OK, Space on OK. A new name
// typed and not yet added is added when OK ends the dialog, so the database
// is never made without a field the user typed.
TEST_F(DialogLoops, DefineFieldsRefusesADuplicateNameWhicheverKeyEndsItAndKeepsATypedOne) {
    // Each way to end the dialog as steps of the user's, one each time the
    // dialog waits for input, after the duplicate name is typed.
    struct End {
        const char* what;
        std::vector<std::function<void(HWND dialog)>> steps;
    };
    const End ends[] = {
        {"Enter in the name box",
         {[](HWND dialog) { testkit::PressKey(FindItem(dialog, kPageText), VK_RETURN); }}},
        {"Enter in the field list", {[](HWND dialog) {
             const HWND list = FindItem(dialog, kFieldList);
             SetFocus(list);
             testkit::PressKey(list, VK_RETURN);
         }}},
        {"a click on OK", {[](HWND dialog) { testkit::ClickItem(dialog, kOk); }}},
        {"Space on OK, reached with Shift+Tab from the name box past Cancel",
         {[](HWND) { testkit::PressKey(GetFocus(), VK_TAB, testkit::kShift); },
          [](HWND) { testkit::PressKey(GetFocus(), VK_TAB, testkit::kShift); },
          [](HWND dialog) {
              const HWND ok = FindItem(dialog, kOk);
              ASSERT_EQ(GetFocus(), ok) << "Shift+Tab did not reach OK";
              testkit::PressKey(ok, VK_SPACE);
          }}},
    };
    Start(false);
    const std::string file = mDir.file("New.zdb");
    const std::string duplicate = cResourceModule(cString("ZVWinRes.dll"))
                                      .LoadGroupString(kGroupStructure, kTextDuplicateName)
                                      .Str();
    std::vector<std::string> boxes;
    std::vector<int> linesAfter;
    int dialogs = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::FileDialog) {
            m.setItemText(edt1, file);
            m.press(IDOK);
            return;
        }
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(IDOK);
            return;
        }
        ASSERT_EQ(m.caption(), "Define Fields");
        ++dialogs;
        // The first field, added with Enter (Add is the default button for
        // a new name).
        m.whenWaiting([](testkit::Modal& w) {
            TypeInto(w.window(), kPageText, "Name");
            testkit::PressKey(FindItem(w.window(), kPageText), VK_RETURN);
        });
        for (const End& e : ends) {
            m.whenWaiting([](testkit::Modal& w) { ReplaceText(w.window(), kPageText, "name"); });
            for (const auto& step : e.steps)
                m.whenWaiting([&step](testkit::Modal& w) { step(w.window()); });
            // After the refusal's box the dialog waits again, still open.
            m.whenWaiting([&](testkit::Modal& w) {
                EXPECT_FALSE(w.ended()) << e.what;
                linesAfter.push_back(static_cast<int>(
                    SendMessage(FindItem(w.window(), kFieldList), LB_GETCOUNT, 0, 0)));
            });
        }
        // A new name typed and OK clicked: the field is made with the rest.
        m.whenWaiting([](testkit::Modal& w) { ReplaceText(w.window(), kPageText, "City"); });
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kOk); });
    });
    Choose({"&File", "&New...\tCtrl+N"});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>(std::size(ends), duplicate));
    EXPECT_EQ(linesAfter, std::vector<int>(std::size(ends), 1)) << "one field, Name, each time";
    ASSERT_NE(Database(), nullptr) << "the database was made";
    cDbDatabase* db = Database()->GetSession()->GetDatabase();
    ASSERT_EQ(db->GetFieldCount(), 2);
    EXPECT_EQ(db->GetFieldLabelString(db->GetFieldIdByIndex(0)).Str(), "Name");
    EXPECT_EQ(db->GetFieldLabelString(db->GetFieldIdByIndex(1)).Str(), "City");
}

// The labels of Define Fields take the keyboard to their controls: Alt+F
// to the list of the fields, Alt+N back to the name box.
TEST_F(DialogLoops, DefineFieldsLabelsTakeAltAndTheirLetterToTheirControls) {
    Start(false);
    const std::string file = mDir.file("Keys.zdb");
    std::vector<HWND> focused;
    HWND list = nullptr, name = nullptr;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::FileDialog) {
            m.setItemText(edt1, file);
            m.press(IDOK);
            return;
        }
        ASSERT_EQ(m.caption(), "Define Fields");
        list = FindItem(m.window(), kFieldList);
        name = FindItem(m.window(), kPageText);
        m.whenWaiting([](testkit::Modal&) { testkit::PressKey(GetFocus(), 'F', testkit::kAlt); });
        m.whenWaiting([&](testkit::Modal&) {
            focused.push_back(GetFocus());
            testkit::PressKey(GetFocus(), 'N', testkit::kAlt);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            focused.push_back(GetFocus());
            TypeInto(w.window(), kPageText, "Name");
            testkit::PressKey(FindItem(w.window(), kPageText), VK_RETURN);
        });
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kOk); });
    });
    Choose({"&File", "&New...\tCtrl+N"});
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(focused, (std::vector<HWND>{list, name}));
    ASSERT_NE(Database(), nullptr);
    EXPECT_EQ(Database()->GetSession()->GetDatabase()->GetFieldCount(), 1);
}

} // namespace
