// The application object on the real resource library: start-up, the main
// window with its status bar, closing, and the preferences it keeps.
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/core/ini_file.h"
#include "shell/core/preferences.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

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

// ---- base dialog ----------------------------------------------------------

#include "shell/core/base_dialog.h"

#include "platform/ostrel/visual/pane.h"

#include <strings.h>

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

TEST(BaseDialog, CentredFramePlacesOneThirdDown) {
    struct Case {
        LONG screenW, screenH, w, h, left, top;
    };
    const Case cases[] = {
        {640, 480, 300, 200, 170, 93},
        {800, 600, 800, 600, 0, 0},
        {640, 480, 700, 600, -30, -40}, // larger than the screen: not clamped
        {641, 481, 301, 201, 170, 93},  // halves truncated separately
    };
    for (const Case& c : cases) {
        const cRect r = cBaseDialog::CentredFrame(c.screenW, c.screenH, c.w, c.h);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, c.w);
        EXPECT_EQ(r.bottom - r.top, c.h);
    }
}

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
        dialog.GetDialog().DispatchCommand(2);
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

TEST_F(AppTest, ControlFactoryBuildsEveryClassOfItsTable) {
    cWindow parent(mApp.get(), cString("controls"));
    WORD id = 200;
    for (const cControlClass& cls : ProgramControlClasses()) {
        SCOPED_TRACE(cls.name);
        cDialogItemBlock block;
        block.rect = cRect{10, 10, 110, 30};
        block.id = id++;
        block.style = WS_VISIBLE;
        block.className = cString(cls.name);
        cDialogTemplateItem item(&parent, nullptr, mResources.get(), block);
        std::unique_ptr<cVisual> control(mApp->CreateControl(item, kProviderControls));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->GetHandle(), nullptr);
        char className[64] = {};
        GetClassName(control->GetHandle(), className, sizeof className);
        const char* expected = nullptr;
        switch (cls.kind) {
        case cControlKind::PushButton:
        case cControlKind::GroupBox:
        case cControlKind::CheckBox:
        case cControlKind::RadioButton:
            expected = "BUTTON";
            break;
        case cControlKind::StaticText:
            expected = "STATIC";
            break;
        case cControlKind::Edit:
        case cControlKind::MultiLineEdit:
        case cControlKind::ReadOnlyMultiLineEdit:
            expected = "EDIT";
            break;
        case cControlKind::ListBox:
            expected = "LISTBOX";
            break;
        case cControlKind::ComboBox:
            expected = "COMBOBOX";
            break;
        case cControlKind::Pane:
            break;
        }
        if (expected)
            EXPECT_EQ(strcasecmp(className, expected), 0) << className;
        else
            EXPECT_NE(dynamic_cast<cPane*>(control.get()), nullptr);
        EXPECT_EQ(control->GetId(), block.id);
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
    // Closing asked CloseAll, which wrote the preferences.
    cString value;
    ASSERT_TRUE(mApp->GetIniFile()->GetString(cString("Zevra"), cString("ShowStatusBar"), value));
    EXPECT_EQ(std::string(value.Buffer()), "0");
}
