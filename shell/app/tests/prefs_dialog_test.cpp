// The preferences dialog without a database, opened by its command as the
// user opens it and driven headless: its pages keep what was typed, OK
// stores and applies everything at once, Cancel changes nothing, and a file
// that cannot be written keeps the dialog open and the preferences as they
// were.
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "foundation/units/length_units.h"
#include "shell/app/app_prefs_page.h"
#include "shell/app/main_frame.h"
#include "shell/app/prefs_dialog.h"
#include "shell/app/startup_prefs_page.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/shell_ids.h"

#include "controls/lists/owner_draw_bitmap_list_box.h"
#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/permissions_hold.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Reads the bytes as they are, so that two states of a file can be compared exactly. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The preferences dialog whose window the modal loop runs.
cPrefsDlg& DialogOf(testkit::Modal& modal) {
    cVisual* window = cVisual::FromHandle(modal.window());
    // The way leads from the system's window handle to the visual and from there to the dialog
    // that directs it. Another dialog's window gives null in the cast and ends in the exception
    // below.
    auto* dialog = window ? dynamic_cast<cPrefsDlg*>(window->GetDirector()) : nullptr;
    if (!dialog)
        throw std::runtime_error("the modal loop is not the preferences dialog's");
    return *dialog;
}

// Control `id` of the page shown now.
template <class Control> Control& PageItem(cPrefsDlg& dialog, WORD id) {
    // Looks only on the page shown now, so ChoosePage has to come first for a control of another
    // page. The tests ask again after a change of page instead of keeping a reference. A missing
    // page, pane or control and a control of another class all end in the same exception.
    cPrefsPage* page = dialog.GetCurrentPage();
    auto* control =
        page && page->GetPane() ? dynamic_cast<Control*>(page->GetPane()->GetItem(id)) : nullptr;
    if (!control)
        throw std::runtime_error("no control " + std::to_string(id) + " on the page shown");
    return *control;
}

// A click near the left end of the control, halfway down (on the box of a
// check box or the circle of a radio button), as the user clicks it.
void ClickOn(const cVisual& control) {
    // A control with bounds 0, 0, 100, 14 is clicked at 5, 7. The five pixels bring the click from
    // the edge onto the box or circle.
    const cRect r = control.GetBounds();
    testkit::Click(control.GetHandle(), r.left + 5, (r.top + r.bottom) / 2);
}

// A click on tile `index` of the page list (0 start-up, 1 application,
// 2 database).
void ChoosePage(cPrefsDlg& dialog, int index) {
    // Clicks the middle of the tile with the mouse, so the page changes by the list's own
    // notification, as it does for the user.
    cOwnerDrawBitmapListBox& list = *dialog.GetPageList();
    const cRect r = list.GetItemRect(index);
    testkit::Click(list.GetHandle(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Types `text` into an edit of the page, over what it held.
void Retype(cPrefsDlg& dialog, WORD id, const std::string& text) {
    // The edit is emptied first, or the new text would be typed into the old. The letters then
    // arrive as keys, so the edit tells its changes as it would for a user.
    auto& edit = PageItem<cEditText>(dialog, id);
    edit.SetText(cString());
    SetFocus(edit.GetHandle());
    testkit::TypeText(edit.GetHandle(), text);
}

// An application with preferences of known values for each test. The tests change them through the
// dialog and compare the preferences held in memory, the file and the running program, which can
// differ from one another.
class PrefsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
        mApp->InitInstance();
        ASSERT_NE(mApp->GetPreferences(), nullptr);
        // Kept as text because the tests read, remove and lock the file by its path, beside the
        // application's own access to it.
        mIniPath = mApp->GetIniFile()->GetFullPath().Str();
        // A known start: inches, the status bar shown, no DOS keys.
        Prefs().mUnits = 0;
        Prefs().mShowStatusBar = 1;
        Prefs().mDosAccelerators = 0;
        Prefs().SetNetworkID(cString("NET1"));
        Prefs().SetDefaultPassword(cString());
        // The values go into the file and then into the running program, so that memory, file and
        // windows agree when a test begins. Checks such as "changes nothing" depend on it.
        Prefs().Write();
        mApp->ApplyPreferences();
        testkit::Pump();
    }
    void TearDown() override {
        // The application uses the resource module by plain pointer and has to go before it.
        mApp.reset();
        mResources.reset();
    }

    cPreferences& Prefs() { return *mApp->GetPreferences(); }
    std::string Ini() { return ReadFile(mIniPath); }
    // Reads by way of the application's own file object and answers the raw text, so numbers are
    // compared as strings such as "0".
    std::string IniValue(const char* key) {
        cString value;
        mApp->GetIniFile()->GetString(cString(kIniSection), cString(key), value);
        return value.Str();
    }
    // Edit > Preferences, with `handler` as the user; answers how many modal
    // loops ran.
    int RunPreferences(const std::function<void(cPrefsDlg&, testkit::Modal&)>& handler) {
        // The driver must exist before the command is given, since DoCommand returns only after
        // the dialog has ended. The handler therefore runs inside that call, and whatever a test
        // checks after RunPreferences sees the finished result.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::ClassDialog)
                handler(DialogOf(modal), modal);
            else if (modal.kind() == testkit::Modal::Kind::MessageBox)
                modal.press(IDOK); // a password that no store could keep is told
        });
        mApp->DoCommand(kCmdPreferences, 0, 0, 0);
        // A modal loop of some other kind gets no answer from the lambda above and is reported
        // here.
        EXPECT_EQ(driver.unanswered(), 0);
        // Message boxes count as well as the dialog, so the number can be more than one.
        return driver.count();
    }

    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
    std::string mIniPath;
};

} // namespace

