// The application object on the real resource library: start-up, the main
// window with its status bar, closing, and the preferences it keeps.
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include "controls/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
    }
    void TearDown() override {
        mApp.reset();
        mResources.reset();
    }

    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
};

} // namespace

TEST_F(AppTest, MainWindowShowsTheProgramTitleInTheStatusBar) {
    mApp->InitInstance();
    ASSERT_NE(mApp->GetMainFrame(), nullptr);
    ASSERT_NE(mApp->GetStatusBar(), nullptr);
    EXPECT_EQ(std::string(mApp->GetStatusBar()->GetMessage().Buffer()), "Zevra for Windows");
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(mApp->GetMainFrame()->GetHandle(), "main_window").empty());
    EXPECT_FALSE(testkit::SaveWindowPng(mApp->GetStatusBar()->GetHandle(), "status_bar").empty());
}

#include "controls/controls_ids.h"
#include "controls/lists/owner_draw_object.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

TEST_F(AppTest, TheToolBarsListsStartAndEndWithNothingChosen) {
    mApp->InitInstance();
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    cLayoutListPane* forms = tools->GetToolPane(kFormListPane);
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->GetCurrentIndex(), -1);
    // The report list is not on this tool bar: it is left out without a
    // failure. The preview's list starts with nothing chosen too.
    EXPECT_EQ(tools->GetControl(kReportListPane), nullptr);
    ASSERT_NE(tools->GetToolPane(kPreviewListPane), nullptr);
    EXPECT_EQ(tools->GetToolPane(kPreviewListPane)->GetCurrentIndex(), -1);

    // A list's value counts its rows from 1; 0 chooses none.
    cOwnerDrawStrObject first(cString("First"), cOwnerDrawStrObject::kOwnCopy);
    cOwnerDrawStrObject second(cString("Second"), cOwnerDrawStrObject::kOwnCopy);
    forms->AddItem(&first);
    forms->AddItem(&second);
    tools->SetControlValue(kFormListPane, 2);
    EXPECT_EQ(forms->GetCurrentIndex(), 1);
    tools->SetControlValue(kFormListPane, 0);
    EXPECT_EQ(forms->GetCurrentIndex(), -1);

    // Back to no database: the default tool bar hides the form list, whose
    // row then stays as it was; a list still shown would lose it.
    tools->BuildToolPalette(700);
    ASSERT_TRUE(forms->IsShown());
    tools->SetControlValue(kFormListPane, 1);
    mApp->ResetToNoDatabase(0);
    EXPECT_FALSE(forms->IsShown());
    EXPECT_EQ(forms->GetCurrentIndex(), 0);
    forms->Clear();
}

// ---- base dialog ----------------------------------------------------------

#include "foundation/core/base_dialog.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/visual/pane.h"

#include <cstring>
#include <strings.h>
#include <typeinfo>

namespace {

// The real progress dialog of the resource library: 190 x 64 dialog units,
// a thermometer (100) and a Cancel button (3).
constexpr WORD kProgressTemplate = 31652;

class RefusingDialog : public cBaseDialog {
public:
    using cBaseDialog::cBaseDialog;
    WORD Validate() override { return mAccept; }
    WORD mAccept = 0;
};

} // namespace

TEST_F(AppTest, BaseDialogFromATemplateIsPlacedAndAnswersCancel) {
    cBaseDialog dialog(mApp.get(), 1);
    dialog.SetTemplate(&dialog, kProgressTemplate);
    ASSERT_NE(dialog.GetItem(3), nullptr);
    RECT seen{};
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        GetWindowRect(modal.window(), &seen);
        modal.press(3);
    });
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_EQ(driver.count(), 1);
    const LONG w = seen.right - seen.left;
    const LONG h = seen.bottom - seen.top;
    EXPECT_EQ(seen.left, GetSystemMetrics(SM_CXSCREEN) / 2 - w / 2);
    EXPECT_EQ(seen.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 3);
}

