// Owner-drawn entries and lists: shortened texts, greyed entries, the
// lists' texts and enabled words, dragging over a disabled entry, the item
// helper's order and measures, and the bitmap list's tiles as pictures.
#include "controls/lists/lb_item_helper.h"
#include "controls/lists/owner_draw_bitmap_list_box.h"
#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A pane whose pixels the test reads.
class DrawingPane : public cPane {
public:
    // A white ground, so that drawn pixels can be told from it by their exact colour.
    DrawingPane(cVisual* parent, const cRect& frame) : cPane(parent, frame) {
        SetBackColor(RGB(255, 255, 255));
    }
    // Reads from the window through a DC of its own, so it sees what has reached the pane; a point
    // outside the visible area gives CLR_INVALID, which matches no colour tested here.
    COLORREF Pixel(int x, int y) {
        HDC dc = GetDC(GetHandle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(GetHandle(), dc);
        return c;
    }
    // Right and bottom are excluded, as in the rectangles drawn: {0, 0, 200, 20} reads 4000
    // pixels.
    int Count(const cRect& r, COLORREF colour) {
        int n = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }
};

class OwnerDrawLists : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    // A member of the fixture, so it outlives the panes and lists that the test bodies create as
    // its children.
    cWindow frame{nullptr, cString("OwnerDrawLists"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 400, 300}};
};

// Checks both sides of the fit: the result is narrow enough, and it has not lost more characters
// than needed.
TEST_F(OwnerDrawLists, TextsAreShortenedWithThreeDotsToFit) {
    DrawingPane pane(&frame, cRect{0, 0, 300, 40});
    const cString none;
    cOwnerDrawStrObject entry(none, 0);
    struct Case {
        const char* text;
        LONG width;
        bool shortened;
    };
    // "Abcd" at width 2 first becomes "A...", which is 4 long and still too wide, and then "...",
    // where shortening stops.
    const Case cases[] = {
        {"Fits", 300, false}, {"A text far too long for the rectangle", 80, true},
        {"Abcd", 2, true},    {"Abc", 2, false}, // three characters are never shortened
        {"", 2, false},
    };
    for (const Case& c : cases) {
        cString text(c.text);
        entry.FitText(pane, text, cRect{0, 0, c.width, 16});
        // A text that fits, or is too short to shorten, must come back unchanged.
        if (!c.shortened) {
            EXPECT_EQ(text.Str(), c.text) << c.text;
            continue;
        }
        const std::string got = text.Str();
        ASSERT_GE(got.size(), 3u) << c.text;
        EXPECT_EQ(got.substr(got.size() - 3), "...") << c.text;
        // Bare dots may be wider than the rectangle, since nothing more can be taken away.
        EXPECT_TRUE(got.size() == 3 || pane.GetTextExtent(text) <= c.width) << c.text;
        // As long as fits: one more character would not.
        if (got.size() > 3 && got.size() < std::string(c.text).size()) {
            // The result holds size - 3 characters of the text, so size - 2 takes one more: "A
            // te..." is tried again as "A tex...". A result as long as the original is left out,
            // as there the dots replaced characters without any being removed.
            const std::string longer = std::string(c.text).substr(0, got.size() - 2) + "...";
            EXPECT_GT(pane.GetTextExtent(cString(longer)), c.width) << c.text;
        }
    }
}

// Grey has to win over both the pane's text colour and the highlight text colour.
TEST_F(OwnerDrawLists, ADisabledEntryIsGreyAlsoWhenSelected) {
    DrawingPane pane(&frame, cRect{0, 0, 300, 60});
    const cString text("MMMMMM");
    cOwnerDrawStrObject entry(text, 0);
    const cRect rect{0, 0, 200, 20};
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    for (WORD selected : {0, 1}) {
        entry.SetEnabled(0);
        // Each round starts from white, so no ink of the round before is counted.
        pane.FillRect(cRect{0, 0, 300, 60}, RGB(255, 255, 255));
        entry.HighlightItem(pane, rect, 1, selected);
        EXPECT_GT(pane.Count(rect, grey), 10) << selected;
        EXPECT_EQ(pane.Count(rect, RGB(0, 0, 0)), 0) << selected;
        if (selected) {
            // The last pixel inside the rectangle, far from the short text, shows that the
            // highlight fills the whole row.
            EXPECT_EQ(pane.Pixel(199, 19), GetSysColor(COLOR_HIGHLIGHT));
        }
        // The stored rectangle is the full one passed in, not the one moved in by the indent.
        EXPECT_EQ(entry.GetItemRect(), rect);
    }
    // Enabled and not selected: in the pane's text colour.
    entry.SetEnabled(1);
    pane.FillRect(cRect{0, 0, 300, 60}, RGB(255, 255, 255));
    entry.HighlightItem(pane, rect, 1, 0);
    EXPECT_EQ(pane.Count(rect, grey), 0);
    EXPECT_GT(pane.Count(rect, RGB(0, 0, 0)), 10);
}