TEST_F(PrefsDialog, SwitchingPagesKeepsWhatWasTyped) {
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        // A failed assertion leaves the handler, not the test around it. The page numbers used
        // below need all three pages.
        ASSERT_EQ(dialog.GetPages().size(), 3u);
        EXPECT_EQ(dialog.GetCurrentPage(), dialog.GetPages()[0].get()) << "start-up page first";
        Retype(dialog, kIdNetworkIdEdit, "NET7");
        // The fixture has the status bar shown, so the box starts checked and one click clears it.
        ClickOn(PageItem<cCheckBox>(dialog, kIdStatusBarCheck));
        ChoosePage(dialog, 1);
        EXPECT_EQ(dialog.GetCurrentPage(), dialog.GetPages()[1].get());
        ClickOn(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres));
        ChoosePage(dialog, 0);
        // The control is looked up anew after the page has been left and shown again, so this is
        // the value the dialog kept in between.
        EXPECT_EQ(PageItem<cEditText>(dialog, kIdNetworkIdEdit).GetText().Str(), "NET7");
        EXPECT_FALSE(PageItem<cCheckBox>(dialog, kIdStatusBarCheck).IsChecked());
        ChoosePage(dialog, 1);
        EXPECT_TRUE(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres).IsChecked());
        EXPECT_FALSE(PageItem<cRadioButton>(dialog, kIdUnitsInches).IsChecked());
        // Choosing the page shown again keeps what it holds.
        ChoosePage(dialog, 1);
        EXPECT_TRUE(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres).IsChecked());
        // Left by Cancel, as the test is about what the pages hold while the dialog is open and
        // not about storing it.
        modal.press(kCommandCancel);
    });
}

TEST_F(PrefsDialog, OkWritesTheFileAndAppliesEveryChoiceAtOnce) {
    // The starting values have to differ from those chosen below, or the checks after OK would
    // pass without any change.
    ASSERT_TRUE(mApp->GetStatusBar()->IsVisible());
    ASSERT_EQ(GetLengthUnit(), 0);
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        // Two pages are changed before OK, and the first of them is not the one shown when OK is
        // pressed. Its choice has to be stored all the same.
        ClickOn(PageItem<cCheckBox>(dialog, kIdStatusBarCheck));
        ChoosePage(dialog, 1);
        ClickOn(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres));
        ClickOn(PageItem<cCheckBox>(dialog, kIdDosAcceleratorsCheck));
        modal.press(kCommandOK);
    });
    // The box was cleared, so 1 became 0. Centimetres are stored as 1 where inches were 0.
    EXPECT_EQ(IniValue("ShowStatusBar"), "0");
    EXPECT_EQ(IniValue("Units"), "1");
    EXPECT_EQ(IniValue("DOSAccelerators"), "1");
    EXPECT_EQ(Prefs().mUnits, 1);
    testkit::Pump();
    EXPECT_FALSE(mApp->GetStatusBar()->IsVisible());
    EXPECT_EQ(GetLengthUnit(), 1);
    // The DOS keys take effect in the main frame, which has to follow the preference without a
    // restart.
    EXPECT_EQ(mApp->GetMainFrame()->GetAcceleratorSwitch(), 1);
}

