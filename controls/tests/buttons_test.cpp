// The program's own buttons under the mouse and the keyboard: modal buttons
// in their group, the toggle button, and the check box of the own look.
#include "controls/plain/control_build_flag.h"
#include "controls/plain/toggle_button.h"
#include "controls/plain/vantor_check_box.h"
#include "controls/plain/vantor_modal_button.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a fresh top-level window and the picture library. The tests create controls with
// a bare new, as children of the frame or of a group in it, and do not delete them.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test's body from running, so no control is made
        // without a window system.
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Buttons"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 300, 120});
    }
    // The flag is static and would carry over into the next test; TearDown runs after a failed
    // test too.
    void TearDown() override { cControlBuildFlag::Set(1); }
    // Adds WS_CHILD and WS_VISIBLE to whatever style the test asks for. The params stay at their
    // defaults, so a test that wants a picture sets the bitmap id itself.
    static cDialogItemBlock Block(WORD id, const cRect& rect, DWORD style = 0) {
        cDialogItemBlock block;
        block.rect = rect;
        block.id = id;
        block.style = WS_CHILD | WS_VISIBLE | style;
        return block;
    }
    // Members are destroyed in reverse order, so the frame goes before the library whose address
    // its controls were given.
    const cResourceModule library{cString("ZVWinRes.dll")};
    std::unique_ptr<cWindow> frame;
};

// A press alone changes just how the buttons are drawn; the group's current button changes with a
// completed click or a SetCurrent call.
TEST_F(Buttons, AModalGroupKeepsOneButtonDown) {
    cDialogItemBlock groupBlock = Block(10, cRect{4, 4, 104, 34});
    auto* group = new cModalButtonGroup(frame.get(), nullptr, &library, &groupBlock);
    cVantorModalButton* buttons[3];
    for (WORD n = 0; n < 3; ++n) {
        // The left edges are 2, 28 and 54, each button 24 wide with a gap of 2; the ids run from
        // 0x3201 to 0x3203.
        cDialogItemBlock block = Block(0x3201 + n, cRect{2 + 26 * n, 2, 26 + 26 * n, 24});
        block.params.bitmapId = 0x3201 + n;
        buttons[n] = new cVantorModalButton(group, nullptr, &library, &block);
    }
    testkit::Pump();
    EXPECT_EQ(buttons[0]->GetFrame().Width(), 24) << "sized to one picture";
    EXPECT_EQ(group->GetCurrentButton(), nullptr);

    testkit::Click(buttons[1]->GetHandle(), 5, 5);
    EXPECT_EQ(group->GetCurrentButton(), buttons[1]);
    EXPECT_TRUE(buttons[1]->IsDown());
    testkit::Click(buttons[0]->GetHandle(), 5, 5);
    EXPECT_EQ(group->GetCurrentButton(), buttons[0]);
    EXPECT_FALSE(buttons[1]->IsDown()) << "the one down before goes up";
    EXPECT_EQ(group->SetCurrent(buttons[0]), 0) << "the current one again changes nothing";

    // Pressed, dragged off and released outside: the group stays as it was.
    testkit::PressMouse(buttons[2]->GetHandle(), 5, 5);
    EXPECT_FALSE(buttons[0]->IsDown()) << "drawn up while another is pressed";
    testkit::MoveMouse(buttons[2]->GetHandle(), 5, 80);
    // Once the pointer is off the pressed button, the group's current one is drawn down again,
    // before the release.
    EXPECT_TRUE(buttons[0]->IsDown());
    EXPECT_FALSE(buttons[2]->IsDown());
    testkit::ReleaseMouse(buttons[2]->GetHandle(), 5, 80);
    EXPECT_EQ(group->GetCurrentButton(), buttons[0]);
    EXPECT_TRUE(buttons[0]->IsDown());

    // 0x3203 is the third button, 0x3201 + 2. An id without a button also answers 1, and takes the
    // current button away.
    EXPECT_EQ(group->SetCurrentById(0x3203), 1);
    EXPECT_EQ(group->GetCurrentButton(), buttons[2]);
    EXPECT_EQ(group->SetCurrentById(0x4999), 1) << "an id of no button";
    EXPECT_EQ(group->GetCurrentButton(), nullptr);
    EXPECT_FALSE(buttons[2]->IsDown());
    // No button is current here, so these are the cells of a button that is up.
    EXPECT_EQ(buttons[1]->CellOfState(ODS_DISABLED), 4);
    EXPECT_EQ(buttons[1]->CellOfState(ODS_FOCUS), 1);
    EXPECT_EQ(buttons[1]->CellOfState(ODS_SELECTED | ODS_FOCUS), 3);
}

