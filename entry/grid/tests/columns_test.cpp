// The position arithmetic, hit tests, moves and copies of a table view's
// columns, and the undo snapshot built on them.

#include "entry/grid/table_view_settings.h"
#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/visual/font.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Builds a laid-out list: ids count from 1 and titles from "A", so widths {80, 60} give column 1
// "A" starting at 0 and column 2 "B" starting at 80.
std::unique_ptr<cColumnList> Columns(std::initializer_list<WORD> widths, WORD margin = 0) {
    auto list = std::make_unique<cColumnList>();
    WORD id = 1;
    for (WORD width : widths) {
        const std::string title(1, static_cast<char>('A' + id - 1));
        list->Add(std::make_unique<cColumn>(id++, width, 0, cString(title.c_str())));
    }
    list->SetBorderMargin(margin);
    list->RecalcPositions();
    return list;
}

// Joins the titles in list order, so a whole arrangement compares as one string such as "BCAD".
std::string Order(const cColumnList& list) {
    std::string order;
    for (std::size_t i = 0; i < list.Count(); ++i)
        order += list.ColumnAt(i)->GetName().Buffer();
    return order;
}

TEST(ColumnList, FindsTheColumnUnderAPosition) {
    const auto list = Columns({80, 60});
    struct Case {
        LONG x;
        bool clamped;
        WORD status;
        LONG index;
        const char* why;
    } cases[] = {
        {80, false, 0, 0, "a border belongs to the column on its left"},
        {81, false, 0, 1, "one past the border is the next column"},
        {140, false, 0, 1, "the total width is the last column"},
        {141, false, 3, -1, "past the total width is outside"},
        {-1, false, 3, -1, "left of the list is outside"},
        {141, true, 0, 1, "clamped: past the end is the last column"},
        {-5, true, 0, 0, "clamped: left of the list is column 0"},
    };
    // With widths 80 and 60, column 0 ends at 80 and column 1 runs from 81 to 140, both included.
    // The index is compared only where the status is 0.
    for (const Case& c : cases) {
        LONG index = -1;
        const WORD status =
            c.clamped ? list->FindColumnAtClamped(c.x, index) : list->FindColumnAt(c.x, index);
        EXPECT_EQ(status, c.status) << c.why;
        if (c.status == 0) {
            EXPECT_EQ(index, c.index) << c.why;
        }
    }
    cColumnList empty;
    LONG index = 0;
    // An empty list has no column to clamp to, so both searches answer 5, not the 3 used for a
    // position outside.
    EXPECT_EQ(empty.FindColumnAt(0, index), 5);
    EXPECT_EQ(empty.FindColumnAtClamped(0, index), 5);
}

TEST(ColumnList, BorderTestUsesTheMargin) {
    const auto list = Columns({80, 60}, 4);
    // The range runs past both edges of the border zone, so 74 and 81 must answer 0.
    for (LONG x = 70; x <= 90; ++x) {
        LONG index = -1;
        const WORD on = list->IsOnColumnBorder(x, index);
        // Column 0 ends at 80: 75 to 80 are its border; 81 lies in column 1,
        // whose border is at 140.
        EXPECT_EQ(on, x >= 75 && x <= 80 ? 1 : 0) << "x = " << x;
    }
    LONG index = -1;
    // 137 lies 3 short of column 1's end at 140, within the margin of 4.
    EXPECT_EQ(list->IsOnColumnBorder(137, index), 1);
    EXPECT_EQ(index, 1);
    LONG right = 0;
    EXPECT_EQ(list->GetTextRight(1, right), 0);
    // The text stops a margin short of the column's end: 140 - 4 = 136.
    EXPECT_EQ(right, 136);
}

TEST(ColumnList, MovesAColumnAndLaysTheListOutAgain) {
    struct Case {
        LONG destination;
        LONG source;
        WORD status;
        const char* order;
    } cases[] = {
        {2, 0, 0, "BCAD"}, {0, 2, 0, "CABD"},  {3, 3, 0, "ABCD"},
        {4, 0, 3, "ABCD"}, {0, -1, 3, "ABCD"},
    };
    // The destination is the index the column has after the move: taking A from 0 to 2 gives BCAD.
    // Valid indices are 0 to 3, so 4 and -1 answer 3 and leave the order alone.
    for (const Case& c : cases) {
        auto list = Columns({10, 20, 30, 40});
        EXPECT_EQ(list->MoveColumn(c.destination, c.source), c.status);
        EXPECT_EQ(Order(*list), c.order) << c.destination << " <- " << c.source;
        // The std::string makes this compare characters, not pointers. Moving a column onto itself
        // succeeds without marking the list modified.
        EXPECT_EQ(list->IsModified(), std::string(c.order) != "ABCD" ? 1 : 0);
        // Each start must be the sum of the widths before it: BCAD has widths 20, 30, 10 and 40,
        // and so starts 0, 20, 50 and 60.
        LONG expected = 0;
        for (std::size_t i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->ColumnAt(i)->GetStart(), expected);
            expected += list->ColumnAt(i)->GetWidth();
        }
    }
}