// File > Preferences as the user works it: OK or Cancel clicked while the
// dialog waits for input. The dialog ends in the pass of its loop that takes
// the click, and what OK confirmed is applied before anything else happens.
TEST_F(PrefsDialog, AClickOnOkOrCancelEndsTheDialogAndOkAppliesAtOnce) {
    const HWND frame = mApp->GetMainFrame()->GetHandle();
    struct Case {
        const char* what;
        WORD button;
        // Whether the status bar is to be visible once the dialog has ended.
        bool barShown;
    };
    // Cancel goes first, while the bar is still shown from the fixture. After the OK case it is
    // hidden, and the click on the box would then mean the opposite.
    const Case cases[] = {{"Cancel", kCommandCancel, true}, {"OK", kCommandOK, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with the wrong answer, so the check can pass only with a value read after the
        // click.
        bool barShownAfterClick = !c.barShown;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            ClickOn(PageItem<cCheckBox>(DialogOf(modal), kIdStatusBarCheck));
            // The click is held back until the loop waits for input. Sent from the handler at
            // once, it would not show that a waiting dialog wakes and ends.
            modal.whenWaiting([&](testkit::Modal& m) { testkit::ClickItem(m.window(), c.button); });
        });
        ASSERT_TRUE(testkit::OpenMenu(frame, "&File"));
        ASSERT_TRUE(testkit::ClickMenuItem("P&references..."));
        // The menu click returns when the dialog is over. The bar is read straight away, with no
        // pump between, so a change that was only queued would be noticed.
        barShownAfterClick = mApp->GetStatusBar()->IsVisible();
        EXPECT_EQ(driver.count(), 1);
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_EQ(driver.waitsAfterEnd(), 0) << "the dialog stayed after the click";
        EXPECT_EQ(barShownAfterClick, c.barShown);
        // The file has to agree with the window: Cancel leaves "1" and OK writes "0".
        EXPECT_EQ(IniValue("ShowStatusBar"), c.barShown ? "1" : "0");
    }
}

TEST_F(PrefsDialog, OkUntouchedWritesTheOldValuesAndCancelChangesNothing) {
    // A file that lost its keys gets them all back, with the values the
    // program holds.
    const std::string before = Ini();
    // Without the file OK has to write every key from memory. The text is then compared as a
    // whole, so a lost key, another order or another form of a value would fail.
    std::filesystem::remove(mIniPath);
    RunPreferences([&](cPrefsDlg&, testkit::Modal& modal) { modal.press(kCommandOK); });
    EXPECT_EQ(Ini(), before);

    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        // Changes on two pages, so that Cancel has to drop the one on the page that is no longer
        // shown as well as the one that is.
        Retype(dialog, kIdNetworkIdEdit, "OTHER");
        ChoosePage(dialog, 1);
        ClickOn(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres));
        modal.press(kCommandCancel);
    });
    EXPECT_EQ(Ini(), before);
    // The file alone would not be enough: values taken over in memory would reach it at the next
    // write. So the preferences and the unit in use are checked too.
    cString network;
    Prefs().GetNetworkID(network);
    EXPECT_EQ(network.Str(), "NET1");
    EXPECT_EQ(Prefs().mUnits, 0);
    EXPECT_EQ(GetLengthUnit(), 0);
}

