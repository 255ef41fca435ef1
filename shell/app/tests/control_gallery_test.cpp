// A dialog of one control of each of the program's classes, built from its
// template through the application's control factory with both looks, and
// the notifications of its controls reaching the program's dialog.
#include "foundation/core/base_dialog.h"
#include "shell/app/control_factory.h"
#include "shell/app/vantor_app.h"

#include "controls/edit/vantor_key_text.h"
#include "controls/edit/vantor_mask_text.h"
#include "controls/lists/lb_item_helper.h"
#include "controls/lists/owner_draw_bitmap_list_box.h"
#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"
#include "controls/palettes/pop_up_selector.h"
#include "controls/picture/picture_format_pane.h"
#include "controls/plain/control_build_flag.h"
#include "controls/plain/toggle_button.h"
#include "controls/plain/vantor_check_box.h"
#include "controls/plain/vantor_dialog_pane.h"
#include "controls/plain/vantor_draw_text.h"
#include "controls/plain/vantor_edit_text.h"
#include "controls/plain/vantor_group_box.h"
#include "controls/plain/vantor_list_box.h"
#include "controls/plain/vantor_modal_button.h"
#include "controls/plain/vantor_push_button.h"
#include "controls/plain/vantor_shade_box.h"
#include "controls/progress/barber_pole.h"
#include "controls/progress/thermometer.h"
#include "controls/spin/derived_spin_edit_control.h"
#include "controls/spin/double_spin_edit_control.h"
#include "controls/spin/ff_short_spin_edit_control.h"
#include "controls/spin/length_spin_edit_control.h"
#include "controls/spin/short_spin_edit_control.h"
#include "controls/spin/spin_button.h"
#include "controls/tools/tool_bar.h"
#include "controls/tools/tool_pane.h"
#include "controls/tools/tool_selector.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The template's id. It is looked up in the module given to the constructor, which in these tests
// is the test program's own, so the template has to be among the resources linked into the tests.
constexpr WORD kGallery = 30000;

// The gallery as a program's dialog, keeping what its controls tell it.
class Gallery : public cBaseDialog {
public:
    // The controls exist as soon as the constructor returns, so a test can find them by id and
    // look at them before Open shows the dialog.
    Gallery(cObject* owner, const cResourceModule& module) : cBaseDialog(owner, 1) {
        InitFromTemplate(module, kGallery);
    }
    // Notes the command first and then passes it on with all its arguments, so the library's own
    // handling still runs and its answer is what the sender gets.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override {
        commands.push_back(command);
        return cBaseDialog::DoCommand(command, a, b, c);
    }
    // Unlike DoCommand this keeps the id alone and calls no base class. The second argument is
    // dropped.
    void ItemChanged(WORD id, WORD) override { changed.push_back(id); }
    // Neither list is emptied while the gallery lives. Finding an id in one proves that the
    // notification came at some time since the dialog was built, not which step sent it.
    std::vector<WORD> commands;
    std::vector<WORD> changed;
};

// A fresh application for each test, on the program's resource library. The galleries are owned by
// mApp and must be gone before it, which holds because they are locals of the test bodies.
class ControlGallery : public ::testing::Test {
protected:
    // A failed assertion here ends SetUp and the test body is not run, so no application is made
    // where there is no window system.
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mApp = std::make_unique<cVantorApp>(nullptr, mLibrary.get());
        // The palettes the selectors show are the application's.
        mApp->InitInstance();
        // The selectors of the gallery rely on this palette: one test opens it by a click on
        // control 172.
        ASSERT_NE(mApp->GetPatternPalette(), nullptr);
    }
    // The application goes first, while the library module it holds by plain pointer is still
    // there. The build flag is set back because it is shared by the whole process: a test that
    // ends with 0 would otherwise hand that look to the next one.
    void TearDown() override {
        mApp.reset();
        cControlBuildFlag::Set(1);
    }
    // Declared before mApp, so it is made earlier and destroyed later than the application that
    // uses it.
    std::unique_ptr<cResourceModule> mLibrary =
        std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
    // The module of the test program itself. The gallery's template and the image strip 723 are
    // read from here, not from the library.
    const cResourceModule mOwn{win::ThisModule(), cString("shell tests")};
    std::unique_ptr<cVantorApp> mApp;
};

// True for a T and for anything derived from it, and false for null. It has the shape that
// Expected::is takes, so Is<cThermometer> can stand in the table as a plain function.
template <class T> bool Is(cVisual* visual) {
    return dynamic_cast<T*>(visual) != nullptr;
}