TEST_F(OwnerDrawLists, StyleBitsAddToTheListsFont) {
    DrawingPane pane(&frame, cRect{0, 0, 300, 60});
    const cString text("MMMMMM");
    cOwnerDrawStrObject plain(text, 0);
    // The style goes in the high byte; bit 0 stays clear, so both entries borrow `text`, which is
    // declared before them and outlives them.
    cOwnerDrawStrObject bold(text, static_cast<WORD>(kFontBold << 8));
    EXPECT_EQ(bold.GetFontStyle(), kFontBold);
    const cRect rect{0, 0, 200, 20};
    plain.DrawItem(pane, rect, 1);
    const int plainInk = pane.Count(rect, RGB(0, 0, 0));
    // Without clearing, the plain text's ink would be counted with the bold one's and the
    // comparison would prove nothing.
    pane.FillRect(cRect{0, 0, 300, 60}, RGB(255, 255, 255));
    bold.DrawItem(pane, rect, 1);
    EXPECT_GT(pane.Count(rect, RGB(0, 0, 0)), plainInk);
}

// Entries that count themselves.
class CountedEntry : public cOwnerDrawStrObject {
public:
    // The copy is needed because the temporary string is gone once the base constructor has run.
    CountedEntry(const char* text)
        : cOwnerDrawStrObject(cString(text), cOwnerDrawStrObject::kOwnCopy) {
        ++alive;
    }
    ~CountedEntry() override { --alive; }
    static int alive;
};
// Shared by the tests of the program run, so each test that adds such entries has to end with it
// back at 0.
int CountedEntry::alive = 0;

// The inner block ends the list's life before the last count, which can then show that the
// destructor deleted the entries.
TEST_F(OwnerDrawLists, AListOwnsItsEntriesAndAnswersTheirTexts) {
    {
        cBaseOwnerDrawListBox list(&frame, cRect{10, 10, 200, 150}, 50);
        for (const char* t : {"Red", "Green", "Blue"})
            list.AddItem(new CountedEntry(t));
        EXPECT_EQ(CountedEntry::alive, 3);
        EXPECT_EQ(list.GetItemText(1).Str(), "Green");
        // LB_GETTEXT answers the length without the terminating zero: 4 for "Blue". Index 3 is one
        // past the last entry and gives LB_ERR.
        char buffer[16] = "";
        EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)),
                  4);
        EXPECT_STREQ(buffer, "Blue");
        EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETTEXTLEN, 0, 0), 3);
        EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)),
                  LB_ERR);
        EXPECT_EQ(list.IsCurrentEnabled(), 1) << "no selection";
        list.SetCurrentEnabled(0); // no selection: nothing
        // A text that matches nothing gives -1 and must leave the three entries as they were,
        // which the loop checks.
        EXPECT_EQ(list.SetEnabledByText(cString("Purple"), 0), -1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.GetEntryAt(i)->GetEnabled(), 1);
        // "green" finds "Green": the comparison ignores case.
        EXPECT_EQ(list.SetEnabledByText(cString("green"), 0), 1);
        EXPECT_EQ(list.GetEntryAt(1)->GetEnabled(), 0);
        // Disabling does not keep an entry from being selected by a call; the enabled word is then
        // read through the selection.
        list.SetSelection(1);
        EXPECT_EQ(list.IsCurrentEnabled(), 0);
        list.SetAllEnabled(1);
        EXPECT_EQ(list.IsCurrentEnabled(), 1);
        EXPECT_EQ(list.FillFromStrings({cString("x")}), 0) << "the base adds nothing";
    }
    EXPECT_EQ(CountedEntry::alive, 0) << "the list deleted its entries";
}