TEST_F(PrefsDialog, IsCentredOnTheMainWindowAndShowsItsThreePages) {
    RECT main{};
    GetWindowRect(mApp->GetMainFrame()->GetHandle(), &main);
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        RECT r{};
        GetWindowRect(modal.window(), &r);
        const LONG w = r.right - r.left;
        const LONG h = r.bottom - r.top;
        // With a main window from 100 to 900 and a dialog 400 wide, the left edge is 100 + (800 -
        // 400) / 2 = 300. The halving drops an odd pixel, so the dialog has to divide in the same
        // way to match exactly.
        EXPECT_EQ(r.left, main.left + (main.right - main.left - w) / 2);
        EXPECT_EQ(r.top, main.top + (main.bottom - main.top - h) / 2);
        const char* names[] = {"prefs_startup_page", "prefs_application_page",
                               "prefs_database_page"};
        for (int n = 0; n < 3; ++n) {
            ChoosePage(dialog, n);
            // The page just chosen has to be painted before its window is saved, or the picture
            // could show the one before.
            testkit::Pump();
            EXPECT_FALSE(testkit::SaveWindowPng(modal.window(), names[n]).empty());
        }
        modal.press(kCommandCancel);
    });
}

// The start-up and application pages' values in and out: what a page shows
// for the preferences it was given, and what OK stores after the user's
// changes.
TEST_F(PrefsDialog, PagesShowAndStoreTheirValues) {
    // 208 characters with blanks in them, so a short buffer or a cut at a blank would show. The
    // page shows 209, with the / at the end.
    const std::string longPath =
        "/home/u/" + std::string(60, 'a') + " folder with blanks/" + std::string(120, 'b');
    struct Case {
        const char* what;
        std::string path;       // DefaultPath before
        std::string shown;      // as the start-up page shows it
        // Null leaves the edit untouched, so that case shows whether a value survives being shown
        // and stored without a change.
        const char* typed;      // typed over it, or null
        std::string storedPath; // the preference after OK
        SHORT units;            // Units before
        WORD checked;           // the unit button checked (0: neither)
        WORD click;             // the unit button chosen (0: none)
        SHORT storedUnits;
    };
    // The second case, traced: of "/home/u/other//" one / is taken off, the path is built from
    // "/home/u/other/", and the folder is stored without its last /. The root is the exception,
    // since there the / is the whole path.
    const Case cases[] = {
        {"a folder gets one / to show and loses it", "/home/u/data", "/home/u/data/", nullptr,
         "/home/u/data", 1, kIdUnitsCentimetres, 0, 1},
        {"two trailing / typed lose one before the path is built", "/home/u/data", "/home/u/data/",
         "/home/u/other//", "/home/u/other", 0, kIdUnitsInches, 0, 0},
        {"the root keeps its /", "/", "/", nullptr, "/", 0, kIdUnitsInches, 0, 0},
        {"a whole long path is kept", longPath, longPath + "/", nullptr, longPath, 1,
         kIdUnitsCentimetres, kIdUnitsInches, 0},
        {"Units 2 selects neither and stays 2", "/home/u/data", "/home/u/data/", nullptr,
         "/home/u/data", 2, 0, 0, 2},
        {"Units 2 then a button", "/home/u/data", "/home/u/data/", nullptr, "/home/u/data", 2, 0,
         kIdUnitsCentimetres, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in memory and not written, so the page can have these values only from the
        // preferences and not from the file.
        Prefs().SetDefaultPath(cFilePath(cString(c.path)));
        Prefs().mUnits = c.units;
        RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
            EXPECT_EQ(PageItem<cEditText>(dialog, kIdDefaultPathEdit).GetText().Str(), c.shown);
            if (c.typed)
                Retype(dialog, kIdDefaultPathEdit, c.typed);
            ChoosePage(dialog, 1);
            // With Units 2 both comparisons expect false, as checked is 0 and equals neither
            // button's id. The page must not fall back to one of the two.
            EXPECT_EQ(PageItem<cRadioButton>(dialog, kIdUnitsInches).IsChecked(),
                      c.checked == kIdUnitsInches);
            EXPECT_EQ(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres).IsChecked(),
                      c.checked == kIdUnitsCentimetres);
            if (c.click)
                ClickOn(PageItem<cRadioButton>(dialog, c.click));
            // With neither button chosen, OK has to leave the stored number alone: 2 stays 2 and
            // does not turn into 0 or 1.
            modal.press(kCommandOK);
        });
        cFilePath stored;
        Prefs().GetDefaultPath(stored);
        EXPECT_EQ(stored.GetFullPath().Str(), c.storedPath);
        EXPECT_EQ(Prefs().mUnits, c.storedUnits);
        EXPECT_EQ(IniValue("Units"), std::to_string(c.storedUnits));
    }
}