// One control that the template must yield. The name serves the failure message alone; the check
// is made by the function.
struct Expected {
    WORD id;
    const char* name;
    std::function<bool(cVisual*)> is;
};

} // namespace

// The build flag is set before the gallery is made, and the gallery lives for one pass of the
// loop, so the second look is checked on newly built controls.
TEST_F(ControlGallery, EveryClassIsBuiltAsItselfWithBothLooks) {
    // Ids missing from this table, such as 111, 114, 154 and 192, belong to controls that other
    // tests of this fixture look at.
    const Expected items[] = {
        {100, "cVantorDialogPane", Is<cVantorDialogPane>},
        {101, "cVantorDrawText", Is<cVantorDrawText>},
        {102, "cVantorEditText", Is<cVantorEditText>},
        {103, "cVantorMaskText", Is<cVantorMaskText>},
        {104, "cVantorKeyText", Is<cVantorKeyText>},
        {110, "cVantorPushButton", Is<cVantorPushButton>},
        {112, "cVantorCheckBox", Is<cVantorCheckBox>},
        {113, "cVantorRadioButton", Is<cVantorRadioButton>},
        {115, "cToggleButton", Is<cToggleButton>},
        {120, "cVantorGroupBox", Is<cVantorGroupBox>},
        {121, "cVantorShadeBox", Is<cVantorShadeBox>},
        {130, "cVantorListBox", Is<cVantorListBox>},
        {131, "cVantorComboBox", Is<cVantorComboBox>},
        {132, "cBaseOwnerDrawListBox", Is<cBaseOwnerDrawListBox>},
        {133, "cOwnerDrawStrListBox", Is<cOwnerDrawStrListBox>},
        {134, "cOwnerDrawBitmapListBox", Is<cOwnerDrawBitmapListBox>},
        {140, "cDoubleSpinEditControl", Is<cDoubleSpinEditControl>},
        {141, "cLengthSpinEditControl", Is<cLengthSpinEditControl>},
        {142, "cShortSpinEditControl", Is<cShortSpinEditControl>},
        {143, "cDerivedSpinEditControl", Is<cDerivedSpinEditControl>},
        {144, "cFFShortSpinEditControl", Is<cFFShortSpinEditControl>},
        {150, "cThermometer", Is<cThermometer>},
        {151, "cBarberPole", Is<cBarberPole>},
        {152, "cPictureFormatPane", Is<cPictureFormatPane>},
        {153, "cZevraLBItemHelper", Is<cZevraLBItemHelper>},
        {160, "cModalButtonGroup", Is<cModalButtonGroup>},
        {161, "cVantorModalButton", Is<cVantorModalButton>},
        {163, "cToolBar", Is<cToolBar>},
        {170, "cToolSelector", Is<cToolSelector>},
        {171, "cPopUpSelector", Is<cPopUpSelector>},
        {172, "cPatternPopUpSelector", Is<cPatternPopUpSelector>},
        {173, "cColorPopUpSelector", Is<cColorPopUpSelector>},
        {174, "cPenDashPopUpSelector", Is<cPenDashPopUpSelector>},
        {175, "cPenSizePopUpSelector", Is<cPenSizePopUpSelector>},
        {180, "cToolPane", Is<cToolPane>},
        {190, "cSpinButton", Is<cSpinButton>},
    };
    for (WORD flag : {1, 0}) {
        SCOPED_TRACE(flag ? "build flag 1" : "build flag 0");
        cControlBuildFlag::Set(flag);
        Gallery gallery(mApp.get(), mOwn);
        for (const Expected& item : items) {
            cVisual* control = gallery.GetItem(item.id);
            // GetItem may answer null for an id although a visual has it, so the window's direct
            // children are searched as well. If two of them had the id, the later one would be
            // taken, as the loop does not stop at a match.
            if (!control)
                for (cVisual* child : gallery.GetWindow()->GetChildren())
                    if (child->GetId() == item.id)
                        control = child;
            // A missing control ends the test, since there is nothing to ask about. A control of
            // another class is only noted, and the rest of the table is still checked.
            ASSERT_NE(control, nullptr) << item.name;
            EXPECT_TRUE(item.is(control)) << item.name;
        }
        // The classes are checked before the dialog is shown. Opening it and handling the waiting
        // messages is needed for the picture, which is taken from the window.
        gallery.Open(0);
        testkit::Pump();
        // A name for each look, so that the second pass does not write over the picture of the
        // first.
        const char* picture = flag ? "control_gallery_flag_1" : "control_gallery_flag_0";
        EXPECT_FALSE(testkit::SaveWindowPng(gallery.GetWindow()->GetHandle(), picture).empty());
    }
}

