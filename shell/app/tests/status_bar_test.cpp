// The status bar's drawing, read back pixel by pixel: the two lines along its
// top, the three sunken boxes with their edges, the two right-hand fields 12
// widths of "W" wide whatever they hold, a shorter text erasing the longer
// one before it, empty fields left blank, and a message across the whole
// bar until the next field update. The system colours are set apart from
// one another first, so each rule is seen in its own colour.
#include "shell/app/status_bar.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kBar = RGB(200, 200, 200);  // system colour 4: the bar and every erase
constexpr COLORREF kScroll = RGB(0, 0, 160);   // 0: the lower top line, right and bottom edges
constexpr COLORREF kText = RGB(0, 0, 0);       // 8: the upper top line, and the texts
constexpr COLORREF kWork = RGB(255, 255, 255); // 12: top and left edges
constexpr COLORREF kMessage = RGB(160, 0, 0);  // 19: the whole-bar message

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        const std::array<int, 5> indexes = {COLOR_MENU, COLOR_SCROLLBAR, COLOR_WINDOWTEXT,
                                            COLOR_APPWORKSPACE, COLOR_INACTIVECAPTIONTEXT};
        const std::array<COLORREF, 5> colours = {kBar, kScroll, kText, kWork, kMessage};
        for (std::size_t i = 0; i < indexes.size(); ++i)
            mSaved[i] = GetSysColor(indexes[i]);
        SetSysColors(5, indexes.data(), colours.data());
        mFrame = std::make_unique<cWindow>(nullptr, cString("bar"), WS_OVERLAPPEDWINDOW,
                                           cRect{0, 0, 640, 200});
        mFrame->Show(1);
        mBar = new cVantorStatusBar(mFrame.get(), 20);
        Paint();
    }
    void TearDown() override {
        mFrame.reset(); // with the bar, its child
        const std::array<int, 5> indexes = {COLOR_MENU, COLOR_SCROLLBAR, COLOR_WINDOWTEXT,
                                            COLOR_APPWORKSPACE, COLOR_INACTIVECAPTIONTEXT};
        SetSysColors(5, indexes.data(), mSaved.data());
    }
    // The full paint, at once (whatever another test left in the queue).
    void Paint() {
        InvalidateRect(mBar->GetHandle(), nullptr, TRUE);
        UpdateWindow(mBar->GetHandle());
    }
    COLORREF Pixel(LONG x, LONG y) const {
        HDC dc = GetDC(mBar->GetHandle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(mBar->GetHandle(), dc);
        return c;
    }
    // Whether every pixel of the rectangle (right and bottom left out) is
    // `colour`.
    bool AllOf(const cRect& r, COLORREF colour) const {
        HDC dc = GetDC(mBar->GetHandle());
        bool all = true;
        for (LONG y = r.top; y < r.bottom && all; ++y)
            for (LONG x = r.left; x < r.right && all; ++x)
                all = GetPixel(dc, x, y) == colour;
        ReleaseDC(mBar->GetHandle(), dc);
        return all;
    }
    bool AnyOf(const cRect& r, COLORREF colour) const {
        HDC dc = GetDC(mBar->GetHandle());
        bool any = false;
        for (LONG y = r.top; y < r.bottom && !any; ++y)
            for (LONG x = r.left; x < r.right && !any; ++x)
                any = GetPixel(dc, x, y) == colour;
        ReleaseDC(mBar->GetHandle(), dc);
        return any;
    }
    // The sunken frame around a text area: right and bottom edges in colour
    // 0, top and left edges in colour 12, one pixel outside the area.
    void ExpectSunken(const cRect& area, const char* which) const {
        EXPECT_EQ(Pixel(area.right + 1, area.top), kScroll) << which << " right edge";
        EXPECT_EQ(Pixel(area.right + 1, area.bottom), kScroll) << which << " right edge, low";
        EXPECT_EQ(Pixel(area.left + 2, area.bottom + 1), kScroll) << which << " bottom edge";
        EXPECT_EQ(Pixel(area.left + 2, area.top - 1), kWork) << which << " top edge";
        EXPECT_EQ(Pixel(area.left - 1, area.top + 1), kWork) << which << " left edge";
    }

    std::array<COLORREF, 5> mSaved{};
    std::unique_ptr<cWindow> mFrame;
    cVantorStatusBar* mBar = nullptr;
};

} // namespace