TEST_F(PrefsDialog, TheFontChangesNothingUntilOk) {
    cFontSpec before;
    Prefs().GetDefaultFont(before);
    // Cancel comes first, so that the font from before still holds when the OK pass compares with
    // it.
    for (const WORD end : {kCommandCancel, kCommandOK}) {
        SCOPED_TRACE(end == kCommandOK ? "OK" : "Cancel");
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // The same handler serves both loops. The font dialog opens inside the click on the
            // button further down, so this branch runs while the lower part of the handler is
            // still waiting there.
            if (modal.kind() == testkit::Modal::Kind::FontDialog) {
                // In the system's font dialog cmb1 is the list of faces and cmb3 the one of sizes.
                modal.setItemText(cmb1, "DejaVu Serif");
                modal.setItemText(cmb3, "14");
                modal.press(IDOK);
                return;
            }
            cPrefsDlg& dialog = DialogOf(modal);
            ChoosePage(dialog, 1);
            ClickOn(PageItem<cPushButton>(dialog, kIdDefaultFontButton));
            // The cast to a reference throws if another page is shown, so no null check is needed.
            auto& page = dynamic_cast<cAppPrefsPage&>(*dialog.GetCurrentPage());
            // The click returns after the font dialog is closed, so the page already has the new
            // font, while the preferences must still have the old one.
            EXPECT_EQ(page.GetFont().face.Str(), "DejaVu Serif");
            EXPECT_EQ(page.GetFont().points, 14);
            cFontSpec meanwhile;
            Prefs().GetDefaultFont(meanwhile);
            EXPECT_EQ(meanwhile, before);
            modal.press(end);
        });
        mApp->DoCommand(kCmdPreferences, 0, 0, 0);
        // The preferences dialog and the font dialog within it. A message box would make it three.
        EXPECT_EQ(driver.count(), 2);
    }
    // Read after the OK pass, so a font that was stored by Cancel alone would have been found by
    // the comparison with before in that pass.
    cFontSpec after;
    Prefs().GetDefaultFont(after);
    EXPECT_EQ(after.face.Str(), "DejaVu Serif");
    EXPECT_EQ(after.points, 14);
    EXPECT_NE(IniValue("DefaultFont").find("DejaVu Serif,14"), std::string::npos);
}

TEST_F(PrefsDialog, WithoutADatabaseTheFormListIsDisabledAndTheLoginIsStored) {
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        ChoosePage(dialog, 2);
        auto& forms = PageItem<cListBox>(dialog, kIdFormList);
        // Asked of the system's window, as the user meets it, and not of the control's own record.
        EXPECT_FALSE(IsWindowEnabled(forms.GetHandle()));
        EXPECT_EQ(forms.GetCount(), 0);
        Retype(dialog, kIdUserIdEdit, "CLERK");
        Retype(dialog, kIdPasswordEdit, "s3cret");
        EXPECT_TRUE(
            GetWindowLong(PageItem<cEditText>(dialog, kIdPasswordEdit).GetHandle(), GWL_STYLE) &
            ES_PASSWORD);
        // OK may bring up a message box about the password, which RunPreferences answers. For that
        // reason the number of loops is not checked here.
        modal.press(kCommandOK);
    });
    cString user;
    Prefs().GetDefaultUserID(user);
    EXPECT_EQ(user.Str(), "CLERK");
    EXPECT_EQ(IniValue("DefaultUserID"), "CLERK");
    // The password never reaches the file, in any form.
    EXPECT_EQ(Ini().find("s3cret"), std::string::npos);
    EXPECT_EQ(Ini().find("DefaultPassword"), std::string::npos);
}