TEST_F(ControlGallery, AnItemHelperIsBuiltWithoutItsDialogAndServesTheListOfItsId) {
    cControlBuildFlag::Set(1);
    Gallery gallery(mApp.get(), mOwn);
    // The template uses the id 154 for a list and for its helper. GetItem must give the list, and
    // the helper is reached through it.
    auto* list = dynamic_cast<cListBox*>(gallery.GetItem(154));
    ASSERT_NE(list, nullptr);
    auto* helper = dynamic_cast<cZevraLBItemHelper*>(list->GetItemHelper());
    ASSERT_NE(helper, nullptr) << "the template's helper of the list's id";
    // Made from the item's resource module and block alone: it has no
    // enclosing visual of its own.
    EXPECT_EQ(helper->GetParentVisual(), nullptr);
    EXPECT_EQ(helper->GetControlId(), 154);
    EXPECT_EQ(helper->GetDrawOption(), 1);
    // The list's entries are named through it.
    ASSERT_EQ(list->AddItem(new cOwnerDrawStrObject(cString("Oak"), cOwnerDrawStrObject::kOwnCopy)),
              0);
    // Index 0 is the place AddItem has just answered, which also shows that the list was empty.
    // The text is asked of the list, not of the object that was added.
    EXPECT_EQ(list->GetItemText(0).Str(), "Oak");
    // The entry was made with new and handed to the list, and the test keeps no pointer to it.
    list->DeleteAllItems();
    // The lone helper of an id no list has serves nothing.
    auto* lone = dynamic_cast<cZevraLBItemHelper*>(gallery.GetItem(153));
    ASSERT_NE(lone, nullptr);
    // A list without a helper passes as well: lone is known not to be null here, so null counts as
    // different from it.
    for (WORD id : {130, 132, 133, 134}) {
        auto* other = dynamic_cast<cListBox*>(gallery.GetItem(id));
        ASSERT_NE(other, nullptr) << id;
        EXPECT_NE(other->GetItemHelper(), lone) << id;
    }
}

TEST_F(ControlGallery, ThePlainLooksFollowTheBuildFlag) {
    for (WORD flag : {1, 0}) {
        SCOPED_TRACE(flag ? "build flag 1" : "build flag 0");
        cControlBuildFlag::Set(flag);
        Gallery gallery(mApp.get(), mOwn);
        auto* edit = dynamic_cast<cVantorEditText*>(gallery.GetItem(102));
        ASSERT_NE(edit, nullptr);
        // The masked style bit becomes a bool, so that it can be compared with flag == 1 whatever
        // the bit's own value is.
        const bool bordered = GetWindowLong(edit->GetHandle(), GWL_STYLE) & WS_BORDER;
        EXPECT_EQ(bordered, flag == 1) << "the border style with the flag 1";
        // The two frames exclude each other: with 1 the edit has the system's border and no frame
        // box, with 0 it has the frame box and no border.
        EXPECT_EQ(edit->GetFrameBox() != nullptr, flag == 0) << "the shaded frame with the flag 0";
        // The low four bits of a button's style are its kind, and the higher ones hold flags such
        // as WS_CHILD. A style of 0x50000003 gives 3, which is BS_AUTOCHECKBOX. An owner-drawn
        // button gives 11.
        const LONG check = GetWindowLong(gallery.GetItem(112)->GetHandle(), GWL_STYLE) & 0x0F;
        EXPECT_EQ(check, flag ? BS_AUTOCHECKBOX : BS_OWNERDRAW);
        const LONG radio = GetWindowLong(gallery.GetItem(113)->GetHandle(), GWL_STYLE) & 0x0F;
        // BS_RADIOBUTTON is the kind that the system does not check by itself on a click, so
        // clearing the other button of the group is left to the library.
        EXPECT_EQ(radio, flag ? BS_RADIOBUTTON : BS_OWNERDRAW);
        auto* picture = dynamic_cast<cVantorPushButton*>(gallery.GetItem(111));
        ASSERT_NE(picture, nullptr);
        // Control 111 is the picture button. It has its images with the flag 0 alone, which is why
        // the test of its states sets that flag.
        EXPECT_EQ(picture->HasImageStrip(), flag == 0);
        // IsKindOf is the library's own type test and answers a pointer. It has to find the class
        // itself and also its base, with either look.
        EXPECT_NE(gallery.GetItem(110)->IsKindOf(cVantorPushButton::Type()), nullptr);
        EXPECT_NE(gallery.GetItem(110)->IsKindOf(cPushButton::Type()), nullptr);
    }
}

