// The run structure of a free-form report: the aggregates over summaries,
// the run records of groups and their look-up, the record array's growth,
// column items reading values from a real database, the column list's
// look-ups, and the run's parts and pages.

#include "reports/report_column_list.h"
#include "reports/report_mode_guard.h"
#include "reports/run_page.h"

#include "layout/model/display_field.h"
#include "layout/model/rect_shape.h"

#include "engine/session/tests/engine_fixture.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The codes for the zero-count check. The codes 3 and 128 in the table further down are not among
// them, and there the answer expected is 0.
constexpr WORD kAllCodes[] = {kAggregateSum,      kAggregateAverage, kAggregateCount,
                              kAggregateMaximum,  kAggregateMinimum, kAggregateVariance,
                              kAggregateDeviation};

// Folds the values into a record by hand, without an accumulator, so the aggregate test rests on
// ComputeAggregate alone. Only the summaries are filled; the record's positions stay as
// constructed.
cRunRecord Summaries(std::initializer_list<double> values) {
    cRunRecord r;
    for (double v : values) {
        r.sum += v;
        r.sumSquares += v * v;
        // The count is still the number of earlier values here, so the first value is taken as it
        // is. Raising the count before these two lines would let the record's starting minimum and
        // maximum take part in the comparison.
        r.minimum = r.count == 0 ? v : std::min(r.minimum, v);
        r.maximum = r.count == 0 ? v : std::max(r.maximum, v);
        ++r.count;
    }
    return r;
}

} // namespace

TEST(ReportStructure, AggregatesFollowTheirCodes) {
    const cRunRecord none;
    // Average, variance and deviation divide by the count, so a record without values needs an
    // answer of its own: 0.0 for every code in the list.
    for (WORD code : kAllCodes)
        EXPECT_EQ(ComputeAggregate(code, none), 0.0) << "count 0, code " << code;
    // Chosen for whole results: the sum is 40 and the squares add up to 232, so the mean is 5, the
    // variance 232 / 8 - 25 = 4 and the deviation 2. The division is by n; by n - 1 the variance
    // would be about 4.57.
    const cRunRecord values = Summaries({2, 4, 4, 4, 5, 5, 7, 9});
    struct Case {
        WORD code;
        double expected;
    } cases[] = {
        {kAggregateSum, 40},
        {kAggregateAverage, 5},
        {kAggregateCount, 8},
        {kAggregateMaximum, 9},
        {kAggregateMinimum, 2},
        {kAggregateVariance, 4},
        {kAggregateDeviation, 2},
        {3, 0},
        {128, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ComputeAggregate(c.code, values), c.expected) << "code " << c.code;
    // 0.1 three times: sumSquares / n - mean^2 comes out slightly negative.
    const cRunRecord same = Summaries({0.1, 0.1, 0.1});
    // The comparison is exact, so the small negative difference has to be raised to zero. A square
    // root taken of it would be NaN, which equals nothing and would fail the next check.
    EXPECT_EQ(ComputeAggregate(kAggregateVariance, same), 0.0);
    EXPECT_EQ(ComputeAggregate(kAggregateDeviation, same), 0.0);
}

TEST(ReportStructure, RunModeDependsOnThePassLevelAndGroupType) {
    struct Case {
        // Levels above the type give run mode, as 2 over 1 does, and equal ones do not. The last
        // row is the exception: 9 is above 5 and still gives 0.
        WORD level, type, expected;
    } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 1, 1}, {2, 2, 0}, {3, 2, 1}, {3, 1, 1}, {9, 5, 0},
    };
    for (const Case& c : cases) {
        cReportColumnItem item(0, 1, 10, 0);
        WORD flag = 0;
        item.SetPassLevel(c.level, c.type, flag);
        EXPECT_EQ(IsRunMode(item, c.type), c.expected) << c.level << "/" << c.type;
        EXPECT_EQ(flag, c.expected);
        // Rows that expect 0 matter here: SetPassLevel may raise the flag but not clear it. One
        // flag passed through several calls therefore tells whether any of them found run mode.
        WORD kept = 1;
        item.SetPassLevel(c.level, c.type, kept);
        EXPECT_EQ(kept, 1) << "a set flag stays";
    }
}

