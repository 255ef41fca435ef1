// The parts of a free-form report: where a part of each kind goes, how
// inserting and removing parts moves the bands and the layout's objects,
// the parts of a new report, their names over a real database, the part
// table, and the stored records of parts, sort entries, options and their
// holder, written and read back through a real object stream.

#include "reports/report_options.h"
#include "reports/report_part_list.h"
#include "reports/report_parts_and_sort.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/rect_shape.h"

#include "engine/session/tests/engine_fixture.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/tests/stream_bytes.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/modal_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace persisttest;

namespace {

// A list of parts of the kinds given, each 50 units high, one under the
// other.
cReportPartList PartsOf(std::initializer_list<WORD> kinds) {
    cReportPartList parts;
    LONG top = 0;
    for (WORD kind : kinds) {
        // Each band's bottom is the next one's top, so {2, 5, 8} gives bands 0 to 50, 50 to 100
        // and 100 to 150. The positions expected in the tests below are worked out from this.
        parts.Append(
            std::make_unique<cReportPart>(kind, cRect{0, top, kReportLayoutWidth, top + 50}));
        top += 50;
    }
    return parts;
}

// Flattens the list to its kinds, so that one comparison covers the number of parts and their
// order.
std::vector<WORD> Kinds(const cReportPartList& parts) {
    std::vector<WORD> kinds;
    for (std::size_t i = 0; i < parts.Count(); ++i)
        kinds.push_back(parts.At(i)->GetKind());
    return kinds;
}

// The tops alone show how far each band has moved; where a height matters, the tests compare the
// whole band.
std::vector<LONG> Tops(const cReportPartList& parts) {
    std::vector<LONG> tops;
    for (std::size_t i = 0; i < parts.Count(); ++i)
        tops.push_back(parts.At(i)->GetBandRect().top);
    return tops;
}

// The raw pointer is taken before ownership moves to the layout. It lets a test watch the box
// being moved and is valid only while the layout keeps the box.
cRectShape* AddBox(cGraphicList& layout, const cRect& frame) {
    auto box = std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(), frame);
    cRectShape* kept = box.get();
    layout.Append(std::move(box));
    return kept;
}

// Installs the resource module for each test. TearDown runs before the fixture's members are
// destroyed, so the application never keeps a pointer to a module that is gone.
class ReportResources : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFormReportsStartup();
        SetAppResourceModule(&mResources);
    }
    void TearDown() override { SetAppResourceModule(nullptr); }
    cResourceModule mResources{cString("ZVWinRes.dll")};
};

} // namespace

// A part goes after the lower kinds and before the higher ones. The table also fixes which side of
// an equal kind it takes: kinds 2, 5 and 7 go in front of the one already there, kinds 4, 6, 8 and
// 9 behind it. So a second 4 in {2, 3, 4, 5, 8} gets index 3, as does a second 5, which lands in
// front of the existing body.
TEST(ReportParts, EachKindGoesToItsPlace) {
    struct Case {
        std::initializer_list<WORD> list;
        WORD kind;
        std::size_t index;
    } cases[] = {
        {{2, 5, 8}, 1, 0},
        {{1, 2, 5, 8}, 2, 1},
        {{2, 5, 8}, 2, 0},
        {{1, 2, 5, 8}, 3, 2},
        {{1, 2}, 3, 2},
        {{2, 3, 4, 5, 8}, 4, 3},
        {{2, 3, 4, 5, 8}, 5, 3},
        {{2, 5, 6, 8}, 6, 3},
        {{2, 5, 6, 7, 8}, 7, 3},
        {{2, 5, 8, 9}, 8, 3},
        {{2, 5}, 8, 2},
        {{2, 5, 8, 9}, 9, 4},
        {{}, 8, 0},
        {{}, 2, 0},
    };
    for (const Case& c : cases) {
        const cReportPartList parts = PartsOf(c.list);
        // The candidate has an empty band: its kind and the kinds in the list are what decide the
        // place here.
        EXPECT_EQ(parts.InsertionIndex(cReportPart(c.kind, cRect{})), c.index)
            << "kind " << c.kind << " into " << c.list.size() << " parts";
    }
}