TEST_F(ControlGallery, TheControlsNotificationsReachTheProgramsDialog) {
    cControlBuildFlag::Set(1);
    Gallery gallery(mApp.get(), mOwn);
    gallery.Open(0);
    testkit::Pump();
    cVisual* edit = gallery.GetItem(102);
    edit->SetFocus();
    testkit::TypeText(edit->GetHandle(), "x");
    // The test asks for at least one notice of the edit, not for an exact number, as one typed
    // letter may be told more than once.
    EXPECT_NE(std::find(gallery.changed.begin(), gallery.changed.end(), 102),
              gallery.changed.end());
    testkit::Click(gallery.GetItem(112)->GetHandle(), 4, 4);
    EXPECT_NE(std::find(gallery.commands.begin(), gallery.commands.end(), 112),
              gallery.commands.end());
    // The library keeps the radio group: a click checks one and not the other.
    testkit::Click(gallery.GetItem(114)->GetHandle(), 4, 4);
    // The two buttons are clicked in turn, first 114 and then 113, so the result does not hang on
    // which one was checked at the start: each is seen both going on and going off.
    EXPECT_TRUE(gallery.IsItemChecked(114));
    EXPECT_FALSE(gallery.IsItemChecked(113));
    testkit::Click(gallery.GetItem(113)->GetHandle(), 4, 4);
    EXPECT_TRUE(gallery.IsItemChecked(113));
    EXPECT_FALSE(gallery.IsItemChecked(114));
}

// The controls that never take the keyboard focus, clicked as the user
// clicks them while an edit beside them has it: the focus stays in the edit
// through the press and after it, and what is typed next reaches the edit.
// The spin button's edit is its own, which hears nothing of the press.
TEST_F(ControlGallery, ControlsThatNeverTakeTheFocusLeaveItInTheEdit) {
    cControlBuildFlag::Set(1);
    Gallery gallery(mApp.get(), mOwn);
    gallery.Open(0);
    testkit::Pump();
    gallery.GetItem(163)->Show(); // the tool bar starts hidden
    // A palette that opens is closed with Escape, the focus noted meanwhile.
    HWND focusWhilePopped = nullptr;
    // Runs inside the palette's modal loop. The focus is read before Escape is sent, because
    // closing the palette may move it.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        focusWhilePopped = GetFocus();
        testkit::PressKey(m.window(), VK_ESCAPE);
    });
    // One press. The edit is the one that has the focus beforehand: 142 for the spin button 192,
    // and 102 for the others.
    struct Case {
        const char* what;
        WORD control;
        WORD edit;
        // Where the control is pressed, from its client area's corners.
        bool fromRight;
        bool fromBottom;
        // Distances inward from the chosen sides. For the spin button, from the right by 2 and
        // from the top by 1, a control with bounds 0, 0, 16, 20 is pressed at 14, 1.
        LONG dx, dy;
    };
    const Case cases[] = {
        {"the spin button's upper part", 192, 142, true, false, 2, 1},
        {"the modal button group outside its buttons", 160, 102, true, true, 2, 2},
        {"the tool bar's empty face", 163, 102, true, true, 4, 4},
        {"a pop-up selector, which opens its palette", 172, 102, false, false, 2, 2},
        {"the tool pane's face", 180, 102, false, false, 5, 50},
        {"a cell of the tool selector", 170, 102, false, false, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cVisual* control = gallery.GetItem(c.control);
        if (!control)
            for (cVisual* child : gallery.GetWindow()->GetChildren())
                if (child->GetId() == c.control)
                    control = child;
        ASSERT_NE(control, nullptr);
        const HWND edit = gallery.GetItem(c.edit)->GetHandle();
        testkit::Click(edit, 3, 3);
        // Without the focus in the edit at the start the rest of the case would prove nothing, so
        // the test ends here.
        ASSERT_EQ(GetFocus(), edit);
        const cRect r = control->GetBounds();
        const int x = c.fromRight ? r.right - c.dx : r.left + c.dx;
        const int y = c.fromBottom ? r.bottom - c.dy : r.top + c.dy;
        // Cleared for each case, so that a window noted earlier cannot pass for one noted now.
        focusWhilePopped = nullptr;
        // Press and release are sent apart, so that the focus can be read while the button is
        // down.
        testkit::PressMouse(control->GetHandle(), x, y);
        EXPECT_EQ(GetFocus(), edit) << "while the button is held";
        testkit::ReleaseMouse(control->GetHandle(), x, y);
        EXPECT_EQ(GetFocus(), edit) << "after the click";
        // Null would mean that the palette's loop never ran, and then this fails too.
        if (c.control == 172) {
            EXPECT_EQ(focusWhilePopped, edit) << "while the palette was open";
        }
        // Only the length is compared, so the place of the caret does not matter: an edit with 3
        // characters must have 4 after the key.
        const int before = GetWindowTextLength(edit);
        testkit::TypeText(edit, "7");
        EXPECT_EQ(GetWindowTextLength(edit), before + 1) << "the next key reaches the edit";
    }
    // The count covers the whole test, so it also shows that none of the other five presses opened
    // a modal loop.
    EXPECT_EQ(driver.count(), 1) << "the pattern selector's palette opened once";
}