TEST(ReportStructure, RecordArraysGrowByTheirFirstRoomAndRefuseSizesThatDoNotFit) {
    // Elements of 4 bytes, the size of a DWORD, with room for 3 at first.
    cRecordArray array(4, 3);
    const DWORD v = 0xA1B2C3D4;
    EXPECT_EQ(array.GetCapacity(), 3u);
    // Index 7 needs eight places, so the room goes from 3 to 6 to 9. Growing once would not be
    // enough.
    EXPECT_EQ(array.Set(7, &v), 1);
    EXPECT_EQ(array.GetCapacity(), 9u) << "grown twice by 3";
    DWORD back = 0;
    EXPECT_EQ(array.Get(7, &back), 1);
    EXPECT_EQ(back, v);
    // Indexes count from 0, so 9 is the first one outside a capacity of 9. Reading there is
    // answered with 0 and does not grow the array.
    EXPECT_EQ(array.Get(9, &back), 0);
    // Element size times room does not fit in size_t, so the constructor must throw instead of
    // allocating from a wrapped product.
    EXPECT_THROW(cRecordArray(std::numeric_limits<std::size_t>::max() / 2, 4), cCodedException);
}

TEST(ReportStructure, RunsAreFoundByPositionOneStepAtATime) {
    cReportColumnItem owner(0, 1, 10, 0);
    WORD flag = 0;
    // Level 1 puts the owner in run mode for plain groups. The accumulator consults the owner
    // again at each Add, which is why changing the level near the end of this test changes what
    // Add does.
    owner.SetPassLevel(1, kGroupTypePlain, flag);
    cAccumulator runs(&owner, kGroupTypePlain);
    cRunRecord found;
    EXPECT_EQ(runs.Lookup(0, found), 0) << "no runs yet";
    // Runs begin at 0 (before the first group), 1, 4 and 9: a group that
    // starts at a position closes the run before just before it, and the
    // value given starts the next run.
    runs.CloseRun(1, 0.0, 1);
    runs.CloseRun(4, 5.0, 0);
    runs.CloseRun(9, 7.0, 0);
    runs.CloseRun(12, 1.0, 0);
    // Four calls close four runs. The run begun at 12 with 1.0 is still open and is not counted.
    ASSERT_EQ(runs.GetRunCount(), 4u);
    EXPECT_EQ(runs.Lookup(0, found), 1);
    EXPECT_EQ(found.last, 0u);
    EXPECT_EQ(found.count, 0u);
    struct Case {
        DWORD position;
        WORD answer;
        DWORD first, last;
        double sum;
        DWORD cursor;
    } cases[] = {
        {1, 1, 1, 3, 0.0, 1},   {3, 1, 1, 3, 0.0, 1}, {4, 1, 4, 8, 5.0, 2}, {8, 1, 4, 8, 5.0, 2},
        {11, 1, 9, 11, 7.0, 3}, {12, 0, 0, 0, 0, 3},  {2, 1, 1, 3, 0.0, 1},
    };
    // The order of the rows is part of the test, since each look-up starts from the cursor the
    // last one left. Position 12 lies in the open run, so it is not found and the cursor stays at
    // 3; position 2 then has to step back from 3 to 1.
    for (const Case& c : cases) {
        cRunRecord r;
        EXPECT_EQ(runs.Lookup(c.position, r), c.answer) << c.position;
        EXPECT_EQ(runs.GetCursor(), c.cursor) << c.position;
        // A failed look-up has no run to compare, so the zeros in the row for 12 are not checked.
        if (c.answer) {
            EXPECT_EQ(r.first, c.first) << c.position;
            EXPECT_EQ(r.last, c.last) << c.position;
            EXPECT_EQ(r.sum, c.sum) << c.position;
        }
    }
    // The cursor stood on run 1 after the last row. From the start, position 11 is reached only by
    // stepping over the runs before it.
    runs.ResetCursor();
    EXPECT_EQ(runs.Lookup(11, found), 1) << "from the first run forwards";
    EXPECT_EQ(found.first, 9u);

    // In run mode every value added closes the run it ends.
    runs.Add(4.0, 0, 15);
    // The value added at 15 closes the run 12 to 14 and becomes the start of the next one, so 4.0
    // is not part of the sum looked up below.
    EXPECT_EQ(runs.GetRunCount(), 5u);
    EXPECT_EQ(runs.Lookup(14, found), 1);
    EXPECT_EQ(found.sum, 1.0) << "the run 12 to 14 began with 1.0";
    WORD off = 0;
    owner.SetPassLevel(0, kGroupTypePlain, off);
    runs.Add(4.0, 0, 16);
    EXPECT_EQ(runs.GetRunCount(), 5u) << "out of run mode values only add up";
    // The open run holds the 4.0 that began it at 15 and the 4.0 added at 16.
    EXPECT_EQ(runs.Current().sum, 8.0);
}

