// Spin edits: which texts are valid, how a bad one is put right, stepping,
// lengths in both units and the derived edit's walk past taken numbers.
#include "controls/spin/derived_spin_edit_control.h"
#include "controls/spin/ff_short_spin_edit_control.h"
#include "controls/spin/length_spin_edit_control.h"
#include "controls/spin/number_owner.h"
#include "controls/spin/short_spin_edit_control.h"
#include "controls/spin/spin_button.h"

#include "foundation/units/length_units.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the spin edits and their buttons in real windows, both by direct calls and by simulated
// keys, mouse and time. The first fixture makes bare edits and checks validity, correction,
// stepping and the texts shown. The second builds an edit with the library's button bitmap on a
// manual clock and checks presses, repeats, focus and the commits told to a dialog. The length
// unit is a global setting, so a test that needs one sets it before making its edit. Beeps are
// counted for the whole program, so tests compare the count before and after an action.
void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // SetClipboardData wants movable memory, and CF_TEXT ends with a null character, hence the
    // extra byte.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    // Once this succeeds the system owns the memory, so it is not freed here. The block has to be
    // unlocked before it is handed over.
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
}

class SpinEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Spin"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 300, 120});
        block.rect = cRect{10, 10, 110, 34};
        block.id = 100;
        block.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    }
    // Puts the global unit back, so a test that switched to centimetres does not affect the next
    // one.
    void TearDown() override { InitLengthUnits(kUnitInches); }
    // The control gets no director and no resource library. Tests that need either, such as the
    // one for the free-form edit, call the constructor themselves.
    template <class T> T* Make() { return new T(frame.get(), nullptr, nullptr, &block); }
    static std::string Text(const cVisual* control) { return control->GetText().Str(); }

    std::unique_ptr<cWindow> frame;
    cDialogItemBlock block;
};

TEST_F(SpinEdit, BadIntegersArePutRightOrBeep) {
    struct Case {
        const char* text;
        bool valid;
        const char* corrected;
        bool beeps;
    };
    // Three outcomes are covered: empty text and integers within 1 to 10 are valid and left alone,
    // integers outside go to the nearer bound without a sound, and text that is no integer stays
    // as it is with one beep. 99999 does not fit 16 bits and still counts as too large, not as bad
    // text.
    const Case cases[] = {
        {"", true, "", false},       {"5", true, "5", false},     {" 7 ", true, " 7 ", false},
        {"abc", false, "abc", true}, {"4.5", false, "4.5", true}, {"0", false, "1", false},
        {"-3", false, "1", false},   {"11", false, "10", false},  {"99999", false, "10", false},
    };
    auto* edit = Make<cShortSpinEditControl>();
    edit->SetRange(1, 10, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->SetText(cString(c.text));
        EXPECT_EQ(edit->IsValueValid(), c.valid);
        const unsigned long beeps = win::BeepCount();
        // As the edit does itself: only an invalid value is put right.
        if (!edit->IsValueValid())
            edit->CorrectValue();
        EXPECT_EQ(Text(edit), c.corrected);
        EXPECT_EQ(win::BeepCount() - beeps, c.beeps ? 1u : 0u);
    }
}

TEST_F(SpinEdit, LeavingAFieldPutsItsValueRight) {
    auto* edit = Make<cShortSpinEditControl>();
    edit->SetRange(1, 10, 1);
    edit->SetFocus();
    // Typing does not check the range, so 42 stays until the field loses the focus.
    testkit::TypeText(edit->GetHandle(), "42");
    EXPECT_EQ(Text(edit), "42");
    frame->SetFocus();
    testkit::Pump();
    EXPECT_EQ(Text(edit), "10") << "the maximum, when the field was left";
    // The low word is the start of the selection. In a two-character text, a start of 2 means that
    // nothing is selected.
    EXPECT_EQ(LOWORD(SendMessage(edit->GetHandle(), EM_GETSEL, 0, 0)), 2) << "caret at the end";

    // Characters that are no part of a number beep and are not typed.
    edit->SetText(cString(""));
    edit->SetFocus();
    const unsigned long beeps = win::BeepCount();
    // The digit is accepted and the letter refused, which accounts for the single beep.
    testkit::TypeText(edit->GetHandle(), "3x");
    EXPECT_EQ(Text(edit), "3");
    EXPECT_EQ(win::BeepCount() - beeps, 1u);
}