TEST_F(PrefsDialog, AFileThatCannotBeWrittenKeepsTheDialogOpenAndCancelLeavesAll) {
    const std::string before = Ini();
    const std::filesystem::path directory = std::filesystem::path(mIniPath).parent_path();
    // Without the right to write, no file can be made or replaced in the directory. The .ini
    // file's own mode is left as it is.
    ASSERT_EQ(chmod(directory.c_str(), 0555), 0);
    int boxes = 0;
    {
        testkit::PermissionsHold hold;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                // The box opens while the handler below is inside its press of OK, so by the next
                // line there the count is already 1.
                ++boxes;
                modal.press(IDOK);
                return;
            }
            cPrefsDlg& dialog = DialogOf(modal);
            Retype(dialog, kIdNetworkIdEdit, "NET9");
            ChoosePage(dialog, 1);
            ClickOn(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres));
            // The press returns with the dialog still running. The handler can go on to look at
            // the page and then has to end the dialog itself with Cancel.
            modal.press(kCommandOK);
            EXPECT_EQ(boxes, 1) << "the failure is told";
            EXPECT_FALSE(modal.ended()) << "the dialog stays open";
            // The page shown is shown again with what was typed.
            EXPECT_EQ(dialog.GetCurrentPage(), dialog.GetPages()[1].get());
            EXPECT_TRUE(PageItem<cRadioButton>(dialog, kIdUnitsCentimetres).IsChecked());
            // The values typed were not taken over before the write failed, or they were put back.
            // Either way the program must not run with preferences that the file does not have.
            EXPECT_EQ(Prefs().mUnits, 0) << "the preferences are as they were";
            modal.press(kCommandCancel);
        });
        mApp->DoCommand(kCmdPreferences, 0, 0, 0);
    }
    // Given back before the checks, so that the directory can be written again whatever they find.
    chmod(directory.c_str(), 0755);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Ini(), before);
    cString network;
    Prefs().GetNetworkID(network);
    EXPECT_EQ(network.Str(), "NET1");
    EXPECT_EQ(Prefs().mUnits, 0);
    EXPECT_EQ(GetLengthUnit(), 0);
    EXPECT_TRUE(mApp->GetStatusBar()->IsVisible());
}

TEST_F(PrefsDialog, TabAndMnemonicsReachThePagesControls) {
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        const HWND window = modal.window();
        // Tab from the page list walks through the page's controls in their
        // order, then the dialog's buttons, and comes round; Shift+Tab goes back.
        SetFocus(dialog.GetPageList()->GetHandle());
        std::vector<int> order;
        // Seven steps: four controls of the start-up page, the two buttons and the list again.
        for (int i = 0; i < 7; ++i) {
            testkit::PressKey(window, VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        EXPECT_EQ(order, (std::vector<int>{kIdNetworkIdEdit, kIdDefaultPathEdit, kIdMaximizeCheck,
                                           kIdStatusBarCheck, kCommandOK, kCommandCancel,
                                           kPrefsPageList}));
        // From the list, the first in the order, going back has to come round to the last, which
        // is Cancel.
        testkit::PressKey(window, VK_TAB, testkit::kShift);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCommandCancel);
        // The other border between page and dialog: the way back from the page's first control has
        // to lead out to the list.
        SetFocus(PageItem<cEditText>(dialog, kIdNetworkIdEdit).GetHandle());
        testkit::PressKey(window, VK_TAB, testkit::kShift);
        EXPECT_EQ(GetFocus(), dialog.GetPageList()->GetHandle());

        // A label's letter goes to the edit after it.
        testkit::PressKey(window, 'F', testkit::kAlt);
        EXPECT_EQ(GetFocus(), PageItem<cEditText>(dialog, kIdDefaultPathEdit).GetHandle());
        testkit::PressKey(window, 'N', testkit::kAlt);
        EXPECT_EQ(GetFocus(), PageItem<cEditText>(dialog, kIdNetworkIdEdit).GetHandle());
        // The database page's labels lead to their edits too.
        ChoosePage(dialog, 2);
        testkit::PressKey(window, 'P', testkit::kAlt);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 110);
        modal.press(kCommandCancel);
    });
}