// A message box of the program stands centred on the main window, and
// Escape, given as the user gives it while the box waits, answers its only
// button.
TEST_F(AppTest, AMessageBoxStandsOnTheMainWindowAndEscapeAnswersItsOnlyButton) {
    mApp->InitInstance();
    const HWND frame = mApp->GetMainFrame()->GetHandle();
    MoveWindow(frame, 30, 20, 700, 520, TRUE);
    testkit::Pump();
    RECT main{};
    GetWindowRect(frame, &main);
    RECT shown{};
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        EXPECT_EQ(modal.kind(), testkit::Modal::Kind::MessageBox);
        shown = modal.frame();
        modal.whenWaiting([](testkit::Modal&) { testkit::PressKey(nullptr, VK_ESCAPE); });
    });
    cInfoMessage box(mApp.get(), cString("The form is stored."), cString("Zevra"), MB_OK);
    EXPECT_EQ(box.Execute(), IDOK);
    EXPECT_EQ(driver.unanswered(), 0) << "Escape did not end the box";
    EXPECT_EQ(driver.waitsAfterEnd(), 0);
    EXPECT_NEAR((shown.left + shown.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, (main.top + main.bottom) / 2, 1);
    EXPECT_GE(shown.left, main.left);
    EXPECT_GE(shown.top, main.top);
    EXPECT_LE(shown.right, main.right);
    EXPECT_LE(shown.bottom, main.bottom);
}

TEST_F(AppTest, BaseDialogEscapeGivesCancel) {
    cBaseDialog dialog(mApp.get(), 1);
    dialog.SetTemplate(&dialog, kProgressTemplate);
    testkit::ModalDriver driver(
        [&](testkit::Modal& modal) { testkit::PressKey(modal.window(), VK_ESCAPE); });
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_EQ(dialog.GetResult(), 3);
}

TEST_F(AppTest, BaseDialogOkWaitsForValidate) {
    RefusingDialog dialog(mApp.get(), 0);
    dialog.SetTemplate(&dialog, kProgressTemplate);
    dialog.SetResult(77);
    testkit::ModalDriver driver([&](testkit::Modal&) {
        // Refused: the dialog stays open and its result is unchanged.
        EXPECT_EQ(dialog.DoCommand(2, 0, 0, 0), 1);
        EXPECT_EQ(dialog.GetResult(), 77);
        dialog.mAccept = 1;
        dialog.DispatchCommand(2);
    });
    EXPECT_EQ(dialog.Execute(), 2);
}

TEST_F(AppTest, BaseDialogReadsAndSetsNumbers) {
    cBaseDialog dialog(mApp.get(), 0);
    dialog.SetTemplate(&dialog, kProgressTemplate);
    dialog.SetItemInt(3, -5);
    cString text;
    dialog.GetItemText(3, text);
    EXPECT_EQ(std::string(text.Buffer()), "-5");
    dialog.SetItemText(3, cString("42"));
    EXPECT_EQ(dialog.GetItemInt(3), 42);
}

// ---- control factory -------------------------------------------------------

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "shell/app/control_factory.h"

