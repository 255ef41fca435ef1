// The sort dialogs' key list on a real window: a press on the selected
// key's direction image turns it (two presses give it back), a press
// elsewhere does not; with image clicks off, or on a key without images,
// nothing turns; keys move up and down inside the list; loaded keys are put
// in level order.

#include "query/owner_draw_sort_list_box.h"
#include "query/owner_draw_sort_object.h"
#include "query/tests/query_env.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cell_bitmap.h"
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

// Puts the key list on a real frame window. The frame is visible because the tests click on
// painted lines and count their pixels. The raw list pointer may not be used once TearDown has
// reset the frame.
class SortList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Sort"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 240, 200});
        list = new cOwnerDrawSortListBox(frame.get(), cRect{4, 4, 204, 164}, 18435);
        images = std::make_unique<cCellBitmap>(querytest::Resources(), 500, 2, 1);
    }
    void TearDown() override {
        // The entries go while the list still exists, so before its parent frame. The images they
        // were filled with are a member and last until after TearDown.
        list->DeleteAllItems();
        frame.reset();
    }
    void Fill(std::vector<std::string> names, const cCellBitmap* pictures) {
        std::vector<cString> texts;
        for (const std::string& n : names)
            texts.emplace_back(n.c_str());
        ASSERT_EQ(list->FillWithSortEntries(texts, pictures), static_cast<int>(names.size()));
        // Key 0 starts out selected, since a press on an image turns only the key that was
        // selected before it. The pump lets the list paint.
        list->SetSelection(0);
        testkit::Pump();
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetKeyAt(i)->GetText().Str());
        return out;
    }
    // A press in the middle of the direction image of entry `index`, or of
    // its text.
    void PressOn(int index, bool image) {
        const cRect row = list->GetItemRect(index);
        // The strip holds two images side by side, so a quarter of its width is the middle of one:
        // in a strip 32 wide an image takes 16 and its middle is at 8. The text is pressed 10
        // pixels in from the right edge.
        const LONG x = image ? row.left + images->GetWidth() / 4 : row.right - 10;
        testkit::Click(list->GetHandle(), x, (row.top + row.bottom) / 2);
        testkit::Pump();
    }

    std::unique_ptr<cWindow> frame;
    cOwnerDrawSortListBox* list = nullptr;
    std::unique_ptr<cCellBitmap> images;
};

TEST_F(SortList, PressesOnTheSelectedKeysImageTurnItsDirection) {
    // The image-click setting and the press to make, then the state expected after it: both keys'
    // directions (0 ascending, 1 descending), whether the press counted as one on the image, and
    // the selected row.
    struct Step {
        const char* what;
        WORD imageClick;
        int entry;
        bool onImage;
        WORD direction0, direction1;
        WORD pressOnImage;
        int selected;
    };
    // The steps build on one another. Key 1 needs two presses with image clicks on: the first only
    // selects it and leaves its direction at 0, and the last one turns it to 1.
    const Step steps[] = {
        {"on the selected key's image", 1, 0, true, 1, 0, 1, 0},
        {"again: back to ascending", 1, 0, true, 0, 0, 1, 0},
        {"on its text", 1, 0, false, 0, 0, 0, 0},
        {"on another key's image: selects it only", 1, 1, true, 0, 0, 0, 1},
        {"image clicks off", 0, 1, true, 0, 0, 0, 1},
        {"image clicks on again", 1, 1, true, 0, 1, 1, 1},
    };
    Fill({"Name", "City"}, images.get());
    ASSERT_FALSE(list->GetKeyAt(0)->GetImageRect().IsEmpty()) << "drawn with its image";
    for (const Step& s : steps) {
        list->SetImageClick(s.imageClick);
        PressOn(s.entry, s.onImage);
        EXPECT_EQ(list->GetKeyAt(0)->GetDirection(), s.direction0) << s.what;
        EXPECT_EQ(list->GetKeyAt(1)->GetDirection(), s.direction1) << s.what;
        EXPECT_EQ(list->GetPressOnImage(), s.pressOnImage) << s.what;
        EXPECT_EQ(list->GetSelection(), s.selected) << s.what;
    }
}

TEST_F(SortList, KeyWithoutImagesNeverTurns) {
    Fill({"Name"}, nullptr);
    EXPECT_TRUE(list->GetKeyAt(0)->GetImageRect().IsEmpty());
    // The place is worked out from the fixture's own images, so the press lands where an image
    // would have been.
    PressOn(0, true);
    EXPECT_EQ(list->GetKeyAt(0)->GetDirection(), cOwnerDrawSortObject::kAscending);
    EXPECT_EQ(list->GetPressOnImage(), 0);
}

TEST_F(SortList, SelectedKeyMovesInsideTheList) {
    Fill({"A", "B", "C"}, images.get());
    struct Step {
        // The answer is the row the key ends on, or -1 when no key is selected.
        int select, delta, answer;
        std::vector<std::string> order;
    };
    // Each move starts from the order the one before left, and a move past an end stops there: in
    // B, A, C the key at row 1 is A, and moving it by 5 takes it to row 2, which gives B, C, A.
    const Step steps[] = {
        {0, -1, 0, {"A", "B", "C"}}, {0, 1, 1, {"B", "A", "C"}},   {1, 5, 2, {"B", "C", "A"}},
        {2, -2, 0, {"A", "B", "C"}}, {-1, 1, -1, {"A", "B", "C"}},
    };
    for (const Step& s : steps) {
        list->SetSelection(s.select);
        EXPECT_EQ(list->MoveSelected(s.delta), s.answer);
        EXPECT_EQ(Texts(), s.order);
    }
    // Plain strings are refused: none is added, and the three keys stay.
    EXPECT_EQ(list->FillFromStrings({cString("plain")}), 0);
    EXPECT_EQ(list->GetCount(), 3);
}

// A key's direction image shows on its line: dark on a plain line, light on
// the selected line's highlight, where dark ink would vanish.
TEST_F(SortList, TheDirectionImageShowsOnTheSelectedLineToo) {
    // Fill selects row 0, so the first line is painted with the highlight and the second with the
    // plain window colour.
    Fill({"Name", "City"}, images.get());
    struct Case {
        const char* what;
        int entry;
        COLORREF ground, ink;
    } cases[] = {
        {"the selected key", 0, GetSysColor(COLOR_HIGHLIGHT), RGB(255, 255, 255)},
        {"a key not selected", 1, GetSysColor(COLOR_WINDOW), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT image = list->GetKeyAt(c.entry)->GetImageRect().ToRECT();
        // An empty rectangle would give no pixels to count and hide the real cause, so it stops
        // the test first.
        ASSERT_LT(image.left, image.right);
        EXPECT_GT(testkit::PixelCount(list->GetHandle(), image, c.ground), 0)
            << "the line's own colour around the image";
        EXPECT_GT(testkit::PixelCount(list->GetHandle(), image, c.ink), 0) << "the image's ink";
    }
}

TEST(SortObject, CollectionSortsByLevel) {
    cOrderedCollection pairs(cCollection::Ownership::Owns);
    // Added in an order that is wrong read either way, so only a real sort by level gives 1, 2, 3.
    for (const WORD level : {3, 1, 2})
        pairs.Add(std::make_unique<cSortObject>(level, nullptr));
    pairs.Sort();
    std::vector<WORD> levels;
    for (std::size_t i = 0; i < pairs.Count(); ++i)
        levels.push_back(pairs.AtAs<cSortObject>(i)->GetLevel());
    EXPECT_EQ(levels, (std::vector<WORD>{1, 2, 3}));
}

} // namespace