// With both looks of the controls: the library's (1) and the program's own,
// drawn buttons that take the keys in their own window procedures (0).
TEST_F(PrefsDialog, SpaceAndMnemonicsToggleCheckBoxesAndChooseRadioButtons) {
    for (WORD look : {WORD{1}, WORD{0}}) {
        SCOPED_TRACE(look ? "the library's look" : "the own look");
        // The OK at the end of each pass stores 1 here. Without this line Alt+D in the second pass
        // would switch it off again and the last check would fail.
        Prefs().mDosAccelerators = 0;
        // Set before the dialog is opened, so that its controls are built with this look.
        cControlBuildFlag::Set(look);
        RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
            const HWND window = modal.window();
            auto& statusBar = PageItem<cCheckBox>(dialog, kIdStatusBarCheck);
            auto& maximize = PageItem<cCheckBox>(dialog, kIdMaximizeCheck);
            ASSERT_TRUE(statusBar.IsChecked());
            // The fixture does not set this preference, so the state found is noted and the test
            // asks for its opposite.
            const bool maximized = maximize.IsChecked();
            // Neither box sits at its page's origin.
            ASSERT_NE(statusBar.GetFrame().left + statusBar.GetFrame().top, 0);

            // The box goes from checked to cleared and with Space back to checked, which is why
            // mShowStatusBar is still 1 after OK.
            testkit::PressKey(window, 'S', testkit::kAlt);
            EXPECT_FALSE(statusBar.IsChecked()) << "Alt+S toggles the status bar box";
            EXPECT_EQ(GetFocus(), statusBar.GetHandle());
            testkit::PressKey(window, VK_SPACE);
            EXPECT_TRUE(statusBar.IsChecked()) << "Space on the focused box toggles it back";
            SetFocus(maximize.GetHandle());
            testkit::PressKey(window, VK_SPACE);
            EXPECT_NE(maximize.IsChecked(), maximized);

            ChoosePage(dialog, 1);
            // The letter, the button it has to check and the one that must be cleared by it.
            struct Press {
                const char* what;
                char letter;
                WORD chosen, other;
            };
            // The first two undo each other: centimetres and then inches, so Units is 0 again at
            // the end. Inches are seen being chosen and not merely found at the start.
            const Press presses[] = {
                {"Alt+C chooses centimetres", 'C', kIdUnitsCentimetres, kIdUnitsInches},
                {"Alt+I chooses inches again", 'I', kIdUnitsInches, kIdUnitsCentimetres},
                {"Alt+F chooses field order", 'F', kIdSortOrder1, kIdSortOrder0},
                {"Alt+R chooses the assistant with scripts", 'R', kIdAssistant1, kIdAssistant0},
            };
            for (const Press& p : presses) {
                SCOPED_TRACE(p.what);
                testkit::PressKey(window, p.letter, testkit::kAlt);
                EXPECT_TRUE(PageItem<cRadioButton>(dialog, p.chosen).IsChecked());
                EXPECT_FALSE(PageItem<cRadioButton>(dialog, p.other).IsChecked());
                // The letter has to move the focus as well as the choice, or the next key would go
                // to the button chosen before.
                EXPECT_EQ(GetFocus(), PageItem<cRadioButton>(dialog, p.chosen).GetHandle());
            }
            auto& dosKeys = PageItem<cCheckBox>(dialog, kIdDosAcceleratorsCheck);
            testkit::PressKey(window, 'D', testkit::kAlt);
            EXPECT_TRUE(dosKeys.IsChecked());
            modal.press(kCommandOK);
        });
        // This fixture's TearDown does not touch the flag, so it is set back here for the tests
        // that follow.
        cControlBuildFlag::Set(1);
        // The stored values confirm what the boxes showed: inches after the two changes, the
        // status bar toggled twice and the DOS keys once.
        EXPECT_EQ(Prefs().mUnits, 0);
        EXPECT_EQ(Prefs().mShowStatusBar, 1);
        EXPECT_EQ(Prefs().mDosAccelerators, 1);
    }
}