TEST_F(StatusBarTest, TheFullPaintDrawsTheTopLinesAndThreeSunkenBoxes) {
    const cRect client = mBar->GetBounds();
    const LONG width = client.right - client.left + 1;
    // The top line in colour 8, the line below it in colour 0.
    EXPECT_TRUE(AllOf(cRect{0, 0, width - 1, 1}, kText));
    const LONG gap = mBar->GetHeight(1);
    EXPECT_TRUE(AllOf(cRect{0, gap, width - 1, gap + 1}, kScroll));
    ExpectSunken(mBar->GetMessageBox(), "message");
    ExpectSunken(mBar->GetField2Box(), "second");
    ExpectSunken(mBar->GetField3Box(), "third");
    // The boxes from the right: a gap of 4 widths at the right end and
    // between the boxes.
    const LONG boxGap = mBar->GetWidth(4);
    EXPECT_EQ(mBar->GetField3Box().right + 1, width - boxGap);
    EXPECT_EQ(mBar->GetField2Box().right + 1, mBar->GetField3Box().left - 1 - boxGap);
    EXPECT_EQ(mBar->GetMessageBox().left - 1, boxGap - 1);
    EXPECT_EQ(mBar->GetMessageBox().right + 1, mBar->GetField2Box().left - 1 - boxGap);
    testkit::SaveWindowPng(mBar->GetHandle(), "status_bar_boxes");
}

TEST_F(StatusBarTest, TheRightHandFieldsAreTwelveWidthsOfWWideWhateverTheyHold) {
    const LONG twelve = 12 * mBar->GetTextExtent(cString("W"));
    for (const char* text : {"", "i", "Record: 1 of 123456789012345"}) {
        mBar->SetField2(cString(text));
        mBar->SetField3(cString(text));
        Paint();
        for (const cRect& box : {mBar->GetField2Box(), mBar->GetField3Box()})
            // From the left edge to the right edge, both taken in.
            EXPECT_EQ((box.right + 1) - (box.left - 1) + 1, twelve) << text;
    }
}

TEST_F(StatusBarTest, AShorterTextErasesTheLongerOneFirst) {
    const cRect box = mBar->GetField2Box();
    mBar->SetField2(cString("WWWWWW"));
    const LONG wide = mBar->GetTextExtent(cString("WWWWWW"));
    const LONG narrow = mBar->GetTextExtent(cString("i"));
    const cRect tail{box.left + narrow + 2, box.top, box.left + wide, box.bottom};
    ASSERT_TRUE(AnyOf(tail, kText)) << "the long text is drawn";
    // Narrower: the box is emptied before the new text goes in.
    mBar->SetField2(cString("i"));
    EXPECT_TRUE(AllOf(tail, kBar));
    EXPECT_TRUE(AnyOf(cRect{box.left, box.top, box.left + narrow + 2, box.bottom}, kText));
    // Wider: drawn in full again.
    mBar->SetField2(cString("WWWWWW"));
    EXPECT_TRUE(AnyOf(tail, kText));
}

TEST_F(StatusBarTest, AWiderTextCoversTheOneItReplaces) {
    const cRect box = mBar->GetField2Box();
    mBar->SetField2(cString("WWWW"));
    const LONG old = mBar->GetTextExtent(cString("WWWW"));
    const cString dots("..........................");
    ASSERT_GT(mBar->GetTextExtent(dots), old);
    const cRect upper{box.left, box.top, box.left + old, box.top + box.Height() / 2 - 1};
    ASSERT_TRUE(AnyOf(upper, kText)) << "the old text is drawn";
    // The dots lie on the line: above it nothing of the old text is left.
    mBar->SetField2(dots);
    EXPECT_TRUE(AllOf(upper, kBar));
}