// A list whose window goes before the list itself (its parent window closed
// first, as a tool bar's or a dialog's is) still deletes its entries.
TEST_F(OwnerDrawLists, EntriesGoWithTheWindowWhenItIsDestroyedFirst) {
    auto parent = std::make_unique<cWindow>(nullptr, cString("Owner"), WS_OVERLAPPEDWINDOW,
                                            cRect{0, 0, 300, 200});
    // Declared after its parent, so the list object goes first at the end of the test, although
    // its window has gone long before.
    cOwnerDrawStrListBox list(parent.get(), cRect{10, 10, 200, 150}, 51);
    for (const char* t : {"One", "Two"})
        list.AddItem(new CountedEntry(t));
    ASSERT_EQ(CountedEntry::alive, 2);
    // Destroys the child window of the list as well, while both C++ objects live on. The count is
    // checked before the list's destructor runs, so the entries must have gone during the window's
    // destruction.
    DestroyWindow(parent->GetHandle());
    EXPECT_EQ(CountedEntry::alive, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

// The same drag is made twice, from row 1 to row 3, first with an enabled and then with a disabled
// current entry.
TEST_F(OwnerDrawLists, DraggingDoesNotLeaveADisabledCurrentEntry) {
    cOwnerDrawStrListBox list(&frame, cRect{10, 10, 200, 150}, 51);
    ASSERT_EQ(
        list.FillFromStrings({cString("One"), cString("Two"), cString("Three"), cString("Four")}),
        4);
    // Rows are h high, so y = h + 1 lies just inside row 1 and 3 * h + 1 just inside row 3; with h
    // = 16 these are 17 and 49. A height of 0 would put both points in one row.
    const LONG h = list.GetItemRect(0).Height();
    ASSERT_GT(h, 0);
    // Enabled: the selection follows the held mouse.
    testkit::PressMouse(list.GetHandle(), 5, h + 1);
    testkit::MoveMouse(list.GetHandle(), 5, 3 * h + 1);
    testkit::ReleaseMouse(list.GetHandle(), 5, 3 * h + 1);
    EXPECT_EQ(list.GetSelection(), 3);
    // The current entry disabled: it stays.
    list.SetSelection(1);
    // Works on the current entry, so the selection has to be set first.
    list.SetCurrentEnabled(0);
    // Pressed on the row that is already current, so the press itself does not move the selection
    // and only the drag is tested.
    testkit::PressMouse(list.GetHandle(), 5, h + 1);
    testkit::MoveMouse(list.GetHandle(), 5, 3 * h + 1);
    testkit::ReleaseMouse(list.GetHandle(), 5, 3 * h + 1);
    EXPECT_EQ(list.GetSelection(), 1);
    testkit::SaveWindowPng(list.GetHandle(), "owner_draw_string_list");
}

TEST_F(OwnerDrawLists, TheHelperOrdersNullEntriesLastAndMeasuresThemAsALine) {
    cZevraLBItemHelper helper;
    // The entries borrow these strings, so the strings are declared first and outlive them.
    const cString apple("Apple"), pear("Pear"), empty;
    cOwnerDrawStrObject a(apple, 0), p(pear, 0), e(empty, 0);
    struct Case {
        const cObject* left;
        const cObject* right;
        int order;
    };
    // A null on the left gives 1 and on the right -1, which puts null entries behind the others;
    // two nulls are equal.
    const Case cases[] = {
        {nullptr, nullptr, 0}, {nullptr, &a, 1}, {&a, nullptr, -1},
        {&a, &p, -1},          {&p, &a, 1},      {&a, &a, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.Compare(c.left, c.right), c.order);
    DrawingPane pane(&frame, cRect{0, 0, 150, 40});
    LONG width = 0, height = 0;
    helper.MeasureItem(pane, nullptr, width, height);
    // A null entry gets the pane's full width and the height of one line.
    EXPECT_EQ(width, 150);
    EXPECT_EQ(height, pane.GetLineHeight());
    // Starts as something other than null, so that the null checked below can only come from the
    // call.
    const char* text = "x";
    EXPECT_EQ(helper.GetItemTextPointer(&e, text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(helper.GetItemTextPointer(&a, text), 1);
    EXPECT_STREQ(text, "Apple");
    // A sorted list asks the helper.
    cBaseOwnerDrawListBox list(&frame, cRect{10, 10, 200, 150}, 52,
                               WS_VISIBLE | LBS_NOTIFY | LBS_SORT);
    // Added out of order; with LBS_SORT the list places each entry by its text, so the ends must
    // be "Apple" and "Cherry". Each entry copies its text, because the string passed is a
    // temporary.
    for (const char* t : {"Cherry", "Apple", "Banana"})
        list.AddItem(new cOwnerDrawStrObject(cString(t), cOwnerDrawStrObject::kOwnCopy));
    EXPECT_EQ(list.GetItemText(0).Str(), "Apple");
    EXPECT_EQ(list.GetItemText(2).Str(), "Cherry");
}

TEST_F(OwnerDrawLists, TheBitmapListsTileAsAPicture) {
    const cResourceModule own(win::ThisModule(), cString("lists tests"));
    DrawingPane pane(&frame, cRect{0, 0, 120, 120});
    // A font whose text line is 16 pixels high.
    HFONT font = nullptr;
    // Tries heights from 10 to 23 and stops at the first that gives a line of 16, as the pixel
    // positions below are worked out for that line height.
    for (int size = 10; size < 24 && pane.GetLineHeight() != 16; ++size) {
        if (font)
            DeleteObject(font);
        font =
            CreateFont(size, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
        SendMessage(pane.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    ASSERT_EQ(pane.GetLineHeight(), 16);
    const cString caption("Page");
    cOwnerDrawBitmapStrObject tile(&pane, pane, caption, own, 1);
    ASSERT_NE(tile.GetPicture(), nullptr);
    ASSERT_EQ(tile.GetPicture()->GetWidth(), 32);
    EXPECT_EQ(tile.GetUserData(), &pane);
    EXPECT_TRUE(tile.GetTextRect().IsEmpty()) << "empty before the first painting";
    // 120 x (2 x 2 + 32 + 16 + 4).
    const cRect measured = tile.MeasureItem(pane, 2);
    // 4 + 32 + 16 + 4 = 56: the indent above and below, the picture, the line and 4 more.
    EXPECT_EQ(measured, (cRect{0, 0, 120, 56}));
    const COLORREF green = RGB(0, 160, 0);
    struct Case {
        WORD enabled;
        COLORREF caption;
    };
    const Case cases[] = {
        {1, RGB(0, 0, 0)}, {0, GetSysColor(4)}, // system colour 4
    };
    for (const Case& c : cases) {
        tile.SetEnabled(c.enabled);
        // Clears the caption of the round before, whose colour would otherwise still be there.
        pane.FillRect(cRect{0, 0, 120, 120}, RGB(255, 255, 255));
        tile.DrawItem(pane, measured, 2);
        testkit::SaveWindowPng(pane.GetHandle(),
                               c.enabled ? "bitmap_list_tile" : "bitmap_list_tile_disabled");
        // The picture at x 44, 4 below the top.
        EXPECT_EQ(pane.Pixel(44, 4), green);
        // The picture is centred: (120 - 32) / 2 = 44, so its 32 pixels run from x 44 to 75 and
        // from y 4 to 35. This is its last corner; the next three points lie just outside its
        // left, right and lower edges.
        EXPECT_EQ(pane.Pixel(75, 35), green);
        EXPECT_EQ(pane.Pixel(43, 4), RGB(255, 255, 255));
        EXPECT_EQ(pane.Pixel(76, 20), RGB(255, 255, 255));
        EXPECT_EQ(pane.Pixel(44, 36), RGB(255, 255, 255));
        // The caption under it, 36 below the top.
        EXPECT_EQ(tile.GetTextRect(), (cRect{0, 36, 120, 56}));
        // The caption area is the bottom 20 pixels, 56 - 20 = 36: the line of 16 and the 4 below
        // it.
        EXPECT_GT(pane.Count(cRect{0, 36, 120, 56}, c.caption), 5) << c.enabled;
    }
    // A selected tile fills its caption area with the highlight.
    tile.SetEnabled(1);
    tile.HighlightItem(pane, measured, 2, 1);
    // Just inside the caption area's upper left corner, clear of the centred picture above it.
    EXPECT_EQ(pane.Pixel(1, 37), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pane.Pixel(44, 4), green) << "the picture keeps its own";
    DeleteObject(font);

    // In the list: built tile by tile, measured by the list's helper.
    cOwnerDrawBitmapListBox list(&frame, cRect{150, 10, 270, 200}, 53, WS_VISIBLE | LBS_NOTIFY);
    // Set before the tiles are added, since the expected height counts this 2 twice, as the indent
    // did for the single tile.
    list.GetOwnHelper().SetDrawOption(2);
    // Strings alone add no tiles, so the two added next have the indices 0 and 1.
    EXPECT_EQ(list.FillFromStrings({cString("x")}), 0);
    list.AddItem(new cOwnerDrawBitmapStrObject(list, cString("One"), own, 1));
    list.AddItem(new cOwnerDrawBitmapStrObject(list, cString("Two"), own, 1));
    // Uses the list's own line height, because the 16-pixel font was set only on the pane. The
    // second tile's top equals the height of the first.
    const LONG height = 2 * 2 + 32 + list.GetLineHeight() + 4;
    EXPECT_EQ(list.GetItemRect(1).top, height);
    EXPECT_EQ(list.GetItemText(1).Str(), "Two");
    testkit::SaveWindowPng(list.GetHandle(), "bitmap_list");
}

} // namespace