TEST_F(Buttons, AToggleFlipsOnCompleteClicksOnly) {
    cDialogItemBlock block = Block(20, cRect{4, 4, 30, 30});
    block.params.bitmapId = 722;
    auto* toggle = new cToggleButton(frame.get(), nullptr, &library, &block);
    testkit::Pump();
    EXPECT_FALSE(toggle->IsOn());
    testkit::Click(toggle->GetHandle(), 5, 5);
    EXPECT_TRUE(toggle->IsOn());
    // The toggle is on at this point, so a release outside that still counted would turn it off.
    testkit::PressMouse(toggle->GetHandle(), 5, 5);
    testkit::MoveMouse(toggle->GetHandle(), 90, 90);
    testkit::ReleaseMouse(toggle->GetHandle(), 90, 90);
    EXPECT_TRUE(toggle->IsOn()) << "a press dragged out changes nothing";
    // TurnOn sets the state rather than flipping it: a toggle that is already on stays on.
    toggle->TurnOn();
    EXPECT_TRUE(toggle->IsOn());
    testkit::Click(toggle->GetHandle(), 5, 5);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->CellOfState(ODS_DISABLED), 4);
    EXPECT_EQ(toggle->CellOfState(0), 0);
    toggle->TurnOn();
    EXPECT_EQ(toggle->CellOfState(ODS_FOCUS), 3);

    cDialogItemBlock plain = Block(21, cRect{40, 4, 90, 30});
    // No bitmapId is set in its block, so there is no picture to take the size from.
    auto* pictureless = new cToggleButton(frame.get(), nullptr, &library, &plain);
    EXPECT_EQ(pictureless->GetFrame(), (cRect{40, 4, 90, 30})) << "keeps its template size";
}

TEST_F(Buttons, TheOwnCheckBoxFollowsTheMouseAndTheSpaceKey) {
    cControlBuildFlag::Set(0);
    cDialogItemBlock block = Block(30, cRect{4, 4, 120, 24}, WS_TABSTOP | BS_AUTOCHECKBOX);
    block.title = cString("Check");
    auto* box = new cVantorCheckBox(frame.get(), nullptr, &library, &block);
    testkit::Pump();
    const HWND handle = box->GetHandle();
    EXPECT_FALSE(box->IsChecked());

    testkit::PressMouse(handle, 5, 5);
    EXPECT_TRUE(box->IsPressed());
    testkit::MoveMouse(handle, 5, 90);
    testkit::ReleaseMouse(handle, 5, 90);
    EXPECT_FALSE(box->IsChecked()) << "released outside";
    EXPECT_FALSE(box->IsPressed());

    testkit::PressMouse(handle, 5, 5);
    testkit::MoveMouse(handle, 5, 90);
    testkit::MoveMouse(handle, 6, 6);
    testkit::ReleaseMouse(handle, 6, 6);
    EXPECT_TRUE(box->IsChecked()) << "back inside before the release";

    box->SetFocus();
    testkit::Pump();
    // The box is checked before the key, so a single toggle leaves it unchecked; toggling on both
    // the press and the release would leave it checked.
    testkit::PressKey(handle, VK_SPACE);
    EXPECT_FALSE(box->IsChecked()) << "Space toggles once, on its release";
    EXPECT_EQ(SendMessage(handle, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A click sent to it (a dialog's mnemonic) toggles it as the mouse does,
    // though it does not sit at its parent's origin.
    box->Click();
    EXPECT_TRUE(box->IsChecked());
    // Whoever sets the state, the box shows it.
    box->SetCheck(false);
    EXPECT_FALSE(box->IsChecked());
    // The message goes straight to the window, past SetCheck, and IsChecked must still follow.
    SendMessage(handle, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetBoxRect().left, 1);
    EXPECT_EQ(box->GetLabelRect().left, box->GetBoxRect().right + 4);
}

TEST_F(Buttons, WithTheFlagOneTheCheckBoxIsTheLibrarys) {
    cControlBuildFlag::Set(1);
    // BS_PUSHBUTTON is 0, so the type bits under 0x0F can become BS_AUTOCHECKBOX only through the
    // control itself.
    cDialogItemBlock block = Block(31, cRect{4, 4, 120, 24}, WS_TABSTOP | BS_PUSHBUTTON);
    block.title = cString("Check");
    auto* box = new cVantorCheckBox(frame.get(), nullptr, &library, &block);
    EXPECT_EQ(GetWindowLong(box->GetHandle(), GWL_STYLE) & 0x0F, BS_AUTOCHECKBOX)
        << "whatever style the template gives";
    testkit::Click(box->GetHandle(), 5, 5);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

} // namespace