TEST(ReportStructure, FiveThousandGroupsKeepEverySubtotal) {
    cReportColumnItem owner(0, 1, 10, 0);
    cReportColumnItem amount(0, 1, 10, 0);
    amount.SetCounting(1);
    cAccumulator& perGroup = amount.GetAccumulator(&owner, kGroupTypePlain);
    EXPECT_EQ(&amount.GetAccumulator(&owner, kGroupTypePlain), &perGroup) << "made once";
    // Group g holds records 3g .. 3g + 2 with values g, g, g.
    constexpr DWORD kGroups = 5000;
    DWORD position = 0;
    for (DWORD g = 0; g < kGroups; ++g) {
        // Closes the group before and opens this one. With a last argument of 1 the value given is
        // not counted, so three adds make a count of 3. The first call, at position 0, closes an
        // empty run ahead of group 0, hence the one run more than there are groups.
        perGroup.CloseRun(position, 0.0, 1);
        for (int r = 0; r < 3; ++r)
            perGroup.Add(double(g), 0, position++);
    }
    // No later group closes the last one. Without this call its run would stay open and the
    // look-ups for group 4999 would find nothing.
    perGroup.CloseRun(position, 0.0, 1);
    ASSERT_EQ(perGroup.GetRunCount(), kGroups + 1);
    WORD decimals = 0;
    for (DWORD g = 0; g < kGroups; ++g) {
        // Asks from the middle record of each group and then from its last, so any position within
        // a run must lead to it. Group 2 holds records 6 to 8 and sums to 6. Whole numbers of this
        // size are exact in a double, so plain equality will do.
        ASSERT_EQ(amount.GroupValue(&owner, kGroupTypePlain, 3 * g + 1, kAggregateSum, decimals),
                  3.0 * g)
            << "group " << g;
        ASSERT_EQ(amount.GroupValue(&owner, kGroupTypePlain, 3 * g + 2, kAggregateCount, decimals),
                  3.0);
    }
    EXPECT_EQ(amount.GroupValue(&amount, kGroupTypePlain, 1, kAggregateSum, decimals), 0.0)
        << "no accumulator for those groups";
}

// Adds nothing to the engine fixture; it gives these tests a suite name of their own with an open
// session and the fixture's columns.
class ReportColumnValues : public enginetest::EngineFixture {};