// A pane showing every image of a strip, side by side.
class StripPane : public cPane {
public:
    // As wide as all the images together: four of 20 by 10 give a pane of 80 by 10. The strip is
    // kept by reference and must outlive the pane.
    StripPane(cVisual* parent, const cCellBitmap& strip)
        : cPane(parent,
                cRect{0, 0, strip.GetCellCount() * strip.GetCellWidth(), strip.GetCellHeight()}),
          mStrip(strip) {}
    // Draws the whole strip whatever part is asked for. Image n starts at n times the cell width,
    // so with a width of 20 image 2 starts at x 40, the offset that the comparison below relies
    // on.
    WORD Draw(const cRect&) override {
        for (WORD n = 0; n < mStrip.GetCellCount(); ++n)
            mStrip.DrawCell(*this, n, cPoint{n * mStrip.GetCellWidth(), 0});
        return 1;
    }

private:
    const cCellBitmap& mStrip;
};

// The picture push button (build flag 0, the image strip of bitmap 723)
// shows the image of its state, each the size of the button: normal, then
// pressed while the mouse is held on it, with the focus after the click,
// and disabled. Each is compared, pixel for pixel, with the strip's own
// image drawn beside it.
TEST_F(ControlGallery, ThePictureButtonShowsTheImageOfItsState) {
    cControlBuildFlag::Set(0);
    Gallery gallery(mApp.get(), mOwn);
    gallery.Open(0);
    testkit::Pump();
    auto* button = dynamic_cast<cVantorPushButton*>(gallery.GetItem(111));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->HasImageStrip());
    // The strip's order is not the order in which the states are gone through: 0 is normal, 1 has
    // the focus, 2 is pressed and 3 is disabled.
    const cCellBitmap strip(mOwn, 723, 1, 4);
    const LONG w = strip.GetCellWidth(), h = strip.GetCellHeight();
    EXPECT_EQ(button->GetBounds(), (cRect{0, 0, w, h})) << "sized to one image";

    // The strip's images side by side, as the reference.
    cWindow sheet(nullptr, cString("Strip"), WS_POPUP | WS_VISIBLE, cRect{0, 0, 4 * w, h});
    StripPane reference(&sheet, strip);
    // The reference has to be painted before its pixels are read, so it is updated at once instead
    // of waiting for the next pump.
    reference.Invalidate();
    reference.Update();
    // How many pixels of the button differ from image n.
    const auto differing = [&](WORD n) {
        int count = 0;
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x)
                count += testkit::WindowPixel(button->GetHandle(), x, y) !=
                         testkit::WindowPixel(reference.GetHandle(), n * w + x, y);
        return count;
    };
    // Guards the checks below. If image 0 looked the same as another one, a button stuck on it
    // could pass for having changed.
    for (WORD n = 1; n < 4; ++n)
        ASSERT_GT(differing(n), 0) << "the images tell the states apart";

    const HWND edit = gallery.GetItem(102)->GetHandle();
    // Takes the focus to the edit, as a button that has it would show image 1 instead of the
    // normal one.
    testkit::Click(edit, 3, 3);
    EXPECT_EQ(differing(0), 0) << "normal";
    testkit::PressMouse(button->GetHandle(), w / 2, h / 2);
    EXPECT_EQ(differing(2), 0) << "pressed";
    testkit::ReleaseMouse(button->GetHandle(), w / 2, h / 2);
    EXPECT_NE(std::find(gallery.commands.begin(), gallery.commands.end(), 111),
              gallery.commands.end())
        << "the click is the button's command";
    // Image 1 is right only while the button has the focus, so this is made sure of before the
    // pixels are compared.
    ASSERT_EQ(GetFocus(), button->GetHandle());
    EXPECT_EQ(differing(1), 0) << "with the focus";
    // Disabled directly after it was seen with the focus: image 3 has to replace image 1.
    button->Enable(0);
    testkit::Pump();
    EXPECT_EQ(differing(3), 0) << "disabled";
    // The answer is not checked here; the picture is a record and no condition of the test.
    testkit::SaveWindowPng(gallery.GetWindow()->GetHandle(), "picture_push_button_disabled");
}