namespace {

// What each class name of the dialog templates is, as the program's list of
// them gives it: until the program's own control classes arrive each is
// built as the standard control of that kind (a pane where none fits).
enum class Standard {
    Push,
    Group,
    Check,
    Radio,
    Static,
    Edit,
    MultiEdit,
    ReadOnlyEdit,
    List,
    Combo,
    Pane
};
struct ProgramClass {
    const char* name;
    Standard kind;
};
constexpr ProgramClass kProgramClasses[] = {
    {"cVantorDialogPane", Standard::Pane},                 // dialog pane
    {"cVantorPushButton", Standard::Push},                 // push button
    {"cVantorGroupBox", Standard::Group},                  // group box
    {"cVantorShadeBox", Standard::Pane},                   // shaded box
    {"cVantorCheckBox", Standard::Check},                  // check box
    {"cVantorRadioButton", Standard::Radio},               // radio button
    {"cVantorDrawText", Standard::Static},                 // static text
    {"cVantorEditText", Standard::Edit},                   // single-line edit
    {"cVantorListBox", Standard::List},                    // list box
    {"cVantorComboBox", Standard::Combo},                  // combo box
    {"cVantorKeyText", Standard::Edit},                    // edit showing a key combination
    {"cVantorMaskText", Standard::Edit},                   // masked text
    {"cBaseOwnerDrawListBox", Standard::List},             // owner-drawn list box
    {"cOwnerDrawBitmapListBox", Standard::List},           // bitmap-and-string list box
    {"cOwnerDrawStrListBox", Standard::List},              // string list box
    {"cThermometer", Standard::Pane},                      // progress bar
    {"cBarberPole", Standard::Pane},                       // moving-stripes bar
    {"cOwnerDrawSortListBox", Standard::List},             // list of sort entries
    {"cSpecListPane", Standard::List},                     // the tool bar's stored searches
    {"cOwnerDrawIAListBox", Standard::List},               // the query assistant's choices
    {"cVantorIAMultiEditText", Standard::MultiEdit},       // the query assistant's multi-line edit
    {"cLabelPreviewArea", Standard::Pane},                 // label-sheet preview
    {"cOptionsLabelPreviewArea", Standard::Pane},          // preview of the label options
    {"cDerivedSpinEditControl", Standard::Edit},           // spin edit of the derived columns
    {"cFFShortSpinEditControl", Standard::Edit},           // integer spin edit of free-form reports
    {"cPictureFormatPane", Standard::Pane},                // picture sample pane
    {"cShortSpinEditControl", Standard::Edit},             // integer spin edit
    {"cDoubleSpinEditControl", Standard::Edit},            // decimal spin edit
    {"cLengthSpinEditControl", Standard::Edit},            // length spin edit
    {"cZevraLBItemHelper", Standard::Pane},                // list-box item helper
    {"cReadOnlyMultiEditControl", Standard::ReadOnlyEdit}, // read-only multi-line edit
    {"cToolBar", Standard::Pane},                          // tool bar
    {"cLayoutListPane", Standard::List},                   // the tool bar's form list
    {"cModalButtonGroup", Standard::Pane},                 // group keeping one modal button down
    {"cVantorModalButton", Standard::Push},                // button that stays down as a mode
    {"cToggleButton", Standard::Check},                    // two-state button
    {"cToolPane", Standard::Pane},                         // pane of drawing attributes and tools
    {"cToolSelector", Standard::Pane},                     // selector of drawing tools
    {"cPopUpSelector", Standard::Push},                    // button that opens a pop-up palette
    {"cPatternPopUpSelector", Standard::Push},             // pop-up selector of fill patterns
    {"cColorPopUpSelector", Standard::Push},               // pop-up selector of colours
    {"cPenDashPopUpSelector", Standard::Push},             // pop-up selector of pen dash styles
    {"cPenSizePopUpSelector", Standard::Push},             // pop-up selector of pen sizes
};

} // namespace