TEST(ReportParts, InsertingAndRemovingMoveTheBandsAndObjectsBelow) {
    cGraphicList layout(nullptr);
    cRectShape* header = AddBox(layout, {10, 10, 100, 30});   // in the page header
    cRectShape* body = AddBox(layout, {10, 60, 100, 80});     // in the body
    cRectShape* footer = AddBox(layout, {10, 110, 100, 130}); // in the page footer
    cReportPartList parts = PartsOf({2, 5, 8});

    // In the middle: a 30-unit sub-summary before the body.
    parts.InsertPart(layout, std::make_unique<cReportPart>(kPartLeadingSub, cRect{0, 0, 100, 30}),
                     1);
    // The new part takes the body's old top, 50, and everything from there on moves down by its 30
    // units: the body from 50 to 80, the footer from 100 to 130. The boxes starting in those bands
    // move by the same amount, 60 to 90 and 110 to 140.
    EXPECT_EQ(Kinds(parts), (std::vector<WORD>{2, 4, 5, 8}));
    EXPECT_EQ(Tops(parts), (std::vector<LONG>{0, 50, 80, 130}));
    // Of the band passed in, the height and the horizontal extent survive; the vertical position
    // comes from the list.
    EXPECT_EQ(parts.At(1)->GetBandRect(), (cRect{0, 50, 100, 80})) << "its height is kept";
    EXPECT_EQ(header->GetOuterRect().top, 10) << "above the new part";
    EXPECT_EQ(body->GetOuterRect().top, 90);
    EXPECT_EQ(footer->GetOuterRect().top, 140);
    // Moving objects must not leave a selection behind in the layout.
    EXPECT_EQ(layout.CountSelected(), 0u);

    // Last: only the new part moves, under the last one.
    parts.InsertPart(layout,
                     std::make_unique<cReportPart>(kPartTitleFooter, cRect{0, 500, 100, 540}), 4);
    // A part added at the end starts one unit below the last band: that band ends at 180, so the
    // new one starts at 181 and its 40 units end at 221. The passed top of 500 plays no part. The
    // insertion in the middle left no such gap.
    EXPECT_EQ(parts.At(4)->GetBandRect(), (cRect{0, 181, 100, 221}));
    EXPECT_EQ(Tops(parts), (std::vector<LONG>{0, 50, 80, 130, 181}));
    EXPECT_EQ(footer->GetOuterRect().top, 140);

    // Removing the last moves nothing; removing one in the middle moves what
    // lies below up by its height.
    std::unique_ptr<cReportPart> removed = parts.RemovePart(layout, 4);
    // The caller receives ownership of the removed part, so its kind can still be checked.
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetKind(), kPartTitleFooter);
    EXPECT_EQ(Tops(parts), (std::vector<LONG>{0, 50, 80, 130}));
    removed = parts.RemovePart(layout, 1);
    EXPECT_EQ(removed->GetKind(), kPartLeadingSub);
    // The removed part was 30 high, so the body returns from 80 to 50 and the footer from 130 to
    // 100. The boxes return to the positions they had before the first insertion.
    EXPECT_EQ(Tops(parts), (std::vector<LONG>{0, 50, 100}));
    EXPECT_EQ(body->GetOuterRect().top, 60);
    EXPECT_EQ(footer->GetOuterRect().top, 110);
    EXPECT_EQ(header->GetOuterRect().top, 10);
    // Three parts are left, so index 3 is one past the end; the answer is null and nothing is
    // removed.
    EXPECT_FALSE(parts.RemovePart(layout, 3)) << "no such part";
}

TEST(ReportParts, ANewReportGetsHeaderBodyAndFooterAroundItsObjects) {
    cGraphicList layout(nullptr);
    cRectShape* a = AddBox(layout, {200, 300, 400, 340});
    cRectShape* b = AddBox(layout, {250, 360, 300, 420});
    cReportPartList parts;
    parts.CreateDefaultParts(layout);
    EXPECT_EQ(Kinds(parts), (std::vector<WORD>{2, 5, 8}));
    EXPECT_EQ(parts.At(0)->GetBandRect(), (cRect{0, 0, kReportLayoutWidth, 50}));
    // The two boxes together reach from 300 to 420, a height of 120. The body's bottom is that
    // height plus the extra 100, counted from 0 and not from the body's top, which gives 220.
    EXPECT_EQ(parts.At(1)->GetBandRect(), (cRect{0, 50, kReportLayoutWidth, 120 + 100}));
    EXPECT_EQ(parts.At(2)->GetBandRect(), (cRect{0, 220, kReportLayoutWidth, 270}));
    // The move is one offset for all objects, taken from the topmost one: 70 - 300 = -230
    // vertically and 10 to the right. The second box therefore goes from 360 to 130 and keeps its
    // distance to the first.
    EXPECT_EQ(a->GetOuterRect(), (cRect{210, 70, 410, 110})) << "moved by (10, 70 - top)";
    EXPECT_EQ(b->GetOuterRect(), (cRect{260, 130, 310, 190}));
    EXPECT_EQ(layout.CountSelected(), 0u);
    EXPECT_EQ(parts.LastPartBottom(), 270);
    EXPECT_EQ(parts.PartsExtent(), (cRect{0, 0, kReportLayoutWidth, 270}));

    cGraphicList empty(nullptr);
    cReportPartList none;
    none.CreateDefaultParts(empty);
    EXPECT_EQ(Kinds(none), (std::vector<WORD>{2, 5, 8})) << "without objects too";
}