TEST_F(SpinEdit, IntegerStepsStopAtTheBoundsButAreNotClipped) {
    auto* edit = Make<cShortSpinEditControl>();
    // With a step of 4, 8 goes to 12, past the maximum. The next press finds 12 invalid and only
    // corrects it to 10, without stepping as well.
    edit->SetRange(0, 10, 4);
    edit->SetText(cString(""));
    edit->StepUp();
    EXPECT_EQ(Text(edit), "") << "an empty field is never filled in";
    edit->SetText(cString("8"));
    edit->StepUp();
    EXPECT_EQ(Text(edit), "12") << "not clipped";
    edit->StepUp();
    EXPECT_EQ(Text(edit), "10") << "the next press corrects it";
    edit->StepUp();
    EXPECT_EQ(Text(edit), "10") << "at the maximum";
    // 32000 + 1000 = 33000 would turn into -32536 in a 16-bit SHORT.
    edit->SetRange(32000, 32767, 1000);
    edit->SetText(cString("32000"));
    edit->StepUp();
    EXPECT_EQ(Text(edit), "32767") << "a sum past 16 bits stops at the end, it never wraps";
}

TEST_F(SpinEdit, LengthsInBothUnits) {
    struct Case {
        WORD unit;
        double value;
        const char* shown;
        const char* afterStepUp;
        const char* typed;
        const char* afterLeaving;
    };
    const Case cases[] = {
        {kUnitInches, 1.5, "1.50\"", "1.625\"", "2", "2.00\""},
        {kUnitCentimetres, 1.5, "1.50cm", "1.60cm", "", "0.50cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The unit comes before the edit, because the step the new edit answers depends on it:
        // 0.125 for inches, 0.1 for centimetres.
        InitLengthUnits(c.unit);
        auto* edit = Make<cLengthSpinEditControl>();
        EXPECT_EQ(edit->GetStep(), c.unit == kUnitCentimetres ? 0.1 : 0.125);
        edit->SetRange(0.5, 10, edit->GetStep());
        edit->SetValue(c.value);
        EXPECT_EQ(Text(edit), c.shown);
        EXPECT_TRUE(edit->IsValueValid()) << "the unit's mark is read past";
        // 1.5 + 0.125 needs a third decimal and is shown as 1.625, while 1.50 and 1.60 are shown
        // with two.
        edit->StepUp();
        EXPECT_EQ(Text(edit), c.afterStepUp);
        edit->SetText(cString(c.typed));
        // Called directly, so the correction made on leaving runs without the focus having to
        // move.
        edit->ResignFocus();
        EXPECT_EQ(Text(edit), c.afterLeaving) << "empty shows the minimum, a number gets its mark";
        delete edit;
    }
    InitLengthUnits(kUnitInches);
    auto* edit = Make<cLengthSpinEditControl>();
    edit->SetRange(0, 10, 1);
    edit->SetValue(9.5);
    // 9.5 + 1 = 10.5 lies above the maximum of 10 and is let through once, as in the integer edit.
    edit->StepUp();
    EXPECT_EQ(Text(edit), "10.50\"") << "not clipped";
    edit->StepUp();
    EXPECT_EQ(Text(edit), "10.00\"");
    edit->SetFocus();
    // The caret goes to the end of the text, where a second mark would show if it were accepted.
    testkit::PressKey(edit->GetHandle(), VK_END);
    const unsigned long beeps = win::BeepCount();
    testkit::TypeText(edit->GetHandle(), "\"");
    EXPECT_EQ(Text(edit), "10.00\"") << "the inch mark is not typed";
    EXPECT_EQ(win::BeepCount() - beeps, 1u);
    edit->SetText(cString("abc"));
    edit->ResignFocus();
    EXPECT_EQ(Text(edit), "abc") << "a text that is no number stays";
}

// An owner that has given away a set of numbers.
class TakenNumbers : public cNumberOwner {
public:
    explicit TakenNumbers(std::set<SHORT> taken) : mTaken(std::move(taken)) {}
    // Answers from the fixed set alone. The number that the edit itself was assigned gets no
    // special treatment here; stopping at it is the edit's work.
    WORD IsNumberTaken(SHORT number) const override { return mTaken.count(number) ? 1 : 0; }

private:
    std::set<SHORT> mTaken;
};

TEST_F(SpinEdit, TheDerivedEditWalksPastTakenNumbers) {
    struct Case {
        const char* what;
        std::set<SHORT> taken;
        SHORT assigned;
        bool up;
        const char* shown;
        bool beeps;
    };
    // With 4, 5 and 6 taken, going up from 3 finds no free number before the maximum of 6, so the
    // walk turns round, passes 5 and 4 and ends at 3, the edit's own number, without a beep. Only
    // a walk that finds neither a free number nor its own keeps the value and beeps.
    const Case cases[] = {
        {"the next free number up", {4, 5}, 3, true, "6", false},
        {"the next free number down", {2}, 3, false, "1", false},
        {"turns back at the maximum", {4, 5, 6}, 3, true, "3", false},
        {"turns back at the maximum to a free one", {5, 6}, 3, true, "4", false},
        {"stops at its own number", {1, 2, 4, 5, 6}, 3, false, "3", false},
        {"every number taken: keeps the value and beeps", {1, 2, 3, 4, 5, 6}, 9, true, "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* edit = Make<cDerivedSpinEditControl>();
        edit->SetRange(1, 6, 1);
        // The edit is given this object's address, so it has to live until the edit has stepped.
        // It goes at the end of the round, after the edit is deleted.
        const TakenNumbers owner(c.taken);
        edit->SetValue(&owner, c.assigned);
        // An assigned number of 9 is outside the range, so the walk never meets the edit's own
        // number and cannot stop there. The text is set to 3 to give it a starting point within
        // the range.
        if (c.assigned > 6)
            edit->SetText(cString("3"));
        const unsigned long beeps = win::BeepCount();
        if (c.up)
            edit->StepUp();
        else
            edit->StepDown();
        EXPECT_EQ(Text(edit), c.shown);
        EXPECT_EQ(win::BeepCount() - beeps, c.beeps ? 1u : 0u);
        delete edit;
    }
}

TEST_F(SpinEdit, TheFreeFormEditShowsMinusOneAsAWord) {
    const cResourceModule library(cString("ZVWinRes.dll"));
    auto* edit = new cFFShortSpinEditControl(frame.get(), nullptr, &library, &block);
    const cString word = library.LoadGroupString(2005, 12);
    // An empty word would equal an empty window text, and the comparison below would then prove
    // nothing.
    ASSERT_FALSE(word.IsEmpty());
    edit->SetRange(-1, 10, 1);
    edit->ShowNumber(-1);
    char shown[64] = "";
    // Reads what the window displays. The control's own GetText answers the number behind the
    // word, which is why the two checks expect different texts.
    GetWindowText(edit->GetHandle(), shown, sizeof shown);
    EXPECT_EQ(std::string(shown), word.Str());
    EXPECT_EQ(Text(edit), "-1");
    EXPECT_TRUE(edit->IsValueValid());
    edit->StepUp();
    EXPECT_EQ(Text(edit), "0");
}

TEST_F(SpinEdit, TheEditAndItsButtonSitSideBySide) {
    auto* edit = Make<cShortSpinEditControl>();
    cSpinButton* button = edit->GetSpinButton();
    ASSERT_NE(button, nullptr);
    const cRect e = edit->GetFrame();
    const cRect b = button->GetFrame();
    // The button covers the last pixel column of the edit, so the two overlap by one pixel.
    EXPECT_EQ(b.left, e.right - 1);
    EXPECT_EQ(b.top, e.top);
    EXPECT_EQ(b.bottom, e.bottom);
}

} // namespace

namespace {

// The spin button on the test kit's clock: the real button of a real edit,
// with the resource library's bitmap.
class SpinButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Spin"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 300, 120});
        // The range and step come from the item's parameters here, where the other fixture calls
        // SetRange.
        cDialogItemBlock block = Block(10, 100);
        block.params.spinWord3 = 0;   // minimum
        block.params.spinWord4 = 100; // maximum
        block.params.spinWord5 = 1;   // step
        edit = new cShortSpinEditControl(frame.get(), nullptr, &library, &block);
        edit->SetText(cString("50"));
        button = edit->GetSpinButton();
        ASSERT_NE(button, nullptr);
        testkit::Pump();
        const cRect b = button->GetBounds();
        // The diagonal runs from the top left to the bottom right, so a point near the top right
        // corner is in the upper part and one near the bottom left corner in the lower part.
        upper = cPoint{b.right - 2, 1};
        lower = cPoint{2, b.bottom - 1};
    }
    // The item of a spin edit `top` pixels down, with the id and its
    // button's id one after it, the button showing the library's bitmap.
    static cDialogItemBlock Block(LONG top, WORD id) {
        // The defaults put the edit and its button at two successive ids, so two items in one
        // window need ids at least 2 apart. The tests use 100 and 110.
        cDialogItemBlock block;
        block.rect = cRect{10, top, 110, top + 24};
        block.id = id;
        block.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        block.params.spinButtonId = static_cast<WORD>(id + 1);
        block.params.spinBitmapId = 720;
        return block;
    }
    std::string Value() const { return edit->GetText().Str(); }
    static std::string Text(const cVisual* control) { return control->GetText().Str(); }
    HWND Button() const { return button->GetHandle(); }

    const cResourceModule library{cString("ZVWinRes.dll")};
    // Time moves only through Advance, so the delays are exact. It is declared before the frame
    // and therefore outlives the windows whose timers run on it.
    testkit::ManualClock clock;
    std::unique_ptr<cWindow> frame;
    cShortSpinEditControl* edit = nullptr;
    cSpinButton* button = nullptr;
    cPoint upper, lower;
};