TEST_F(ReportColumnValues, TextsGiveValuesDecimalsAndBlanks) {
    const WORD session = mSession->GetSessionNumber();
    struct Case {
        std::vector<const char*> texts;
        WORD blankAsZero;
        WORD decimals;
        double count, minimum, sum;
    } cases[] = {
        {{"12.500"}, 0, 3, 1, 12.5, 12.5},
        {{"12"}, 0, 0, 1, 12, 12},
        {{"3", "1.25", "", "4"}, 0, 2, 3, 1.25, 8.25},
        {{"3", "", "4"}, 1, 0, 3, 0, 7},
        {{"", ""}, 0, 0, 0, 0, 0},
    };
    // The decimals are the most found in any text, trailing zeros included: "12.500" gives 3, and
    // "3", "1.25", "4" give 2. A blank is left out, or counts as 0 when blankAsZero is set, which
    // turns the minimum of "3", "", "4" into 0.
    for (const Case& c : cases) {
        // A fresh item for each row, because totals and decimals build up over an item's life.
        cReportColumnItem item(0, mAmount, 10, c.blankAsZero);
        item.SetCounting(1);
        item.SetFieldType(DBTYPE_NUMBER);
        DWORD key = 0;
        for (const char* text : c.texts)
            item.AccumulateText(text, session, key++, 0);
        WORD decimals = 0;
        const std::string what =
            std::to_string(c.texts.size()) + " texts, blanks " + std::to_string(c.blankAsZero);
        // GrandValue also writes the decimals, so it has to run before they are checked.
        EXPECT_EQ(item.GrandValue(kAggregateCount, decimals), c.count) << what;
        EXPECT_EQ(decimals, c.decimals) << what;
        EXPECT_EQ(item.GrandValue(kAggregateMinimum, decimals), c.minimum) << what;
        EXPECT_DOUBLE_EQ(item.GrandValue(kAggregateSum, decimals), c.sum) << what;
    }
    cReportColumnItem text(0, mName, 20, 0);
    text.SetCounting(1);
    text.SetFieldType(DBTYPE_TEXT);
    text.AccumulateText("Bremen", session, 0, 0);
    WORD decimals = 0;
    EXPECT_EQ(text.GrandValue(kAggregateCount, decimals), 1.0) << "a text counts as 0.0";
    EXPECT_EQ(text.GrandValue(kAggregateSum, decimals), 0.0);

    // Set up like the number items above but without SetCounting, so the text must leave the
    // totals untouched.
    cReportColumnItem idle(0, mAmount, 10, 0);
    idle.SetFieldType(DBTYPE_NUMBER);
    idle.AccumulateText("5", session, 0, 0);
    EXPECT_EQ(idle.GrandValue(kAggregateCount, decimals), 0.0) << "not counting";
}

TEST_F(ReportColumnValues, RecordsOfTheDatabaseAreAccumulated) {
    AddPerson("Ann", "10.5");
    AddPerson("Bob", "");
    AddPerson("Cy", "4.25");
    const WORD session = mSession->GetSessionNumber();
    cReportColumnItem amount(0, mAmount, 10, 0);
    amount.SetCounting(1);
    amount.SetFieldType(DBTYPE_NUMBER);
    WORD set = 0, record = 0;
    // Stops the test on failure, since the loop below would otherwise walk a record set that was
    // not opened.
    ASSERT_EQ(DbOpenAllRecords(session, &set), DB_OK);
    DWORD key = 0;
    for (DBSTATUS s = DbFirstRecord(session, set, &record); s == DB_OK;
         s = DbNextRecord(session, set, &record))
        amount.AccumulateRecord(record, session, key++, 0, 0);
    DbCloseRecordSet(session, set);
    // The key rises for every record visited, the one with the empty amount included; only the
    // count of values leaves that one out.
    EXPECT_EQ(key, 3u);
    WORD decimals = 0;
    EXPECT_EQ(amount.GrandValue(kAggregateCount, decimals), 2.0) << "the empty amount is skipped";
    EXPECT_DOUBLE_EQ(amount.GrandValue(kAggregateSum, decimals), 14.75);
    // "4.25" sets the number of decimals, although "10.5" was read first with only one.
    EXPECT_EQ(decimals, 2);
}