// The values fit a sum: 1 when the part above is a sub-summary or the body (kinds 4 to 6), plus 2
// when the part below is one. The body in {4, 5, 6} gets 3, in {4, 5, 8} it gets 1. The part asked
// about must belong to that group itself: the page header in {2, 5, 8} gets 0 although a body
// follows it.
TEST(ReportParts, NeighbourClassJoinsTheGroupParts) {
    struct Case {
        std::initializer_list<WORD> list;
        std::size_t index;
        WORD expected;
    } cases[] = {
        {{5}, 0, 0},       {{2, 5, 8}, 1, 0}, {{4, 5}, 0, 2},    {{4, 4, 5}, 1, 3},
        {{4, 5, 6}, 1, 3}, {{2, 5, 6}, 1, 2}, {{4, 5, 8}, 1, 1}, {{5, 6, 6}, 1, 3},
        {{5, 6, 8}, 1, 1}, {{2, 4}, 1, 0},    {{2, 5, 8}, 0, 0}, {{4, 6}, 1, 1},
    };
    for (const Case& c : cases) {
        const cReportPartList parts = PartsOf(c.list);
        EXPECT_EQ(parts.NeighbourClass(*parts.At(c.index)), c.expected)
            << "part " << c.index << " of " << c.list.size();
    }
}

TEST(ReportParts, TheLeastHeightIsTheTabsOrTheObjectsInTheBand) {
    cGraphicList layout(nullptr);
    cReportPart part(kPartBody, cRect{0, 100, kReportLayoutWidth, 200});
    part.SetLabelRect(cRect{1, 180, 60, 199});
    // The tab needs the room from its top to the band's bottom, 200 - 180 = 20.
    EXPECT_EQ(part.MinimumHeight(), 20) << "without a layout list, the tab";
    part.SetLayoutList(&layout);
    EXPECT_EQ(part.MinimumHeight(), 20) << "no objects";
    AddBox(layout, {10, 120, 50, 150});
    // Objects are measured from the band's top down to the lowest object's bottom: 150 - 100 = 50,
    // which outweighs the tab's 20.
    EXPECT_EQ(part.MinimumHeight(), 50);
    AddBox(layout, {10, 190, 50, 260}); // reaching below the band
    // The box ends at 260, 160 below the band's top, but the answer is limited to the band's own
    // height of 100.
    EXPECT_EQ(part.MinimumHeight(), 100) << "no more than the band";
    AddBox(layout, {10, 200, 50, 400}); // starts at the band's bottom
    EXPECT_EQ(part.MinimumHeight(), 100);
    EXPECT_EQ(layout.CountSelected(), 0u);
}

TEST(ReportParts, BandOperationsTakeTheObjectsStartingInTheBand) {
    cGraphicList layout(nullptr);
    AddBox(layout, {10, -20, 50, 10}); // above a band at 0
    AddBox(layout, {10, 30, 50, 70});
    AddBox(layout, {10, 50, 50, 60}); // starts at the next band's top
    const cReportPart header(kPartPageHeader, cRect{0, 0, kReportLayoutWidth, 50});
    const cReportPart body(kPartBody, cRect{0, 50, kReportLayoutWidth, 100});
    const cReportPart footer(kPartPageFooter, cRect{0, 100, kReportLayoutWidth, 150});
    // A band at 0 has no upper limit, so the box starting at -20 belongs to it. Its bottom is
    // exclusive: the box starting at 50 falls to the body.
    EXPECT_EQ(header.CollectBandObjects(layout).size(), 2u);
    // Measured from the highest top to the lowest bottom, 70 - (-20) = 90, even where the boxes
    // reach outside the band.
    EXPECT_EQ(header.BandObjectsHeight(layout), 90);
    // The box from 30 to 70 overlaps the body but starts in the header, so only the one from 50 to
    // 60 counts.
    EXPECT_EQ(body.BandObjectsHeight(layout), 10);
    EXPECT_EQ(footer.BandObjectsHeight(layout), 0);
    const std::unique_ptr<cGraphicList> copies = header.CopyBandObjects(layout);
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->Count(), 2u);
    EXPECT_EQ(layout.Count(), 3u) << "the layout keeps its objects";
    EXPECT_EQ(layout.CountSelected(), 0u);
}