TEST_F(SpinButton, AClickStepsOnceHoweverLongBelowTheDelay) {
    EXPECT_EQ(button->GetFrame().Width(), 15) << "one cell of the bitmap";
    testkit::PressMouse(Button(), upper.x, upper.y);
    EXPECT_EQ(Value(), "51") << "the first step comes at once";
    // 250 ms is short of the 300 ms after which a held button starts to repeat, so the release
    // must not add a step.
    clock.Advance(250);
    testkit::ReleaseMouse(Button(), upper.x, upper.y);
    EXPECT_EQ(Value(), "51");
    EXPECT_FALSE(button->IsTracking());
    EXPECT_EQ(GetFocus(), edit->GetHandle()) << "the edit takes the focus when the press ends";
    testkit::PressMouse(Button(), lower.x, lower.y);
    testkit::ReleaseMouse(Button(), lower.x, lower.y);
    EXPECT_EQ(Value(), "50");
}

TEST_F(SpinButton, HeldItRepeatsAfterTheDelayAndTheNextRepaint) {
    testkit::PressMouse(Button(), upper.x, upper.y);
    ASSERT_EQ(Value(), "51");
    clock.Advance(299);
    EXPECT_EQ(Value(), "51");
    EXPECT_FALSE(button->IsRepeating());
    // Reaches 300 ms since the press. This only starts the repeat and does not step; the steps
    // follow every 50 ms, giving 52 at 350 ms and 53 at 400 ms.
    clock.Advance(1);
    // The start timer fired with the pointer inside; the repaint it asked
    // for has started the repeat.
    EXPECT_TRUE(button->IsRepeating());
    EXPECT_EQ(Value(), "51");
    clock.Advance(50);
    EXPECT_EQ(Value(), "52");
    clock.Advance(50);
    EXPECT_EQ(Value(), "53");
    // Across the diagonal the direction turns.
    testkit::MoveMouse(Button(), lower.x, lower.y);
    EXPECT_EQ(button->GetPressedPart(), cSpinButton::kLowerPart);
    // Two intervals in the lower part take 53 down to 51.
    clock.Advance(50);
    clock.Advance(50);
    EXPECT_EQ(Value(), "51");
    // Off the button the repeat pauses without ending.
    testkit::MoveMouse(Button(), 60, 60);
    clock.Advance(50);
    clock.Advance(50);
    EXPECT_EQ(Value(), "51");
    EXPECT_TRUE(button->IsRepeating());
    testkit::MoveMouse(Button(), lower.x, lower.y);
    // The intervals spent outside are not made up for: one interval back on the button gives one
    // step, from 51 to 50.
    clock.Advance(50);
    EXPECT_EQ(Value(), "50");
    // Released outside: the timer goes and the edit hears of it.
    testkit::ReleaseMouse(Button(), 60, 60);
    EXPECT_FALSE(button->IsRepeating());
    EXPECT_FALSE(button->IsTracking());
    EXPECT_EQ(GetFocus(), edit->GetHandle());
    // A timer still running would change the value in this interval.
    clock.Advance(50);
    EXPECT_EQ(Value(), "50");
}