// A text of the same width (the record position moving on by one) leaves
// exactly what a full paint of the new text shows: the old digits are gone.
TEST_F(StatusBarTest, ANewTextOfTheSameWidthLeavesNothingOfTheOld) {
    const cRect box = mBar->GetMessageBox();
    const auto pixels = [&] {
        std::vector<COLORREF> all;
        HDC dc = GetDC(mBar->GetHandle());
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x)
                all.push_back(GetPixel(dc, x, y));
        ReleaseDC(mBar->GetHandle(), dc);
        return all;
    };
    for (const auto& [before, after] : {std::pair{"Record: 2 of ?", "Record: 3 of ?"},
                                        std::pair{"Record: 18 of 40", "Record: 19 of 40"}}) {
        mBar->SetMessage(cString(before));
        mBar->SetMessage(cString(after));
        const std::vector<COLORREF> updated = pixels();
        Paint();
        EXPECT_EQ(updated, pixels()) << before << " then " << after;
    }
}

TEST_F(StatusBarTest, EmptyFieldsStayBlankAndTheMessageFieldIsAlwaysDrawn) {
    mBar->SetMessage(cString("Zevra for Windows"));
    mBar->SetField2(cString("left"));
    mBar->SetField3(cString("right"));
    mBar->ClearField2();
    mBar->ClearField3();
    Paint();
    EXPECT_TRUE(AllOf(mBar->GetField2Box(), kBar));
    EXPECT_TRUE(AllOf(mBar->GetField3Box(), kBar));
    EXPECT_TRUE(AnyOf(mBar->GetMessageBox(), kText));
    mBar->ClearAll();
    EXPECT_TRUE(AllOf(mBar->GetMessageBox(), kBar));
}

TEST_F(StatusBarTest, AWholeBarMessageCoversTheFieldsUntilTheNextFieldUpdate) {
    mBar->SetMessage(cString("Ready"));
    mBar->SetField3(cString("kept"));
    const cRect third = mBar->GetField3Box();
    mBar->ShowBarMessage(cString("Saving the form, please wait"));
    EXPECT_TRUE(mBar->IsBarMessageShown());
    // In colour 19, and the boxes' frames are gone under it.
    EXPECT_TRUE(AnyOf(mBar->GetMessageBox(), kMessage));
    EXPECT_EQ(Pixel(third.right + 1, third.top), kBar);
    EXPECT_FALSE(AnyOf(third, kText));
    testkit::SaveWindowPng(mBar->GetHandle(), "status_bar_message");
    // The next field update brings back the frames and all three fields.
    mBar->SetField2(cString("x"));
    EXPECT_FALSE(mBar->IsBarMessageShown());
    ExpectSunken(third, "third");
    EXPECT_TRUE(AnyOf(third, kText)) << "the kept text is back";
    EXPECT_FALSE(AnyOf(mBar->GetMessageBox(), kMessage));
    EXPECT_EQ(mBar->GetField3().Str(), "kept");
}

TEST_F(StatusBarTest, ABarFromADialogTemplateIsSetUpTheSame) {
    const cResourceModule resources(cString("ZVWinRes.dll"));
    cDialogItemBlock block;
    block.rect = cRect{0, 100, 600, 120};
    block.id = 77;
    block.style = WS_VISIBLE;
    block.className = cString("cVantorStatusBar");
    cVantorStatusBar bar(mFrame.get(), nullptr, &resources, &block);
    EXPECT_EQ(bar.GetId(), 77);
    EXPECT_FALSE(bar.IsBarMessageShown());
    InvalidateRect(bar.GetHandle(), nullptr, TRUE);
    UpdateWindow(bar.GetHandle());
    HDC dc = GetDC(bar.GetHandle());
    // The same background, lines and boxes as the main window's bar.
    EXPECT_EQ(GetPixel(dc, 5, 0), kText);
    EXPECT_EQ(GetPixel(dc, 5, bar.GetHeight(1)), kScroll);
    EXPECT_EQ(GetPixel(dc, bar.GetMessageBox().left + 3, bar.GetMessageBox().top + 3), kBar);
    ReleaseDC(bar.GetHandle(), dc);
    bar.SetMessage(cString("From a template"));
    EXPECT_EQ(bar.GetMessage().Str(), "From a template");
}