// The boundary zone reaches 2 units to either side of the band's bottom: 198 and 202 hit, 203 does
// not. The band includes its top, 100, and excludes its bottom, so a point at 198 hits both
// boundary and band. At x = 300, the band's right edge, the boundary still answers.
TEST(ReportParts, HitTestsAndHiddenTabs) {
    cReportPart part(kPartBody, cRect{0, 100, 300, 200});
    part.SetLabelRect(cRect{1, 180, 60, 199});
    struct Case {
        cPoint at;
        WORD boundary, band, label;
    } cases[] = {
        {{150, 198}, 1, 1, 0}, {{150, 202}, 1, 0, 0}, {{300, 200}, 1, 0, 0},
        {{150, 203}, 0, 0, 0}, {{10, 185}, 0, 1, 1},  {{150, 100}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(part.HitBoundary(c.at), c.boundary) << c.at.x << "," << c.at.y;
        EXPECT_EQ(part.HitBand(c.at), c.band) << c.at.x << "," << c.at.y;
        EXPECT_EQ(part.HitLabel(c.at), c.label) << c.at.x << "," << c.at.y;
    }
    // The switch is shared by all parts, not held by this one. It has to be set back to 1, or
    // later tests in the same process would find the tabs hidden.
    SetShowPartLabels(0);
    EXPECT_EQ(part.HitLabel({10, 185}), 0);
    SetShowPartLabels(1);
}

class ReportPartNames : public ReportResources {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the resource module is installed for as
        // long as the database is open.
        ReportResources::SetUp();
        mSession = std::make_unique<cDbSession>(mDir.file("names.zdb").c_str());
        mSession->CreateDatabase();
        mCity = enginetest::AddField(*mSession->GetDatabase(), "City", DBTYPE_TEXT);
        mAmount = enginetest::AddField(*mSession->GetDatabase(), "Amount", DBTYPE_NUMBER);
    }
    void TearDown() override {
        mSession->CloseDatabase();
        ReportResources::TearDown();
    }
    // Declared before mSession and therefore destroyed after it, so the directory outlasts the
    // session whose file lies in it.
    testkit::TempDir mDir;
    std::unique_ptr<cDbSession> mSession;
    WORD mCity = 0, mAmount = 0;
};

TEST_F(ReportPartNames, APartIsNamedByItsKindAndBreak) {
    cGraphicList layout(nullptr);
    const cString program("Amount * 2");
    // Supplies the derived column numbered 30. A break on column 30 can then be resolved and is
    // shown as #30, while column 40 has no such object and ends up undefined.
    layout.Append(std::make_unique<cDisplayField>(&layout, DefaultDrawingAttributes(),
                                                  cRect{0, 0, 50, 20}, 0, kFieldKindDerived, 0, 30,
                                                  0, &program));
    // A break that cannot be resolved loses its name and its Leading or Trailing suffix alike,
    // which leaves two spaces before the bracket. The last case shows that the undefined mark wins
    // even though the field it names exists.
    struct Case {
        cReportPartRecord record;
        const char* name;
    } cases[] = {
        {{kPartPageHeader}, "Page Header"},
        {{kPartBody}, "Body"},
        {{kPartLeadingSub, kBreakOnField, mCity}, "Sub-summary by City (Leading)"},
        {{kPartTrailingSub, kBreakOnField, mCity, 0, 0, 1},
         "Sub-summary by first letter of City (Trailing)"},
        {{kPartTrailingSub, kBreakOnColumn, 0, 30}, "Sub-summary by #30 (Trailing)"},
        {{kPartTrailingSub, kBreakOnColumn, 0, 40}, "Sub-summary by  (Undefined Break)"},
        {{kPartLeadingSub, kBreakOnField, 77}, "Sub-summary by  (Undefined Break)"},
        {{kPartLeadingSub, kBreakUndefined, mCity}, "Sub-summary by  (Undefined Break)"},
    };
    for (const Case& c : cases) {
        cReportPart part(c.record, cRect{});
        // Attaching gives the part its name: the database resolves field breaks, the layout
        // resolves column breaks. No view is needed for that.
        part.Attach(nullptr, &layout, mSession->GetDatabase());
        EXPECT_STREQ(part.GetName().Buffer(), c.name);
    }
}

TEST_F(ReportPartNames, BreaksOnGoneFieldsAndColumnsBecomeUndefined) {
    cReportPartList parts = PartsOf({2, 4, 4, 5, 6, 8});
    // GetRecord hands out the part's own record, so the assignment replaces every word of it and
    // must repeat the kind.
    parts.At(1)->GetRecord() = {kPartLeadingSub, kBreakOnField, mCity};
    parts.At(2)->GetRecord() = {kPartLeadingSub, kBreakOnField, mAmount};
    parts.At(4)->GetRecord() = {kPartTrailingSub, kBreakOnColumn, 0, 30};
    // After this call the database no longer has the Amount field, while City is untouched, so
    // exactly one of the two field breaks has to change.
    ASSERT_EQ(mSession->GetDatabase()->FieldAttrOp1096(mAmount), 0);
    parts.MarkMissingFields(*mSession->GetDatabase());
    EXPECT_EQ(parts.At(1)->GetRecord().breakSource, kBreakOnField);
    EXPECT_EQ(parts.At(2)->GetRecord().breakSource, kBreakUndefined);
    // Only the break source is overwritten; the record still tells which field the break was on.
    EXPECT_EQ(parts.At(2)->GetRecord().breakFieldId, mAmount) << "its field stays";

    EXPECT_EQ(parts.UsesColumn(30), 1);
    parts.RenumberColumn(30, 35);
    EXPECT_EQ(parts.UsesColumn(30), 0);
    // The deletion names the new number, 35, so it takes effect only if the renumbering reached
    // the record.
    parts.MarkColumnDeleted(35);
    EXPECT_EQ(parts.At(4)->GetRecord().breakSource, kBreakUndefined);
    EXPECT_EQ(parts.At(4)->GetRecord().breakColumn, 35);
    // The part has not been attached in this test, yet it must already carry the name of an
    // undefined break.
    EXPECT_STREQ(parts.At(4)->GetName().Buffer(), "Sub-summary by  (Undefined Break)");
}