// A press on a field's spin button as the user makes it, with the field
// holding the focus: an empty field stays empty (it is not left, so the
// length field does not fill in its minimum), a text that is no number beeps
// once and stays. Letters are refused as they are typed, but the field takes
// them pasted (Ctrl+V), as an edit takes what the clipboard holds.
TEST_F(SpinButton, APressOnAnEmptyOrBadFieldChangesNothingAndABadOneBeepsOnce) {
    InitLengthUnits(kUnitInches);
    cDialogItemBlock block = Block(50, 110);
    auto* length = new cLengthSpinEditControl(frame.get(), nullptr, &library, &block);
    // Gives the field a minimum above zero, so a minimum filled in by mistake would show in the
    // empty cases.
    length->SetRange(0.5, 10, length->GetStep());
    const HWND field = length->GetHandle();
    const HWND spin = length->GetSpinButton()->GetHandle();
    testkit::Pump();
    struct Case {
        const char* what;
        const char* typed;
        unsigned typingBeeps;
        const char* shown;
        unsigned pressBeeps;
        const char* pasted = "";
    };
    // The characters of 1-2 can each be part of a number, so typing them is silent and the press
    // on the button beeps. The last case steps from 2 by an eighth of an inch to 2.125.
    const Case cases[] = {
        {"an empty field", "", 0, "", 0},
        {"letters are refused as they are typed", "abc", 3, "", 0},
        {"letters pasted", "", 0, "abc", 1, "abc"},
        {"a text of number characters that is no number", "1-2", 0, "1-2", 1},
        {"a number steps", "2", 0, "2.125\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Click(field, 3, 3);
        ASSERT_EQ(GetFocus(), field);
        // Selects the whole text for the Delete key, so each case starts empty while the field
        // keeps the focus.
        SendMessage(field, EM_SETSEL, 0, -1);
        testkit::PressKey(field, VK_DELETE);
        ASSERT_EQ(Text(length), "");
        unsigned long beeps = win::BeepCount();
        testkit::TypeText(field, c.typed);
        if (*c.pasted) {
            PutOnClipboard(c.pasted);
            testkit::PressKey(field, 'V', testkit::kControl);
            ASSERT_EQ(Text(length), c.pasted) << "the paste reached the field";
        }
        EXPECT_EQ(win::BeepCount() - beeps, c.typingBeeps);
        // Counted afresh, so a beep from typing is not taken for one from the press.
        beeps = win::BeepCount();
        testkit::Click(spin, upper.x, upper.y);
        EXPECT_EQ(Text(length), c.shown);
        EXPECT_EQ(win::BeepCount() - beeps, c.pressBeeps);
        EXPECT_EQ(GetFocus(), field) << "the field kept the focus";
    }
    // Left empty, the length field shows its minimum.
    SetWindowText(field, "");
    testkit::Click(edit->GetHandle(), 3, 3);
    EXPECT_EQ(Text(length), "0.50\"");
}

// A field that reports its commits (edit option 1) tells its dialog of a
// text the user changed once it is left, or Enter is pressed in it, with
// the text already put right, and of every press on its button; a field
// left unchanged, or one without the option, tells nothing.
TEST_F(SpinButton, AFieldThatReportsCommitsTellsItsDialog) {
    struct Dialog : cDirector {
        using cDirector::cDirector;
        // Reads the text at the moment of the call, so a report sent before the correction would
        // record the uncorrected text.
        void OnFieldCommitted(WORD id) override { seen.emplace_back(id, length->GetText().Str()); }
        cLengthSpinEditControl* length = nullptr;
        std::vector<std::pair<WORD, std::string>> seen;
    } dialog{nullptr};
    InitLengthUnits(kUnitInches);
    // The window's director hears of its controls, as a dialog does.
    frame->SetDirector(&dialog);
    // The dialog is local and the frame belongs to the fixture, so the frame would be left with a
    // dangling pointer. The destructor clears it on every way out, including a failed ASSERT, and
    // runs before the dialog is destroyed.
    struct Forget {
        cWindow& frame;
        ~Forget() { frame.SetDirector(nullptr); }
    } forget{*frame};
    cDialogItemBlock block = Block(50, 110);
    dialog.length = new cLengthSpinEditControl(frame.get(), &dialog, &library, &block);
    cLengthSpinEditControl& length = *dialog.length;
    length.SetRange(0.25, 8, length.GetStep());
    length.SetValue(1);
    const HWND field = length.GetHandle();
    const HWND spin = length.GetSpinButton()->GetHandle();
    testkit::Pump();
    // Typing over a full selection replaces the old text, so no key is needed to clear the field
    // first.
    auto typeInto = [&](const char* text) {
        testkit::Click(field, 3, 3);
        SendMessage(field, EM_SETSEL, 0, -1);
        testkit::TypeText(field, text);
    };
    using Seen = std::vector<std::pair<WORD, std::string>>;

    typeInto("3");
    edit->SetFocus();
    testkit::Pump();
    EXPECT_TRUE(dialog.seen.empty()) << "without the option nothing is told";

    length.SetEditOption(kEditReportCommitted);
    typeInto("2.5");
    // Giving the focus to the other edit is what counts as leaving the length field.
    edit->SetFocus();
    testkit::Pump();
    EXPECT_EQ(dialog.seen, (Seen{{110, "2.50\""}})) << "left: told once, with its mark";
    dialog.seen.clear();
    testkit::Click(field, 3, 3);
    edit->SetFocus();
    testkit::Pump();
    EXPECT_TRUE(dialog.seen.empty()) << "left unchanged";

    typeInto("12");
    // The focus stays in the field here, so the report comes from the key itself. 12 is above the
    // maximum of 8 and is reported already corrected.
    testkit::PressKey(field, VK_RETURN);
    EXPECT_EQ(dialog.seen, (Seen{{110, "8.00\""}})) << "Enter: told, at the maximum";
    dialog.seen.clear();

    testkit::Click(spin, lower.x, lower.y);
    // Fatal, because back() on an empty vector is undefined. Only the last report is compared, so
    // the number of reports for one click is left open. One step down from 8 is 7.875.
    ASSERT_FALSE(dialog.seen.empty()) << "a press on the button";
    EXPECT_EQ(dialog.seen.back(), (std::pair<WORD, std::string>{110, "7.875\""}));
}

TEST_F(SpinButton, TheDiagonalDividesTheParts) {
    const cRect b = button->GetBounds();
    EXPECT_TRUE(button->IsUpperPart(cPoint{b.right - 1, 0}));
    EXPECT_FALSE(button->IsUpperPart(cPoint{0, b.bottom - 1}));
    // The corner (0, 0) would lie exactly on the diagonal. Counting x as 1 there puts it in the
    // upper part.
    EXPECT_TRUE(button->IsUpperPart(cPoint{0, 0})) << "the left edge counts as one pixel in";
    EXPECT_FALSE(button->IsUpperPart(cPoint{0, b.bottom}));
}

} // namespace