TEST(ColumnList, LooksUpAndCopies) {
    auto list = Columns({10, 20, 30});
    list->ColumnAt(2)->SetName(cString("dup"));
    // A second column with id 2, at index 3; index 1 already has that id.
    list->Add(std::make_unique<cColumn>(2, 5, 0, cString("second 2")));
    EXPECT_EQ(list->FindById(2), 1) << "the first of two columns with one id";
    EXPECT_EQ(list->FindById(99), -1);
    LONG id = 0;
    // The list now has indices 0 to 3, so 7 and -1 are both out of range; the id lookup reports
    // that as 2 and the width lookup as 3.
    EXPECT_EQ(list->GetColumnId(7, id), 2);
    LONG width = 0;
    EXPECT_EQ(list->GetColumnWidth(-1, width), 3);

    auto four = Columns({1, 2, 3, 4});
    const auto two = Columns({70, 90});
    two->ColumnAt(0)->SetName(cString(std::string(600, 't').c_str()));
    four->CopyFrom(*two);
    ASSERT_EQ(four->Count(), 4u);
    EXPECT_EQ(four->ColumnAt(0)->GetWidth(), 70);
    EXPECT_EQ(four->ColumnAt(1)->GetWidth(), 90);
    EXPECT_EQ(four->ColumnAt(2)->GetWidth(), 3) << "columns past the source's stay";
    EXPECT_EQ(four->ColumnAt(3)->GetWidth(), 4);
    EXPECT_EQ(four->ColumnAt(0)->GetName().Length(), 600u) << "titles of any length survive";
    EXPECT_EQ(four->ColumnAt(0)->IsCustomised(), 1);

    cColumnList one;
    one.CopyFrom(*two);
    EXPECT_EQ(one.Count(), 2u) << "a shorter list grows to the source's count";
}

TEST(ColumnList, StartsSumPast16Bits) {
    auto list = std::make_unique<cColumnList>();
    for (WORD i = 0; i < 250; ++i)
        list->Add(std::make_unique<cColumn>(i, 160, 0, cString("x")));
    list->RecalcPositions();
    // 249 * 160 is 39840, past 32767, the largest signed 16-bit value, so a start kept in 16
    // signed bits would not hold it.
    EXPECT_EQ(list->ColumnAt(249)->GetStart(), 249 * 160);
    EXPECT_EQ(list->GetTotalWidth(), 250u * 160);
    LONG index = 0;
    EXPECT_EQ(list->FindColumnAt(249 * 160 + 5, index), 0);
    EXPECT_EQ(index, 249);
}

// Gives each test a fresh description with columns 80, 60 and 40 wide, set up after the startup
// calls.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ValueTypesStartup();
        FontRegistryStartup();
        TableViewStartup();
        info.SetColumns(Columns({80, 60, 40}));
    }
    static LONG WidthOf(const cTableViewInfo& i, std::size_t c) {
        return i.GetColumns()->ColumnAt(c)->GetWidth();
    }
    cTableViewInfo info;
};

TEST_F(Settings, KeepsOnlyTheLastChange) {
    cTableViewSettings settings(info);
    EXPECT_EQ(settings.IsChanged(), 0) << "a new snapshot has nothing to undo";

    settings.NoteColumnChange(*info.GetColumns());
    info.GetColumns()->ColumnAt(0)->SetWidth(100);
    // Writes over the first recording: the held width of column 0 goes from 80 to 100, so the 80
    // can no longer be restored.
    settings.NoteColumnChange(*info.GetColumns());
    info.GetColumns()->ColumnAt(0)->SetWidth(120);
    ASSERT_EQ(settings.IsChanged(), 1);
    EXPECT_EQ(settings.GetChangeKind(), cTableViewSettings::kColumnChange);
    EXPECT_EQ(WidthOf(*settings.GetInfo(), 0), 100) << "the state before the second change";

    const cFont font(cString("DejaVu Sans"), 20, 0);
    settings.NoteFontChange(info);
    EXPECT_EQ(settings.GetChangeKind(), cTableViewSettings::kFontChange);
    EXPECT_EQ(WidthOf(*settings.GetInfo(), 0), 120) << "a font change keeps the widths too";

    EXPECT_EQ(settings.ReleaseInfo(), 1);
    EXPECT_EQ(settings.IsChanged(), 0) << "released: nothing to undo, never a null snapshot";
    EXPECT_EQ(settings.GetInfo(), nullptr);
    settings.NoteColumnChange(*info.GetColumns());
    ASSERT_NE(settings.GetInfo(), nullptr) << "the next change makes the snapshot again";
    EXPECT_EQ(WidthOf(*settings.GetInfo(), 0), 120);
}

TEST_F(Settings, AssignMakesTheHeaderTheBoldCellFont) {
    cTableViewInfo source;
    source.SetFonts(cFont(cString("DejaVu Serif"), 14, 0));
    source.SetTextColor(0x000000FF);
    // source was never given columns, so this must carry over the fonts and colour and keep info's
    // own three columns.
    info.Assign(source);
    const cRegisteredFont* cell = info.GetCellFont()->GetFont();
    const cRegisteredFont* header = info.GetHeaderFont()->GetFont();
    ASSERT_TRUE(cell && header);
    EXPECT_EQ(std::string(cell->GetFace().Buffer()), "DejaVu Serif");
    EXPECT_EQ(cell->GetSize(), 14);
    EXPECT_EQ(header->GetSize(), 14);
    // Masked, so other style bits in the header font do not matter.
    EXPECT_EQ(header->GetStyle() & kFontBold, kFontBold);
    EXPECT_EQ(info.GetTextColor(), 0x000000FFu);
    EXPECT_EQ(info.GetColumns()->Count(), 3u) << "a source without columns leaves them";
}

} // namespace