TEST_F(ReportPartNames, ThePartTableHoldsEveryPartAndItsEnd) {
    cReportPartList parts = PartsOf({2, 5});
    parts.AttachAll(nullptr, nullptr, mSession->GetDatabase());
    parts.At(1)->SetLabelRect(cRect{1, 80, 40, 99});
    std::vector<BYTE> block(3, 0xEE); // too small: the table grows it
    parts.WritePartTable(block);
    // An entry is the kind and a second word, the name with its terminating zero, the tab's
    // rectangle and the band's rectangle, each as left, top, right, bottom. "Page Header" has 11
    // characters and takes 12 bytes, so the fields after it are not aligned. The first part was
    // given no tab, hence its four zeros.
    const std::string expected =
        Le16(2) + Le16(0) + std::string("Page Header", 12) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
        Le32(0) + Le32(0) + Le32(kReportLayoutWidth) + Le32(50) + Le16(5) + Le16(0) +
        std::string("Body", 5) + Le32(1) + Le32(80) + Le32(40) + Le32(99) + Le32(0) + Le32(50) +
        Le32(kReportLayoutWidth) + Le32(100) + Le16(0xFFFF);
    // The entries take 48 and 41 bytes and the end marker 2, so the table is 91 bytes long.
    ASSERT_EQ(parts.PartTableSize(), expected.size());
    ASSERT_EQ(block.size(), expected.size());
    EXPECT_EQ(Hex(std::string(block.begin(), block.end())), Hex(expected));
}

TEST_F(ReportResources, StoredRecordsHaveTheirBytes) {
    const cReportPart part(cReportPartRecord{kPartTrailingSub, kBreakOnColumn, 0, 30, 1, 4, 1},
                           cRect{0, 384, 3072, 768});
    // Bands are converted when stored; running the same conversion here gives the rectangle the
    // bytes must hold.
    const cLayoutRect band(part.GetBandRect());
    cReportOptions options;
    options.mBlankAsZero = 1;
    // A recognizable value shows that the reserved word is written as it stands and not cleared.
    options.mReserved = 0xBEEF;
    const cReportPartList noParts;
    const cReportSortList noEntries;
    const cReportPartsAndSort empty(&noParts, &noEntries);
    struct Case {
        const char* what;
        const cPersistent* object;
        WORD classID;
        std::string data;
    } cases[] = {
        {"part", &part, kClassIdReportPart,
         Bytes({1}) + Le16(6) + Le16(1) + Le16(0) + Le16(30) + Le16(1) + Le16(4) + Le16(1) +
             Le32(band.left) + Le32(band.top) + Le32(band.right) + Le32(band.bottom)},
        {"sort entry", nullptr, kClassIdReportSortEntry,
         Bytes({1}) + Le16(12) + Le16(20) + Le16(0) + Le16(8)},
        {"options", &options, kClassIdReportOptions, Bytes({1}) + Le16(1) + Le16(0xBEEF)},
        {"parts and sort, none of either", &empty, kClassIdReportPartsAndSort, Le32(0) + Le32(0)},
    };
    const cReportSortEntry entry(12, 20, 0, kSortOrderYear);
    // The entry is declared after the table, so its slot is null until here and must be filled
    // before the loop writes it.
    cases[1].object = &entry;
    // Guards the part case: if the conversion changed nothing, the comparison could not tell
    // converted from unconverted bands.
    EXPECT_NE(band.bottom, 768) << "the band is stored in layout units";
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Written([&](cObjectStream& s) { s.WriteObject(c.object, true); })),
                  Hex(Record(c.classID, 1, true, c.data)))
            << c.what;
    }
    // A part is the version byte, seven words and four 32-bit edges: 1 + 14 + 16 = 31. A sort
    // entry is 1 + 4 * 2 = 9 and the options are 1 + 2 * 2 = 5.
    EXPECT_EQ(cases[0].data.size(), 31u);
    EXPECT_EQ(cases[1].data.size(), 9u);
    EXPECT_EQ(cases[2].data.size(), 5u);
}