TEST_F(AppTest, ControlFactoryBuildsEveryClassOfTheProgramsList) {
    // The factory's table holds exactly the list's names, in its order
    // (the first match wins, so the order is the list's).
    const auto table = ProgramControlClasses();
    ASSERT_EQ(table.size(), std::size(kProgramClasses));
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].name, kProgramClasses[i].name) << i;

    cWindow parent(mApp.get(), cString("controls"));
    WORD id = 200;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ProgramClass& cls = kProgramClasses[i];
        SCOPED_TRACE(cls.name);
        cDialogItemBlock block;
        block.rect = cRect{10, 10, 110, 30};
        block.id = id++;
        block.style = WS_VISIBLE;
        block.className = cString(cls.name);
        cDialogTemplateItem item(&parent, nullptr, mResources.get(), block);
        std::unique_ptr<cVisual> control(mApp->CreateControl(item, kProviderControls));
        ASSERT_NE(control, nullptr);
        if (table[i].make) {
            // The program's own class: its C++ type is the class of the name.
            const std::string type = typeid(*control).name();
            const std::string name = std::to_string(std::strlen(cls.name)) + cls.name;
            EXPECT_EQ(type.substr(type.size() - name.size()), name);
            // Its window, if it has one, is its own: the standard kinds
            // below describe only the library's stand-ins.
            if (!control->IsStaticItem()) {
                ASSERT_NE(control->GetHandle(), nullptr);
                EXPECT_EQ(control->GetId(), block.id);
            }
            continue;
        }
        ASSERT_NE(control->GetHandle(), nullptr);
        EXPECT_EQ(control->GetId(), block.id);
        char className[64] = {};
        GetClassName(control->GetHandle(), className, sizeof className);
        const DWORD style = static_cast<DWORD>(GetWindowLong(control->GetHandle(), GWL_STYLE));
        const DWORD buttonType = style & 0x0F;
        switch (cls.kind) {
        case Standard::Push:
            EXPECT_EQ(strcasecmp(className, "BUTTON"), 0) << className;
            EXPECT_TRUE(buttonType == BS_PUSHBUTTON || buttonType == BS_DEFPUSHBUTTON);
            break;
        case Standard::Group:
            EXPECT_EQ(strcasecmp(className, "BUTTON"), 0) << className;
            EXPECT_EQ(buttonType, static_cast<DWORD>(BS_GROUPBOX));
            break;
        case Standard::Check:
            EXPECT_EQ(strcasecmp(className, "BUTTON"), 0) << className;
            EXPECT_EQ(buttonType, static_cast<DWORD>(BS_AUTOCHECKBOX));
            break;
        case Standard::Radio:
            EXPECT_EQ(strcasecmp(className, "BUTTON"), 0) << className;
            EXPECT_EQ(buttonType, static_cast<DWORD>(BS_AUTORADIOBUTTON));
            break;
        case Standard::Static:
            EXPECT_EQ(strcasecmp(className, "STATIC"), 0) << className;
            break;
        case Standard::Edit:
            EXPECT_EQ(strcasecmp(className, "EDIT"), 0) << className;
            EXPECT_EQ(style & ES_MULTILINE, 0u);
            break;
        case Standard::MultiEdit:
            EXPECT_EQ(strcasecmp(className, "EDIT"), 0) << className;
            EXPECT_NE(style & ES_MULTILINE, 0u);
            EXPECT_EQ(style & ES_READONLY, 0u);
            break;
        case Standard::ReadOnlyEdit:
            EXPECT_EQ(strcasecmp(className, "EDIT"), 0) << className;
            EXPECT_NE(style & ES_MULTILINE, 0u);
            EXPECT_NE(style & ES_READONLY, 0u);
            break;
        case Standard::List:
            EXPECT_EQ(strcasecmp(className, "LISTBOX"), 0) << className;
            break;
        case Standard::Combo:
            EXPECT_EQ(strcasecmp(className, "COMBOBOX"), 0) << className;
            break;
        case Standard::Pane:
            EXPECT_NE(dynamic_cast<cPane*>(control.get()), nullptr);
            break;
        }
    }
}

TEST_F(AppTest, ControlFactoryLeavesUnknownClassesToTheLibrary) {
    cWindow parent(mApp.get(), cString("controls"));
    cDialogItemBlock block;
    block.rect = cRect{0, 0, 50, 20};
    block.id = 300;
    block.style = WS_VISIBLE;
    block.className = cString("cNotOurControl");
    cDialogTemplateItem item(&parent, nullptr, mResources.get(), block);
    EXPECT_EQ(CreateProgramControl(item), nullptr);
    std::unique_ptr<cVisual> control(mApp->CreateControl(item, kProviderControls));
    ASSERT_NE(control, nullptr);
    EXPECT_NE(dynamic_cast<cPane*>(control.get()), nullptr);
}

