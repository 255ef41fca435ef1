// The colour and pattern lists of the resource library and the palettes the
// drawing tools name colours and patterns by.
#include "controls/palettes/color_list.h"
#include "controls/palettes/color_palette.h"
#include "controls/palettes/pattern_list.h"
#include "controls/palettes/pattern_palette.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/kernel.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

namespace {

// Loads colour and pattern lists from two modules and checks what the list items and the palettes
// built on them answer. The test program's own resources supply small lists with known contents
// and some that are damaged; ZVWinRes.dll supplies the full-sized palettes. List items read a
// resource in their constructor, so a bad list shows up as an exception there, while an index past
// the end is answered quietly with 0 or null.
class Lists : public ::testing::Test {
protected:
    Lists() : own(win::ThisModule(), cString("controls tests")) {}
    cResourceModule own;
};

TEST_F(Lists, AColourIsTheHighByteOfEachChannel) {
    const cMultiColorItem list(own, 1);
    ASSERT_EQ(list.GetCount(), 2);
    // Red is in the lowest byte and blue in the third, as in a COLORREF: 0x0080FF is red 0xFF,
    // green 0x80, blue 0. The next value, 0x340000, is blue 0x34 alone.
    EXPECT_EQ(list.GetColor(0), 0x0080FFu) << "red 255, green 128, blue 0";
    EXPECT_EQ(list.GetColor(1), 0x340000u);
    // Black has the value 0 too, so a caller has to compare the index with the count to tell the
    // two apart.
    EXPECT_EQ(list.GetColor(2), 0u) << "past the count";
    EXPECT_EQ(list.GetColor(0xFFFF), 0u);
}

TEST_F(Lists, APatternListAnswersItsNumbersAndBrushes) {
    const cMultiPatternItem list(own, 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetPattern(0), 2u);
    EXPECT_EQ(list.GetPattern(2), 17u);
    EXPECT_EQ(list.GetPattern(3), 0u) << "past the count";
    const auto brush = list.MakeBrush(1);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetPattern(), 4);
    // The brush comes out black on white, standard colours 8 and 0, with only the pattern taken
    // from the list entry.
    EXPECT_EQ(brush->GetColor(), StandardColor(8));
    EXPECT_EQ(brush->GetBackground(), StandardColor(0));
    EXPECT_EQ(list.MakeBrush(3), nullptr);
}

TEST_F(Lists, DamagedOrMissingListsAreRefused) {
    struct Case {
        const char* what;
        UINT type;
        UINT id;
        cResourceException::Cause cause;
    };
    const Case cases[] = {
        {"colours promised but not there", 1024, 2, cResourceException::Cause::Damaged},
        {"no room for the count", 1024, 3, cResourceException::Cause::Damaged},
        {"patterns promised but not there", 1025, 2, cResourceException::Cause::Damaged},
        {"no such colour list", 1024, 9, cResourceException::Cause::NotFound},
        {"no such pattern list", 1025, 9, cResourceException::Cause::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor must throw, so reaching the line after it is the failure. The type picks
        // the class: 1024 is a colour list, 1025 a pattern list.
        try {
            if (c.type == 1024)
                cMultiColorItem list(own, c.id);
            else
                cMultiPatternItem list(own, c.id);
            ADD_FAILURE() << "not refused";
        } catch (const cResourceException& e) {
            EXPECT_EQ(e.GetCause(), c.cause);
        }
    }
}

TEST_F(Lists, TheApplicationsPalettes) {
    const cColorPalette standard(16);
    ASSERT_EQ(standard.Count(), 88u);
    EXPECT_EQ(standard.GetAt(0)->GetValue(), StandardColor(0));
    EXPECT_EQ(standard.GetAt(87)->GetValue(), StandardColor(87));
    // The last valid index is 87, and past it the palette answers null where the list item answers
    // 0.
    EXPECT_EQ(standard.GetAt(88), nullptr);
    EXPECT_EQ(cColor(StandardColor(0)).ToRGB(), RGB(255, 255, 255)) << "standard white";
    EXPECT_EQ(cColor(StandardColor(8)).ToRGB(), RGB(0, 0, 0)) << "standard black";
    // Colours 5 and 0 are both white: the first one found is the lower.
    EXPECT_EQ(standard.IndexOfValue(StandardColor(5)), 5);
    const cColorPalette fromList(own, 1);
    ASSERT_EQ(fromList.Count(), 2u);
    EXPECT_EQ(fromList.GetAt(0)->GetValue(), 0x0080FFu);

    const cResourceModule library(cString("ZVWinRes.dll"));
    const cPatternPalette patterns(library, 128);
    // Fatal, because the checks below read entries that a shorter list would not have.
    ASSERT_GE(patterns.Count(), 30u) << "the pattern pop-up shows entries 1 to 29";
    EXPECT_EQ(patterns.GetAt(2), 2u);
    EXPECT_EQ(patterns.GetAt(patterns.Count()), 0u);
    const cColorPalette colours(library, 128);
    EXPECT_EQ(colours.Count(), 88u);
    EXPECT_EQ(colours.GetAt(0)->GetValue(), 0xFFFFFFu);
    EXPECT_EQ(colours.GetAt(8)->GetValue(), 0u);
}

TEST_F(Lists, IndexOfAnswersTheLowerOfTwoEqualColours) {
    cColorPalette palette(own, 1);
    // List 1 already holds this colour at index 0, so the new entry becomes a duplicate at index
    // 2. The search has to answer 0.
    palette.Add(std::make_unique<cColorEntry>(cColor(0x0080FF)));
    EXPECT_EQ(palette.IndexOf(cColor(0x0080FF)), 0);
    EXPECT_EQ(palette.IndexOfValue(0x123456), -1);
}

} // namespace