TEST_F(ReportResources, PartsAndSortEntriesReadBackEqualWhateverTheVersion) {
    cReportPartList parts = PartsOf({1, 2, 4, 5, 6, 8});
    parts.At(2)->GetRecord() = {kPartLeadingSub, kBreakOnField, 7, 0, 1, 3, 1};
    parts.At(4)->GetRecord() = {kPartTrailingSub, kBreakOnColumn, 0, 40, 0, 0, 0};
    cReportSortList sorts;
    // The four words of each entry differ enough to expose a swap: order code 4 gives field 5,
    // column 40, direction 0. The direction is 1 for the codes 0, 8 and 16.
    for (WORD code : {kSortOrderPlain, kSortOrderMonth, kSortOrderYear, kSortOrderKeyword})
        sorts.Append(std::make_unique<cReportSortEntry>(code + 1, code * 10, code % 8 == 0, code));
    const cReportPartsAndSort holder(&parts, &sorts);
    std::string bytes = Written([&](cObjectStream& s) { s.WriteObject(&holder, true); });
    // Offset 16 is the holder's 6-byte record header, the 4-byte part count and the part's own
    // 6-byte header. The holder has no version byte of its own, which is why nothing more is
    // added.
    bytes[6 + 4 + 6] = 9; // the first part's version byte
    const ReadBack<cReportPartsAndSort> back = ReadOne<cReportPartsAndSort>(bytes);
    ASSERT_TRUE(back.object) << back.error;
    // Taking the lists passes ownership to the test, so they no longer depend on the holder that
    // was read.
    const std::unique_ptr<cReportPartList> readParts = back.object->TakeParts();
    const std::unique_ptr<cReportSortList> readSorts = back.object->TakeSortList();
    ASSERT_EQ(readParts->Count(), parts.Count());
    for (std::size_t i = 0; i < parts.Count(); ++i) {
        EXPECT_EQ(readParts->At(i)->GetRecord(), parts.At(i)->GetRecord()) << i;
        // The bands went through the conversion to stored units and back, and must return without
        // rounding loss.
        EXPECT_EQ(readParts->At(i)->GetBandRect(), parts.At(i)->GetBandRect()) << i;
        EXPECT_STREQ(readParts->At(i)->GetName().Buffer(), "") << "named by Attach";
    }
    ASSERT_EQ(readSorts->Count(), sorts.Count());
    for (std::size_t i = 0; i < sorts.Count(); ++i) {
        const cReportSortEntry& a = *readSorts->At(i);
        const cReportSortEntry& b = *sorts.At(i);
        // Covers the four stored words only; mWork belongs to a run and is never written.
        EXPECT_EQ(std::tie(a.mFieldId, a.mColumn, a.mAscending, a.mOrderCode),
                  std::tie(b.mFieldId, b.mColumn, b.mAscending, b.mOrderCode))
            << i;
    }
    EXPECT_EQ((std::vector<WORD>{readSorts->At(0)->GroupType(), readSorts->At(1)->GroupType(),
                                 readSorts->At(2)->GroupType(), readSorts->At(3)->GroupType()}),
              (std::vector<WORD>{0, 1, 2, 0}));
}

