// Where a field edit control's text stands: typed text keeps inside the
// control's margins of 3, in a single-line control that scrolls sideways and
// in a multi-line one that grows downwards, and the formatting rectangle
// follows the control's size; a drag tells where the mouse is.
#include "controls/controls_ids.h"
#include "controls/edit/field_edit_control.h"

#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Placing {
    const char* what;
    DWORD style;
    // The formatting rectangle of a control 200 by 60, as it is set up.
    cRect format;
};

class FieldEditControl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Margins"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 520, 200});
    }
    // The ink of `text` typed into `edit`, in the edit's client coordinates,
    // inside the frame the edit draws around itself.
    static RECT Typed(cEditText& edit, const char* text) {
        edit.SetFocus();
        testkit::TypeText(edit.GetHandle(), text);
        testkit::Pump();
        const cRect client = edit.GetBounds();
        const RECT inside{kFrame, kFrame, client.right - kFrame, client.bottom - kFrame};
        return testkit::InkBounds(edit.GetHandle(), &inside);
    }
    static constexpr LONG kFrame = 2;

    std::unique_ptr<cWindow> frame;
};

TEST_F(FieldEditControl, TypedTextStartsInsideTheMargins) {
    const Placing placings[] = {
        {"a single-line control scrolls sideways", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
         cRect{3, 3, kFieldEditUnbounded, 57}},
        {"a multi-line control grows downwards", WS_CHILD | WS_VISIBLE | ES_MULTILINE,
         cRect{3, 3, 197, kFieldEditUnbounded}},
    };
    for (const Placing& p : placings) {
        SCOPED_TRACE(p.what);
        const cRect area{10, 10, 210, 70};
        cFieldEditControl field(frame.get(), area, 100, p.style, cString());
        // The class library's own edit, without the margins, beside it.
        cEditText plain(frame.get(), cRect{260, 10, 460, 70}, 101, p.style, cString());
        EXPECT_EQ(field.GetMargins(), (cRect{3, 3, 3, 3}));
        EXPECT_EQ(field.GetInnerRect(), (cRect{3, 3, 197, 57}));
        EXPECT_EQ(field.GetFormatRect(), p.format) << "the edit holds the rectangle";

        const RECT inField = Typed(field, "Wj");
        const RECT inPlain = Typed(plain, "Wj");
        ASSERT_GT(inField.right, inField.left) << "the text is drawn";
        ASSERT_GT(inPlain.right, inPlain.left);
        EXPECT_EQ(field.GetText().View(), "Wj");
        const cRect inner = field.GetInnerRect();
        EXPECT_GE(inField.left, inner.left);
        EXPECT_GE(inField.top, inner.top);
        EXPECT_LE(inField.right, inner.right);
        EXPECT_LE(inField.bottom, inner.bottom);
        EXPECT_GT(inField.left, inPlain.left)
            << "the text starts further in than in an edit without margins";
        if (p.style & ES_MULTILINE) {
            EXPECT_GT(inField.top, inPlain.top) << "the first line starts further down";
        }
        EXPECT_EQ(inField.right - inField.left, inPlain.right - inPlain.left)
            << "the text is drawn whole";
        EXPECT_EQ(inField.bottom - inField.top, inPlain.bottom - inPlain.top)
            << "the text is drawn whole";
        testkit::SaveWindowPng(frame->GetHandle(),
                               std::string("field_edit_margins_") +
                                   ((p.style & ES_MULTILINE) ? "multi" : "single"));
    }
}

TEST_F(FieldEditControl, TheFormattingRectangleFollowsTheControlsSize) {
    cFieldEditControl single(frame.get(), cRect{10, 10, 210, 34}, 100,
                             WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, cString());
    cFieldEditControl multi(frame.get(), cRect{10, 50, 210, 110}, 101,
                            WS_CHILD | WS_VISIBLE | ES_MULTILINE, cString());
    MoveWindow(single.GetHandle(), 10, 10, 300, 40, TRUE);
    MoveWindow(multi.GetHandle(), 10, 50, 150, 100, TRUE);
    testkit::Pump();
    EXPECT_EQ(single.GetFormatRect(), (cRect{3, 3, kFieldEditUnbounded, 37}));
    EXPECT_EQ(multi.GetFormatRect(), (cRect{3, 3, 147, kFieldEditUnbounded}));
}

// A drag across the text tells the control's owner where the mouse is, so
// that a field scrolled partly out of sight follows it; a move without the
// button held tells nothing.
class FollowedEdit : public cFieldEditControl {
public:
    using cFieldEditControl::cFieldEditControl;
    void OnEditChange(cPoint caret, WORD flag) override {
        if (flag)
            dragged.push_back(caret);
    }
    std::vector<cPoint> dragged;
};

TEST_F(FieldEditControl, ADragTellsWhereTheMouseIs) {
    FollowedEdit edit(frame.get(), cRect{10, 10, 210, 34}, 100,
                      WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, cString("Hello there"));
    testkit::MoveMouse(edit.GetHandle(), 20, 12);
    EXPECT_TRUE(edit.dragged.empty()) << "a move without the button";
    testkit::PressMouse(edit.GetHandle(), 10, 12);
    testkit::MoveMouse(edit.GetHandle(), 60, 12);
    testkit::ReleaseMouse(edit.GetHandle(), 60, 12);
    ASSERT_FALSE(edit.dragged.empty());
    EXPECT_EQ(edit.dragged.back(), (cPoint{60, 12}));
    WORD start = 0, end = 0;
    edit.GetSelection(start, end);
    EXPECT_LT(start, end) << "the drag selects as before";
}

} // namespace
