// Dialogs from real templates: built through the application's CreateControl,
// run modally and answered through the test kit's modal driver, and modeless.
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr WORD kTemplate = 300;
constexpr WORD kName = 10;
constexpr WORD kKeep = 11;
constexpr WORD kGauge = 12;

class CountingApp : public cApplication {
public:
    explicit CountingApp(cResourceModule* module) : cApplication(nullptr, module) {}
    cVisual* CreateControl(cDialogTemplateItem& item, WORD number) override {
        classes.push_back(item.GetBlock().className.Str());
        if (failOn && item.GetBlock().id == failOn)
            throw cException("control refused");
        return cApplication::CreateControl(item, number);
    }
    std::vector<std::string> classes;
    WORD failOn = 0;
};

class Dialog : public ::testing::Test {
protected:
    Dialog() : module(win::ThisModule(), cString("visual tests")), app(&module) {}
    cResourceModule module;
    CountingApp app;
};

TEST_F(Dialog, BuildsEveryItemThroughCreateControl) {
    cDialog dialog(&app);
    dialog.InitFromTemplate(module, kTemplate);
    EXPECT_EQ(app.classes, (std::vector<std::string>{"STATIC", "EDIT", "BUTTON", "cThermometer",
                                                     "BUTTON", "BUTTON"}));
    EXPECT_NE(ObjectCast<cEditText>(dialog.GetItem(kName)), nullptr);
    EXPECT_NE(ObjectCast<cCheckBox>(dialog.GetItem(kKeep)), nullptr);
    EXPECT_NE(ObjectCast<cPushButton>(dialog.GetItem(kCommandOK)), nullptr);
    // A class nobody knows still gets its place, as a plain pane.
    EXPECT_NE(ObjectCast<cPane>(dialog.GetItem(kGauge)), nullptr);
    EXPECT_EQ(dialog.GetItem(99), nullptr);
    EXPECT_EQ(dialog.GetDefaultCommand(), kCommandOK);
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_EQ(dialog.GetWindow()->GetText(), cString("Visual test"));
    // Controls sit where the template puts them, in pixels of the dialog.
    const cRect edit = dialog.GetItem(kName)->GetFrame();
    RECT expected{40, 5, 150, 17};
    MapDialogRect(dialog.GetWindow()->GetHandle(), &expected);
    EXPECT_EQ(edit, cRect::FromRECT(expected));
}

TEST_F(Dialog, AnswersTheCommandThatClosedIt) {
    struct Case {
        const char* what;
        std::function<void(testkit::Modal&)> answer;
        WORD expected;
    } cases[] = {
        {"OK button", [](testkit::Modal& m) { m.press(kCommandOK); }, kCommandOK},
        {"Cancel button", [](testkit::Modal& m) { m.press(kCommandCancel); }, kCommandCancel},
        {"Escape in the edit",
         [](testkit::Modal& m) { testkit::PressKey(GetDlgItem(m.window(), kName), VK_ESCAPE); },
         kCommandCancel},
        {"Enter in the edit: the default button",
         [](testkit::Modal& m) { testkit::PressKey(GetDlgItem(m.window(), kName), VK_RETURN); },
         kCommandOK},
        {"the close box",
         [](testkit::Modal& m) { SendMessage(m.window(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         kCommandCancel},
    };
    for (const Case& c : cases) {
        cDialog dialog(&app);
        dialog.InitFromTemplate(module, kTemplate);
        testkit::Modal::Kind kind = testkit::Modal::Kind::MessageBox;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            kind = m.kind();
            c.answer(m);
        });
        EXPECT_EQ(dialog.Open(), c.expected) << c.what;
        EXPECT_EQ(driver.count(), 1) << c.what;
        EXPECT_EQ(driver.unanswered(), 0) << c.what;
        EXPECT_EQ(kind, testkit::Modal::Kind::ClassDialog) << c.what;
        EXPECT_FALSE(dialog.IsOpen()) << c.what;
    }
}

TEST_F(Dialog, KeepsItsControlsForTheCallerAfterTheRun) {
    cDialog dialog(&app);
    dialog.InitFromTemplate(module, kTemplate);
    testkit::ModalDriver driver([](testkit::Modal& m) {
        EXPECT_EQ(m.caption(), "Visual test");
        m.setItemText(kName, "Smith");
        m.setChecked(kKeep, true);
        m.press(kCommandOK);
    });
    ASSERT_EQ(dialog.Open(), kCommandOK);
    EXPECT_EQ(dialog.GetItemText(kName), cString("Smith"));
    EXPECT_TRUE(ObjectCast<cCheckBox>(dialog.GetItem(kKeep))->IsChecked());
    EXPECT_FALSE(IsWindowVisible(dialog.GetWindow()->GetHandle()));
    // It can run again.
    testkit::ModalDriver again([](testkit::Modal& m) { m.press(kCommandCancel); });
    EXPECT_EQ(dialog.Open(), kCommandCancel);
}

TEST_F(Dialog, RunsModeless) {
    cDialog dialog(&app);
    dialog.InitFromTemplate(module, kTemplate);
    EXPECT_EQ(dialog.Open(0), 0);
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(IsWindowVisible(dialog.GetWindow()->GetHandle()));
    testkit::PressKey(GetDlgItem(dialog.GetWindow()->GetHandle(), kName), VK_ESCAPE);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.GetCloseCommand(), kCommandCancel);
    EXPECT_FALSE(IsWindowVisible(dialog.GetWindow()->GetHandle()));
}

TEST_F(Dialog, FailuresLeaveNoWindow) {
    cDialog missing(&app);
    EXPECT_THROW(missing.InitFromTemplate(module, 999), cResourceException);
    EXPECT_EQ(missing.GetWindow(), nullptr);
    EXPECT_THROW(missing.Open(), cException);

    app.failOn = kKeep;
    cDialog refused(&app);
    EXPECT_THROW(refused.InitFromTemplate(module, kTemplate), cException);
    EXPECT_EQ(refused.GetWindow(), nullptr);
    EXPECT_EQ(refused.GetItem(kName), nullptr);
}

TEST_F(Dialog, AnswersCancelWhenNobodyCanAnswer) {
    // Without a driver on the offscreen platform the run would wait for ever.
    cDialog dialog(&app);
    dialog.InitFromTemplate(module, kTemplate);
    EXPECT_EQ(dialog.Open(), kCommandCancel);
}

} // namespace