TEST_F(ReportResources, DamagedRecordsAreRefusedWhole) {
    const cReportPart part(cReportPartRecord{kPartLeadingSub, kBreakOnField, 7, 0, 0, 0, 0},
                           cRect{0, 0, 3072, 384});
    // One sound record serves as the base; each case damages a fresh copy, so a refusal can be
    // traced to a single change.
    const std::string partBytes = Written([&](cObjectStream& s) { s.WriteObject(&part, true); });
    struct PartCase {
        const char* what;
        std::size_t word; // the record word changed
        WORD value;
    } partCases[] = {
        {"kind 0", 0, 0},       {"kind 10", 0, 10},     {"break source 2", 1, 2},
        {"break mode 5", 5, 5}, {"page break 2", 4, 2}, {"split 7", 6, 7},
    };
    for (const PartCase& c : partCases) {
        std::string bytes = partBytes;
        // Word 0 starts at offset 7, behind the 6-byte header and the version byte. The page
        // break, word 4, is thus at 15 and the break mode, word 5, at 17.
        bytes.replace(7 + 2 * c.word, 2, Le16(c.value));
        const ReadBack<cReportPart> back = ReadOne<cReportPart>(bytes);
        EXPECT_FALSE(back.object) << c.what;
        EXPECT_NE(back.error.find("report part"), std::string::npos)
            << c.what << ": " << back.error;
    }
    {
        std::string bytes = partBytes;
        // Kind and break source lie side by side, so four bytes change both. Each value is valid
        // alone; it is the combination that must be refused.
        bytes.replace(7, 4, Le16(kPartBody) + Le16(kBreakOnColumn));
        EXPECT_FALSE(ReadOne<cReportPart>(bytes).object) << "a body with a break";
        bytes = partBytes;
        const LONG bottom = cLayoutRect(part.GetBandRect()).bottom;
        // The band follows the seven words at offset 21, with left first, so the top is at 25.
        // Setting it to the bottom plus 1 is the smallest step that turns the band over.
        bytes.replace(7 + 14 + 4, 4, Le32(static_cast<DWORD>(bottom + 1))); // top below bottom
        EXPECT_FALSE(ReadOne<cReportPart>(bytes).object) << "a band inside out";
        bytes = partBytes;
        bytes.erase(bytes.size() - 3, 2);
        EXPECT_FALSE(ReadOne<cReportPart>(bytes).object) << "cut short";
    }

    const cReportSortEntry entry(3, 10, 1, kSortOrderMonth);
    const std::string entryBytes = Written([&](cObjectStream& s) { s.WriteObject(&entry, true); });
    // The direction at offset 11 and the order code at 13.
    for (auto [at, value] : {std::pair{11, 2}, {13, 2}, {13, 5}, {13, 32}}) {
        // The sound direction is 1 and the sound order code 4. A direction of 2 is out of range,
        // and 2, 5 and 32 are not among the codes 0, 4, 8 and 16.
        std::string bytes = entryBytes;
        bytes.replace(at, 2, Le16(static_cast<WORD>(value)));
        EXPECT_FALSE(ReadOne<cReportSortEntry>(bytes).object) << at << " " << value;
    }
    cReportOptions options;
    std::string optionBytes = Written([&](cObjectStream& s) { s.WriteObject(&options, true); });
    // Offset 7 is the first word behind the version byte, the blank-as-zero setting, which accepts
    // 0 and 1.
    optionBytes.replace(7, 2, Le16(2));
    EXPECT_FALSE(ReadOne<cReportOptions>(optionBytes).object) << "blank-as-zero 2";

    // The holder: counts beyond the bytes, a null part, parts out of order,
    // a damaged entry after sound parts.
    const auto holderOf = [](const std::string& inner) {
        // Wraps hand-made contents in a holder's record header, so counts and members can
        // contradict each other in ways the writer would not produce.
        return Record(kClassIdReportPartsAndSort, 1, true, inner);
    };
    const cReportPart body(kPartBody, cRect{0, 0, 10, 10});
    const cReportPart header(kPartPageHeader, cRect{0, 0, 10, 10});
    const auto recordOf = [](const cPersistent& o, DWORD index) {
        std::string r = Written([&](cObjectStream& s) { s.WriteObject(&o, true); });
        // A record written alone has object index 1, but inside a holder that index is the
        // holder's. The nested records are therefore renumbered 2, 3, 4 in the order they appear,
        // in the three bytes from offset 3. The braces build the string from single characters, so
        // the zero byte is kept.
        r.replace(3, 3, std::string{static_cast<char>(index), 0, static_cast<char>(0x80)});
        return r;
    };
    std::string damagedEntry = recordOf(entry, 4);
    // Offset 13 holds the order code. The header part in front of this entry is sound, so the case
    // shows that one bad entry discards the parts already read.
    damagedEntry.replace(7 + 6, 2, Le16(3));
    struct HolderCase {
        const char* what;
        std::string bytes;
    } holderCases[] = {
        {"a part count past the bytes", holderOf(Le32(1000) + Le32(0))},
        {"a sort count past the bytes", holderOf(Le32(0) + Le32(0xFFFFFFFF))},
        {"a null part", holderOf(Le32(1) + kNullRecord + Le32(0))},
        {"parts out of order",
         holderOf(Le32(2) + recordOf(body, 2) + recordOf(header, 3) + Le32(0))},
        {"a damaged entry", holderOf(Le32(1) + recordOf(header, 2) + Le32(1) + damagedEntry)},
        {"an object of another class", holderOf(Le32(1) + recordOf(options, 2) + Le32(0))},
    };
    for (const HolderCase& c : holderCases) {
        const ReadBack<cReportPartsAndSort> back = ReadOne<cReportPartsAndSort>(c.bytes);
        EXPECT_FALSE(back.object) << c.what;
        // A refusal has to come with an error text; a silently missing object would not be enough.
        EXPECT_FALSE(back.error.empty()) << c.what;
    }
    // The counterpart to the cases above: the same hand-made records, undamaged and in order, must
    // be accepted. This shows that the refusals come from the damage and not from the way the
    // bytes are put together.
    const ReadBack<cReportPartsAndSort> sound = ReadOne<cReportPartsAndSort>(
        holderOf(Le32(2) + recordOf(header, 2) + recordOf(body, 3) + Le32(1) + recordOf(entry, 4)));
    EXPECT_TRUE(sound.object) << sound.error;
}

TEST_F(ReportPartNames, SortEntriesFollowTheColumnsAndFields) {
    cReportSortList sorts;
    sorts.Append(std::make_unique<cReportSortEntry>(mCity, 10, 1, 0));
    // The IDs 77 and 78 match no field in the database. The two entries are neighbours so that a
    // removal loop that skips the element after an erased one would leave the second behind.
    sorts.Append(std::make_unique<cReportSortEntry>(77, 20, 1, 0));
    sorts.Append(std::make_unique<cReportSortEntry>(78, 30, 0, 0));
    sorts.Append(std::make_unique<cReportSortEntry>(0, 40, 1, 0)); // a derived column
    sorts.Append(std::make_unique<cReportSortEntry>(mAmount, 50, 1, 0));
    // Copied before anything is removed, so the later count of 5 shows that the copy owns its
    // entries.
    const cReportSortList copy(sorts);
    sorts.RemoveMissingFields(*mSession->GetDatabase());
    ASSERT_EQ(sorts.Count(), 3u) << "both vanished neighbours go";
    EXPECT_EQ(sorts.At(0)->mColumn, 10);
    EXPECT_EQ(sorts.At(1)->mColumn, 40);
    EXPECT_EQ(sorts.At(2)->mColumn, 50);
    EXPECT_EQ(copy.Count(), 5u) << "a copy is its own";
    sorts.RenumberColumn(40, 45);
    EXPECT_EQ(sorts.UsesColumn(40), 0);
    EXPECT_EQ(sorts.UsesColumn(45), 1);
    // Takes the derived column's entry by its new number, leaving those on columns 10 and 50.
    sorts.RemoveColumn(45);
    EXPECT_EQ(sorts.Count(), 2u);
    EXPECT_EQ(sorts.UsesColumn(45), 0);
}