TEST(ReportStructure, TheColumnListFindsItsItems) {
    cGraphicList layout(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    const cString program("Amount * 2");
    std::vector<std::unique_ptr<cGraphicObject>> objects;
    objects.push_back(std::make_unique<cDisplayField>(&layout, a, cRect{}, 5, kFieldKindDatabase, 0,
                                                      30, 0, nullptr));
    objects.push_back(std::make_unique<cDisplayField>(&layout, a, cRect{}, 6, kFieldKindDatabase, 0,
                                                      30, 0, nullptr));
    objects.push_back(std::make_unique<cDisplayField>(&layout, a, cRect{}, 7, kFieldKindDatabase, 0,
                                                      10, 0, nullptr));
    objects.push_back(std::make_unique<cDisplayField>(&layout, a, cRect{}, 0, kFieldKindSummary, 1,
                                                      10, 0, nullptr));
    objects.push_back(std::make_unique<cDisplayField>(&layout, a, cRect{}, 0, kFieldKindDerived, 0,
                                                      40, 0, &program));
    objects.push_back(std::make_unique<cRectShape>(&layout, a, cRect{}));
    // Holds plain pointers; the objects vector keeps ownership and is declared earlier, so it
    // outlives both this array and the column list.
    cGraphicObjectArray fields;
    for (const auto& o : objects)
        fields.push_back(o.get());
    cReportColumnList list(fields, 1);
    ASSERT_EQ(list.Count(), 3u) << "the database fields";
    auto& derived = list.AddDerived(dynamic_cast<cDisplayField&>(*objects[4]), 0xFFFE);
    // Adding a derived item also writes the given id into the display field itself, which was
    // created with 0.
    EXPECT_EQ(dynamic_cast<cDisplayField&>(*objects[4]).GetFieldId(), 0xFFFE);
    EXPECT_EQ(derived.IsDerived(), 1);
    EXPECT_EQ(derived.GetColumn(), 40);
    EXPECT_EQ(list.FindByColumn(30)->GetFieldId(), 5) << "the first of two";
    EXPECT_EQ(list.FindByColumn(99), nullptr);
    // The column decides first: 40 finds the derived item although its id is not 0. With the
    // unknown column 99 further down, field id 7 decides and leads to the item at column 10.
    EXPECT_EQ(list.FindColumn(40, 0), &derived);
    // Field 9 is not in the layout, so an item is made for it at column 0. It brings the count to
    // five: three database fields, the derived one and this one.
    cReportColumnItem& hidden = list.FindOrAddByField(9);
    EXPECT_EQ(hidden.GetColumn(), 0);
    EXPECT_EQ(&list.FindOrAddByField(9), &hidden) << "made once";
    EXPECT_EQ(list.FindColumn(99, 7)->GetColumn(), 10);
    EXPECT_EQ(list.Count(), 5u);
    list.Sort();
    std::vector<WORD> columns;
    for (std::size_t i = 0; i < list.Count(); ++i)
        columns.push_back(list.At(i)->GetColumn());
    // Ascending by column, so the item without a place in the layout comes first, and both items
    // at 30 are kept.
    EXPECT_EQ(columns, (std::vector<WORD>{0, 10, 30, 30, 40}));
    list.SetActiveAll(0);
    for (std::size_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.At(i)->GetFlags() & kItemActive, 0);
}

TEST(ReportStructure, RunPartsTakeTheirBandsObjectsAndPagesFindByNumber) {
    cGraphicList layout(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{10, -5, 20, 5}));
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{10, 20, 20, 30}));
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{10, 50, 20, 60}));
    // The bands meet at 50. The third shape starts exactly there and goes to the body alone, so a
    // band's lower edge does not belong to it.
    const cRunPart header(cReportPart(kPartPageHeader, cRect{0, 0, 100, 50}), layout);
    const cRunPart body(
        cReportPart(cReportPartRecord{kPartTrailingSub, 0, 3, 0, 0, 4}, cRect{0, 50, 100, 90}),
        layout);
    EXPECT_EQ(header.GetObjects().size(), 2u) << "a band at 0 takes objects above it too";
    EXPECT_EQ(body.GetObjects().size(), 1u);
    EXPECT_EQ(body.GetGroupType(), kGroupTypeYear);
    EXPECT_EQ(header.IsRunMode(), 0) << "no break column";
    // Both parts were built from the same layout, and building them must leave none of its objects
    // selected.
    EXPECT_EQ(layout.CountSelected(), 0u);

    cRunPageList pages;
    EXPECT_EQ(pages.LastPageNumber(), 0);
    EXPECT_EQ(pages.PageByNumber(1), nullptr);
    // Numbering starts at 3, so a page's number is not its index in the list. 2 and 6, just
    // outside either end, must give null.
    for (WORD n : {3, 4, 5})
        pages.Append(std::make_unique<cRunPage>(n, 0));
    EXPECT_EQ(pages.FirstPageNumber(), 3);
    EXPECT_EQ(pages.LastPageNumber(), 5);
    EXPECT_EQ(pages.PageByNumber(4)->mPageNumber, 4);
    EXPECT_EQ(pages.PageByNumber(2), nullptr);
    EXPECT_EQ(pages.PageByNumber(6), nullptr);
    cRunPage& page = *pages.PageByNumber(3);
    page.AddPlacement(&header, 50);
    page.AddRecordPlacement(&body, 7, 40);
    page.AddRecordPlacement(&body, 9, 40);
    // Only record placements move the position range. Had the header counted, with its position of
    // 0, the first position would be 0 and not 7.
    EXPECT_EQ(page.mHasRecords, 1);
    EXPECT_EQ(page.mFirstPosition, 7u);
    EXPECT_EQ(page.mLastPosition, 9u);
    ASSERT_EQ(page.PlacementCount(), 3u);
    EXPECT_EQ(page.PlacementAt(0).position, 0u);
    // A placement keeps the address of its part, so the parts have to outlive the pages; here they
    // are declared before the page list.
    EXPECT_EQ(page.PlacementAt(0).part, &header);
}