TEST_F(AppTest, AltF4ClosesTheMainWindowAndWritesThePreferences) {
    mApp->InitInstance();
    ASSERT_NE(mApp->GetMainFrame(), nullptr);
    const HWND frame = mApp->GetMainFrame()->GetHandle();
    mApp->GetPreferences()->mShowStatusBar = 0;
    testkit::PressKey(frame, VK_F4, testkit::kAlt);
    testkit::Pump();
    EXPECT_FALSE(IsWindow(frame));
    // The main window's end asked the loop to end; the test takes that
    // request itself, so that it ends no loop of a later test.
    MSG quit{};
    EXPECT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // Closing asked CloseAll, which wrote the preferences.
    cString value;
    ASSERT_TRUE(mApp->GetIniFile()->GetString(cString("Zevra"), cString("ShowStatusBar"), value));
    EXPECT_EQ(std::string(value.Buffer()), "0");
}

// ---- texts, clipboard ---------------------------------------------------------

#include "shell/docs/tests/doc_model.h"

namespace {

// A view window that names a message group of its own.
class GroupedPane : public cPane {
public:
    GroupedPane(cVisual* parent, WORD group) : cPane(parent, cRect{0, 0, 10, 10}), mGroup(group) {}
    WORD GetMessageGroup() const override { return mGroup; }

private:
    WORD mGroup;
};

} // namespace

TEST_F(AppTest, LookUpTextTriesTheActiveViewsMessageGroupFirst) {
    mApp->InitInstance();
    doctest::ModelDatabase database(mApp.get());
    struct Case {
        WORD group; // of the view window; 0: none
        DWORD id;
        const char* text; // null: not found
    } cases[] = {
        {4510, 15, "Database to Check"}, // text 15 of the view's group
        {4510, 107, "zdb"},              // not in the group: string 107
        {0, 107, "zdb"},                 // no group: the string
        {0, 15, nullptr},                // no string 15
    };
    for (const Case& c : cases) {
        GroupedPane view(mApp->GetMainFrame(), c.group);
        database.AttachPane(&view);
        mApp->SetActiveDocument(&database);
        cString text;
        EXPECT_EQ(mApp->LookUpText(text, c.id), c.text ? 1 : 0) << c.group << " " << c.id;
        if (c.text) {
            EXPECT_EQ(text.Str(), c.text);
        }
        database.DetachPane(&view);
    }
    // Without an active database, the library's lookup alone.
    mApp->SetActiveDocument(nullptr);
    cString text;
    EXPECT_EQ(mApp->LookUpText(text, 15), 0);
    EXPECT_EQ(mApp->LoadGroupText(text, 15, 4510), 1);
    EXPECT_EQ(text.Str(), "Database to Check");
    EXPECT_EQ(mApp->LoadGroupText(text, 15, 1), 0) << "a group that is not there answers 0";
}

TEST_F(AppTest, TheClipboardIsMadeWithTheMainWindowWithItsFourKindsOfData) {
    EXPECT_EQ(mApp->GetClipboard(), nullptr);
    EXPECT_EQ(mApp->GetLayoutClipFormat(), 0u);
    mApp->InitInstance();
    cClipboard* clipboard = mApp->GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    const UINT format = mApp->GetLayoutClipFormat();
    EXPECT_NE(format, 0u);
    EXPECT_EQ(RegisterClipboardFormat("&Zevra Layout"), format);
    // Text, layout objects, metafile pictures and bitmaps, in that order.
    const auto& kinds = clipboard->GetDataKinds();
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0]->GetFormat(), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(kinds[1]->GetFormat(), format);
    EXPECT_EQ(kinds[2]->GetFormat(), static_cast<UINT>(CF_METAFILEPICT));
    EXPECT_EQ(kinds[3]->GetFormat(), static_cast<UINT>(CF_BITMAP));
}