TEST_F(ReportPartNames, ABreakModeGoesToEveryPartOnTheSameBreakAfterOneWarning) {
    // City is the break of parts 0, 3 and 4, both leading and trailing, Amount that of part 1
    // alone, and the body at index 2 has none.
    cReportPartList parts = PartsOf({4, 4, 5, 6, 6});
    parts.At(0)->GetRecord() = {kPartLeadingSub, kBreakOnField, mCity};
    parts.At(1)->GetRecord() = {kPartLeadingSub, kBreakOnField, mAmount};
    parts.At(3)->GetRecord() = {kPartTrailingSub, kBreakOnField, mCity};
    parts.At(4)->GetRecord() = {kPartTrailingSub, kBreakOnField, mCity};
    parts.AttachAll(nullptr, nullptr, mSession->GetDatabase());
    std::vector<std::string> boxes;
    // Answers each message box with OK and records its text. Without it the test would wait at the
    // modal box, and the number of recorded texts is what the checks count.
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        boxes.push_back(modal.text());
        modal.press(IDOK);
    });
    EXPECT_EQ(parts.SetBreakMode(*parts.At(0), 1), 1);
    ASSERT_EQ(boxes.size(), 1u) << "one warning for two other parts";
    EXPECT_NE(boxes[0].find("same break mode"), std::string::npos) << boxes[0];
    // Parts 3 and 4 follow part 0 because they break on the same field; the Amount part and the
    // body keep mode 0.
    const std::vector<WORD> expected = {1, 0, 0, 1, 1};
    for (std::size_t i = 0; i < parts.Count(); ++i)
        EXPECT_EQ(parts.At(i)->GetRecord().breakMode, expected[i]) << i;
    // The name contains the break mode, so a part changed along with another must be renamed too.
    EXPECT_STREQ(parts.At(4)->GetName().Buffer(), "Sub-summary by first letter of City (Trailing)");
    // All three City parts already have mode 1, so the call succeeds without asking again.
    EXPECT_EQ(parts.SetBreakMode(*parts.At(3), 1), 1);
    EXPECT_EQ(boxes.size(), 1u) << "nothing changes, no warning";
    EXPECT_EQ(parts.SetBreakMode(*parts.At(1), 0), 1);
    EXPECT_EQ(boxes.size(), 1u) << "alone on its break";
}

TEST_F(ReportPartNames, ATabSitsAtTheBandsLowerLeftAsWideAsItsName) {
    // A tab is measured with a real font in a real window, so the test stops here if no window
    // system can be started.
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow window(nullptr, cString("Parts"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   cRect{0, 0, 400, 300});
    cLayoutView view(&window, cRect{0, 0, 400, 300});
    cReportPart body(kPartBody, cRect{0, 100, kReportLayoutWidth, 200});
    cReportPart footer(kPartTitleFooter, cRect{0, 200, kReportLayoutWidth, 300});
    body.Attach(&view, nullptr, mSession->GetDatabase());
    footer.Attach(&view, nullptr, mSession->GetDatabase());
    const cRect tab = body.GetLabelRect();
    EXPECT_EQ(tab.left, 1);
    // The tab keeps one unit of distance from the band's left edge and from its bottom, 200 - 1 =
    // 199. Its top depends on the font's height and is therefore only bounded.
    EXPECT_EQ(tab.bottom, 199);
    EXPECT_GT(tab.top, 100);
    EXPECT_LT(tab.top, 190);
    EXPECT_GT(footer.GetLabelRect().Width(), tab.Width()) << "a longer name";
    EXPECT_EQ(footer.GetLabelRect().Height(), tab.Height());
    // No layout list is attached, so the tab alone sets the least height, from its top to the
    // band's bottom.
    EXPECT_EQ(body.MinimumHeight(), 200 - tab.top);
    EXPECT_EQ(view.GetFont(), nullptr) << "the view's font is put back";
    body.Offset(0, 30);
    // Moving the band by 30 puts its bottom at 230, and the tab follows to 229.
    EXPECT_EQ(body.GetLabelRect().bottom, 229);
    body.SetKind(kPartTitleHeader);
    // Changing the kind renames the part at once, without another Attach, and the tab stays at the
    // band's bottom.
    EXPECT_STREQ(body.GetName().Buffer(), "Title Header");
    EXPECT_EQ(body.GetLabelRect().bottom, 229);
}