TEST_F(ReportColumnValues, TheModeGuardHoldsReportModeForItsLifeAndOneReportAtATime) {
    const WORD session = mSession->GetSessionNumber();
    const auto state = [&] {
        // Starting at 9 makes a value that the call did not write stand out in the comparison.
        BYTE bytes[2] = {9, 9};
        WORD defined = 9;
        EXPECT_EQ(DbGetReportState(session, bytes, &defined), DB_OK);
        return std::vector<int>{bytes[0], bytes[1], defined};
    };
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 0}));
    {
        // The braces bound the guard's life: report mode begins with its constructor and ends with
        // its destructor, which the check after the block relies on.
        cReportModeGuard guard(*mSession);
        EXPECT_EQ(state(), (std::vector<int>{1, 0, 1}));
        guard.SetRunState(3);
        EXPECT_EQ(state(), (std::vector<int>{1, 3, 1}));
        // A second report on the session is refused, and the state it set
        // is taken back to the running report's.
        EXPECT_EQ(enginetest::ThrownStatus([&] { cReportModeGuard second(*mSession); }),
                  DBERR_REPORTACTIVE);
        // A constructor that throws gets no destructor call, so the refused guard has to restore
        // the state itself before it leaves. The 3 in the middle shows that the run state came
        // back too, not just report mode.
        EXPECT_EQ(state(), (std::vector<int>{1, 3, 1})) << "the running report keeps its mode";
    }
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 0})) << "out of report mode";
    {
        cReportModeGuard again(*mSession);
        EXPECT_EQ(state(), (std::vector<int>{1, 0, 1})) << "a later run begins again";
    }
    // With no report active, ending one is still answered with DB_OK, so a repeated end is not an
    // error.
    EXPECT_EQ(DbEndReport(session), DB_OK) << "ending none";
}
