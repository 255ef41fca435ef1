// The column model: the list's queries, and the stored form of columns and
// lists as bytes: a version-5 column with every member set, hand-built
// columns of versions 1 to 4 and a version-1 list, derived columns stored
// as 0 and numbered again on reading, and damaged records refused with
// nothing of them kept.

#include "reports/columnar/columnar_column.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/tests/stream_bytes.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

using namespace persisttest;

namespace {

// The bits are copied, not converted, and the low half goes first. For 1.25 the low half is 0 and
// the high half is 0x3FF40000.
std::string Double(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return Le32(static_cast<DWORD>(bits)) + Le32(static_cast<DWORD>(bits >> 32));
}

// The string's own Write makes these bytes, so the tests check where a string stands in a record,
// not how it is encoded. A null text is allowed and stands for a label that was never set.
std::string StringForm(const char* text) {
    return Written([&](cObjectStream& s) { cPersistentString(text).Write(s); });
}

// The startups run before each test body, because the bodies create columns, fonts and picture
// fits straight away.
class ColumnarColumnTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontRegistryStartup();
        PictureFitStartup();
        ColumnarStartup();
    }
};

// The list's columns with these column numbers and field ids.
std::unique_ptr<cColumnarColumnList> ListOf(const std::vector<std::pair<int, int>>& columns) {
    // The list lives on the heap because each column is built with a reference to it. Returning
    // the pointer moves the ownership but not the list, so that reference stays good.
    auto list = std::make_unique<cColumnarColumnList>();
    for (auto [number, fieldId] : columns) {
        auto column = std::make_unique<cColumnarColumn>(*list, static_cast<std::int16_t>(fieldId));
        column->mColumnNumber = static_cast<std::int16_t>(number);
        // Set again after construction because the constructor does not keep every id: 0 becomes a
        // new derived id. The tests need exactly the ids they ask for.
        column->mFieldId = static_cast<std::int16_t>(fieldId);
        list->Add(std::move(column));
    }
    return list;
}

// Each entry is an on word, a label and two null font records. Only entry 7 is on and labelled, so
// a reader that slips by one entry is noticed.
std::string SummaryEntries() {
    std::string entries;
    for (int i = 0; i < kColumnSummaryEntries; ++i)
        entries +=
            Le16(i == 7 ? 1 : 0) + StringForm(i == 7 ? "Sum" : nullptr) + kNullRecord + kNullRecord;
    return entries;
}

// A column of `version` in its stored form, with null fonts.
std::string ColumnData(WORD version, WORD fieldId = 7, WORD widthMode = 2, WORD sortKind = 3,
                       LONG storedWidth = 4608) {
    // The start is the same in all versions: version, field id, column number 15 and one option
    // word. Later versions put their members in between, not at the end, so the order of these ifs
    // is the stored format itself.
    std::string d = Le16(version) + Le16(fieldId) + Le16(15) + Le16(1);
    if (version >= 2)
        d += Le16(1) + Le16(1) + Le16(1); // TR, K, P
    // Four words, on, on, off, off, which the tests expect back as 0x0009, bits 0 and 3. The place
    // of a word is therefore not the number of its bit.
    if (version >= 3)
        d += Le16(1) + Le16(1) + Le16(0) + Le16(0); // AB, DB
    // From version 4 on the width is there twice: as a double in inches and, after it, as the
    // older 32-bit count.
    d += Le16(widthMode);
    if (version >= 4)
        d += Double(1.25);
    d += Le32(static_cast<DWORD>(storedWidth)) + Le16(sortKind) + Le16(2);
    d += kNullRecord + StringForm("City") + kNullRecord + Le16(16) + Le16(0x4805);
    // The second word, 5, repeats the low byte of the format bits 0x4805 written just before.
    if (version >= 2)
        d += Le16(1) + Le16(5); // format kind, the variant again
    // A version 6 column gets the same members as version 5, so it stands for a newer file with
    // nothing added.
    if (version >= 5) {
        cPictureFit fit;
        fit.mFitMode = kFitKeepRatio;
        fit.mHorizontalAlign = kAlignCentre;
        fit.mVerticalAlign = kAlignEnd;
        d += Written([&](cObjectStream& s) { fit.WriteTo(s); });
    }
    // The formula and the summary entries end the data in every version, so a wrong length
    // anywhere before them shows up in the formula or in label 7.
    return d + StringForm("[Amount] * 2") + SummaryEntries();
}

// A list record of `version` holding these columns' data, index 1, with a
// registry of its own and no large font.
std::string ListRecord(WORD version, const std::vector<std::string>& columns, DWORD count) {
    // Writes the record by hand, since the version and the count must be free to disagree with the
    // columns, which a real list would not write.
    cFontRegistry registry;
    cPersistent listMark;
    std::vector<cPersistent> marks(columns.size());
    return Written([&](cObjectStream& s) {
        // The list takes its index before anything inside it is written. Index 1 with the flag is
        // 0x800001 and is stored low byte first as 01 00 80.
        const DWORD index = s.IndexOf(&listMark) | 0x800000;
        s.WriteBytes(Bytes({0xAE, 0xFB, 0x4F, static_cast<int>(index & 0xFF),
                            static_cast<int>((index >> 8) & 0xFF), static_cast<int>(index >> 16)})
                         .data(),
                     6);
        s.WriteWord(version);
        // The registry comes before the columns, and the null after it is the large font. Writing
        // it can use up indices, so the columns ask for theirs only in the loop below.
        s.WriteObject(&registry, true);
        s.WriteObject(nullptr, true);
        s.WriteWord(0);
        // The second of the two option words, which comes back as mOption2.
        s.WriteWord(1);
        // The same spacing in both forms: 1536 / 3072 = 0.5 inch.
        if (version >= 2)
            s.WriteDouble(0.5);
        else
            s.WriteLong(1536);
        // Taken from the caller and not from columns.size(), so that a record can claim more
        // columns than it holds.
        s.WriteDword(count);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string r =
                Record(kClassIdColumnarColumn, s.IndexOf(&marks[i]), true, columns[i]);
            s.WriteBytes(r.data(), static_cast<DWORD>(r.size()));
        }
        // Closes the record opened by the 0xAE above.
        s.WriteByte(0xAF);
    });
}

std::string Str(const cString& s) {
    return std::string(s.Buffer(), s.Length());
}

} // namespace

// The next number is the next multiple of 5 above the highest: 12 gives 15, and 10 also gives 15.
// After 9995 there is no further step, so the lowest free number from 1 is used: with 1, 2 and 5
// taken it is 3. A new derived id is one below the lowest, so -1 and -4 give -5 and the gap
// between them is not filled.
TEST_F(ColumnarColumnTest, ListQueries) {
    const struct {
        std::vector<std::pair<int, int>> columns; // number, field id
        int nextNumber;
        int derivedId;
    } cases[] = {
        {{}, 5, -1},
        {{{12, 3}}, 15, -1},
        {{{10, 3}}, 15, -1},
        {{{9995, 3}, {5, 4}}, 1, -1},
        {{{9995, 3}, {1, 4}, {2, 5}, {5, -2}}, 3, -3},
        {{{10, -1}, {20, -4}}, 25, -5},
    };
    for (const auto& c : cases) {
        const auto list = ListOf(c.columns);
        EXPECT_EQ(list->NextColumnNumber(), c.nextNumber) << c.columns.size();
        EXPECT_EQ(list->NewDerivedId(), c.derivedId) << c.columns.size();
    }
    // Field 3 stands in two columns, and the search must give the first of them.
    const auto list = ListOf({{10, 3}, {20, 8}, {30, 3}});
    EXPECT_EQ(list->IndexOfFieldId(3), 0);
    EXPECT_EQ(list->IndexOfFieldId(8), 1);
    EXPECT_EQ(list->IndexOfFieldId(9), -1) << "no column: not the first one's index";
    EXPECT_EQ(list->FindByFieldId(9), nullptr);
    EXPECT_EQ(list->FindByFieldId(8), list->ColumnAt(1));
    EXPECT_EQ(list->AnySummary(7), 0);
    list->ColumnAt(2)->mSummaryOn[7] = 1;
    EXPECT_EQ(list->AnySummary(7), 1);
    EXPECT_EQ(list->AnyVisibleVariableWidth(), 1) << "new columns are variable";
    for (std::size_t i = 0; i < list->Count(); ++i)
        list->ColumnAt(i)->mWidthMode = kWidthFixed;
    list->ColumnAt(0)->mWidthMode = kWidthVariable;
    // The only column with a variable width is now hidden, and the visible ones are fixed.
    list->ColumnAt(0)->mFormatBits |= kFormatBitsInvisible;
    EXPECT_EQ(list->AnyVisibleVariableWidth(), 0) << "an invisible one does not count";

    // A new column of field 0 is derived; its fonts are the list's default.
    cColumnarColumn derived(*list, 0);
    // The list has no derived column, so the first derived id is -1. The column is built for the
    // list but not added to it.
    EXPECT_EQ(derived.mFieldId, -1);
    ASSERT_NE(derived.mValueFont, nullptr);
    // GetDefaultFont of the list returns the font registry, not a font. The registry's own
    // GetDefaultFont gives the font.
    EXPECT_EQ(derived.mValueFont->GetRegistry(), list->GetDefaultFont());
    EXPECT_EQ(derived.mSummaryLabelFont[13]->GetRegistry(), list->GetDefaultFont());
    EXPECT_EQ(derived.mWidthMode, kWidthVariable);
    EXPECT_EQ(derived.mDeviceWidth.GetValue(), 150);
    EXPECT_EQ(derived.mFormatBits, kFormatBitsNoRepeat);
}

// Sets the members to the values ColumnData writes, compares the bytes, then reads them back. The
// byte comparison is needed because a writer and a reader that share a mistake would still agree
// with each other.
TEST_F(ColumnarColumnTest, AVersion5ColumnIsStoredMemberByMember) {
    cColumnarColumnList list;
    cColumnarColumn column(list, 7);
    column.mColumnNumber = 15;
    column.mCsOption = 1;
    column.mTruncate = 1;
    column.mKOption = 1;
    column.mPageBreak = 1;
    column.mBreakFlags = 0x0009; // AB, DB
    column.mWidthMode = kWidthFixed;
    column.mWidth = cLength(1.25, kAxisHorizontal);
    // The stored count is turned into whole screen units here, and that step can round.
    column.mDeviceWidth = LayoutToScreen(4608, kAxisHorizontal);
    column.mSortKind = 3;
    column.mJustification = 2;
    column.mHeading.AssignText("City");
    column.mFieldType = 16;
    column.mFormatBits = 0x4805;
    column.mFormatKind = 1;
    column.mPictureFit.mFitMode = kFitKeepRatio;
    column.mPictureFit.mHorizontalAlign = kAlignCentre;
    column.mPictureFit.mVerticalAlign = kAlignEnd;
    column.mFormula.AssignText("[Amount] * 2");
    column.mSummaryOn[7] = 1;
    column.mSummaryLabel[7].AssignText("Sum");
    // Null fonts are the default font: their records are the null record.
    column.mValueFont.reset();
    column.mHeadingFont.reset();
    for (int i = 0; i < kColumnSummaryEntries; ++i) {
        column.mSummaryValueFont[i].reset();
        column.mSummaryLabelFont[i].reset();
    }
    // The column is the first object in its stream, hence the index 1 in the expected record.
    const std::string stored = Written([&](cObjectStream& s) { s.WriteObject(&column, true); });
    // Worked out from the screen width instead of using 4608 again, as the way to screen units and
    // back need not end on the same number at every resolution.
    const LONG storedWidth =
        ScreenToLayout(column.mDeviceWidth.GetValue(), kAxisHorizontal).GetValue();
    EXPECT_EQ(Hex(stored),
              Hex(Record(kClassIdColumnarColumn, 1, true, ColumnData(5, 7, 2, 3, storedWidth))));

    const ReadBack<cColumnarColumn> back = ReadOne<cColumnarColumn>(stored);
    ASSERT_NE(back.object, nullptr) << back.error;
    const cColumnarColumn& c = *back.object;
    EXPECT_EQ(c.mFieldId, 7);
    EXPECT_EQ(c.mColumnNumber, 15);
    // All four were set to 1, so the sum is 4 only if each one came back.
    EXPECT_EQ(c.mCsOption + c.mTruncate + c.mKOption + c.mPageBreak, 4);
    EXPECT_EQ(c.mBreakFlags, 0x0009);
    EXPECT_EQ(c.mWidthMode, kWidthFixed);
    EXPECT_EQ(c.mWidth.GetValue(), 1.25);
    EXPECT_EQ(c.mDeviceWidth, column.mDeviceWidth);
    EXPECT_EQ(c.mSortKind, 3);
    EXPECT_EQ(c.mJustification, 2);
    EXPECT_EQ(Str(c.mHeading), "City");
    EXPECT_EQ(c.mFieldType, 16);
    EXPECT_EQ(c.mFormatBits, 0x4805);
    EXPECT_EQ(c.mFormatKind, 1);
    EXPECT_EQ(c.mPictureFit.mFitMode, kFitKeepRatio);
    EXPECT_EQ(c.mPictureFit.mVerticalAlign, kAlignEnd);
    EXPECT_EQ(Str(c.mFormula), "[Amount] * 2");
    EXPECT_EQ(c.mSummaryOn[7], 1);
    EXPECT_EQ(Str(c.mSummaryLabel[7]), "Sum");
    // A null record stays null on reading; the default font is looked up only when a font is asked
    // for.
    EXPECT_EQ(c.mValueFont, nullptr);
}

// Reads the data of each version and checks that members the version does not have get their
// defaults: no break flags before 3, no truncation and format kind 0 in version 1, and fit to
// frame before 5.
TEST_F(ColumnarColumnTest, OlderColumnsReadWithTheirDefaults) {
    const LONG stored = 4608; // 1.5 inches of 1/3,072
    const struct {
        WORD version;
        WORD breakFlags;
        int truncate;
        bool doubleWidth;
        WORD formatBits;
        int formatKind;
        WORD fitMode;
    } cases[] = {
        {1, 0, 0, false, 0x4805, 0, kFitToFrame},
        {2, 0, 1, false, 0x4805, 1, kFitToFrame},
        {3, 0x0009, 1, false, 0x4805, 1, kFitToFrame},
        {4, 0x0009, 1, true, 0x4805, 1, kFitToFrame},
        {6, 0x0009, 1, true, 0x4805, 1, kFitKeepRatio}, // newer: read as the newest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The two stored widths differ on purpose: 1.25 inches as a double and 4608 / 3072 = 1.5
        // as a count. The result shows which of them the reader used.
        const ReadBack<cColumnarColumn> back = ReadOne<cColumnarColumn>(
            Record(kClassIdColumnarColumn, 1, true, ColumnData(c.version, 7, 2, 3, stored)));
        ASSERT_NE(back.object, nullptr) << back.error;
        const cColumnarColumn& column = *back.object;
        EXPECT_EQ(column.mBreakFlags, c.breakFlags);
        EXPECT_EQ(column.mTruncate, c.truncate);
        // The screen width comes from the 32-bit count in every version, even where the double is
        // there as well.
        EXPECT_EQ(column.mDeviceWidth, LayoutToScreen(stored, kAxisHorizontal));
        // Before version 4 the 32-bit width gives the width in inches too.
        EXPECT_DOUBLE_EQ(column.mWidth.GetValue(),
                         c.doubleWidth ? 1.25 : cLength(column.mDeviceWidth).GetValue());
        EXPECT_EQ(column.mFormatBits, c.formatBits);
        EXPECT_EQ(column.mFormatKind, c.formatKind);
        EXPECT_EQ(column.mPictureFit.mFitMode, c.fitMode);
        EXPECT_EQ(Str(column.mFormula), "[Amount] * 2");
        EXPECT_EQ(Str(column.mSummaryLabel[7]), "Sum");
    }
}

TEST_F(ColumnarColumnTest, AListReadsBackWithNewDerivedIds) {
    // The derived ids have a gap, -3 and -7, so keeping them and numbering them again give
    // different results.
    auto list = ListOf({{10, 4}, {20, -3}, {30, -7}});
    list->ColumnAt(0)->mHeading.AssignText("Name");
    list->mSpacing = cLength(0.5, kAxisHorizontal);
    const std::string stored = Written([&](cObjectStream& s) { s.WriteObject(list.get(), true); });
    const ReadBack<cColumnarColumnList> back = ReadOne<cColumnarColumnList>(stored);
    ASSERT_NE(back.object, nullptr) << back.error;
    ASSERT_EQ(back.object->Count(), 3u);
    EXPECT_EQ(back.object->ColumnAt(0)->mFieldId, 4);
    EXPECT_EQ(back.object->ColumnAt(1)->mFieldId, -1) << "stored as 0, the list's next id";
    // Ids are given out in reading order, and the column before it has already taken -1.
    EXPECT_EQ(back.object->ColumnAt(2)->mFieldId, -2);
    // The columns must point to the new list, not to the one that was written.
    EXPECT_EQ(back.object->ColumnAt(2)->mOwner, back.object.get());
    EXPECT_EQ(Str(back.object->ColumnAt(0)->mHeading), "Name");
    EXPECT_EQ(back.object->mSpacing.GetValue(), 0.5);
    ASSERT_NE(back.object->ColumnAt(0)->mHeadingFont, nullptr);
    // The font references must likewise belong to the registry that was read with this list.
    EXPECT_EQ(back.object->ColumnAt(0)->mHeadingFont->GetRegistry(), back.object->GetDefaultFont());
    ASSERT_NE(back.object->GetLargeFont(), nullptr);

    // A version-1 list: its spacing a 32-bit count of 1/3,072 inch.
    const ReadBack<cColumnarColumnList> old =
        ReadOne<cColumnarColumnList>(ListRecord(1, {ColumnData(1, 0)}, 1));
    ASSERT_NE(old.object, nullptr) << old.error;
    EXPECT_DOUBLE_EQ(old.object->mSpacing.GetValue(),
                     cLength(LayoutToScreen(1536, kAxisHorizontal)).GetValue());
    ASSERT_EQ(old.object->Count(), 1u);
    // The hand-written record holds field id 0, which gets the first derived id, as in the list
    // above.
    EXPECT_EQ(old.object->ColumnAt(0)->mFieldId, -1);
    EXPECT_EQ(old.object->mOption2, 1);
}

// Each record has one thing wrong with it. It is read once as a whole object and once into a list
// that already has a column, because a reader that clears the list first or adds columns as it
// goes would pass the first check only.
TEST_F(ColumnarColumnTest, DamagedRecordsAreRefusedAndNothingIsKept) {
    const std::string sound = ColumnData(5);
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"version 0", ListRecord(2, {ColumnData(0)}, 1)},
        {"a negative field id", ListRecord(2, {ColumnData(5, 0xFFFD)}, 1)},
        {"width mode 3", ListRecord(2, {ColumnData(5, 7, 3)}, 1)},
        {"sort kind 5", ListRecord(2, {ColumnData(5, 7, 2, 5)}, 1)},
        {"a column cut short", ListRecord(2, {sound.substr(0, sound.size() - 9)}, 1)},
        {"more columns than bytes", ListRecord(2, {sound}, 0x10000000)},
        {"a column missing", ListRecord(2, {sound}, 2)},
        {"a list of version 0", ListRecord(0, {}, 0)},
        {"a column's record longer than its data", ListRecord(2, {sound + "X"}, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadOne<cColumnarColumnList>(c.record).object, nullptr) << c.what;
        // Read into a list that has a column: the column stays.
        auto list = ListOf({{10, 4}});
        try {
            // Leaves out the six opening bytes, which the stream reads for a whole object. Read is
            // called directly here and starts at the version word.
            cMemoryStream bytes = cMemoryStream::FromBytes(c.record.substr(6));
            cObjectStream stream(&bytes);
            list->Read(stream);
            // Reports the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read";
        } catch (const cException&) {
        }
        // Nothing may have been added to the list or removed from it, however far the reading got
        // before it was refused.
        ASSERT_EQ(list->Count(), 1u) << c.what;
        EXPECT_EQ(list->ColumnAt(0)->mFieldId, 4) << c.what;
    }
    // The same column with an honest count is accepted, so the refusals above come from the damage
    // and not from the hand-made form.
    EXPECT_NE(ReadOne<cColumnarColumnList>(ListRecord(2, {sound}, 1)).object, nullptr);
}

TEST_F(ColumnarColumnTest, LabelsAndFontsFallBackToTheDefaults) {
    cResourceModule resources(cString("ZVWinRes.dll"));
    // The module is a local variable, so the pointer has to be cleared again at the end of the
    // test, before the module is destroyed.
    SetAppResourceModule(&resources);
    auto list = ListOf({{10, 3}, {20, 4}});
    cColumnarColumn& first = *list->ColumnAt(0);
    cColumnarColumn& second = *list->ColumnAt(1);
    // Neither column has a label of its own yet, so the text comes from the resources and depends
    // on the entry: 7 is the total and 0 the subtotal.
    EXPECT_EQ(Str(first.SummaryLabel(7)), "Total");
    EXPECT_EQ(Str(first.SummaryLabel(0)), "Subtotal");
    second.mSummaryLabel[7].AssignText("Sum of sales");
    EXPECT_EQ(Str(second.SummaryLabel(7)), "Sum of sales");

    EXPECT_EQ(Str(list->FirstSummaryLabel(0, 7)), "") << "no column prints it";
    EXPECT_EQ(list->FirstSummaryLabelFont(0, 7), list->GetDefaultFont()->GetDefaultFont());
    first.mSummaryOn[7] = 1;
    second.mSummaryOn[7] = 1;
    // The search starts at the given column and takes the first one with entry 7 on. From 0 that
    // is the first column with its default text, from 1 the second with its own label, and from 2
    // there is none left.
    EXPECT_EQ(Str(list->FirstSummaryLabel(0, 7)), "Total");
    EXPECT_EQ(Str(list->FirstSummaryLabel(1, 7)), "Sum of sales");
    EXPECT_EQ(Str(list->FirstSummaryLabel(2, 7)), "");

    // The comparisons below are of pointers: the same entry in the registry, not just a font that
    // looks alike.
    const cRegisteredFont* standard = list->GetDefaultFont()->GetDefaultFont();
    EXPECT_EQ(first.HeadingFont(), standard);
    const cFont bold(cString("Arial"), 14, 1);
    first.SetHeadingFont(bold);
    ASSERT_NE(first.HeadingFont(), nullptr);
    EXPECT_NE(first.HeadingFont(), standard);
    EXPECT_EQ(first.HeadingFont()->GetSize(), 14);
    // An empty slot means the default font, and a setter fills it.
    second.mSummaryValueFont[3].reset();
    EXPECT_EQ(second.SummaryValueFont(3), standard);
    second.SetSummaryValueFont(3, bold);
    EXPECT_EQ(second.SummaryValueFont(3), first.HeadingFont()) << "one registry entry";
    // Takes over the reference of the other column, so both lead to the same registry entry.
    second.CopySummaryLabelFont(9, *first.mHeadingFont);
    EXPECT_EQ(second.SummaryLabelFont(9), first.HeadingFont());
    // Only label 9 and value 3 of this column were changed; label 7 still gives the default.
    EXPECT_EQ(list->FirstSummaryLabelFont(1, 7), standard);
    SetAppResourceModule(nullptr);
}

// Fields are made in a real database, since RemoveMissingFields asks the database which ids still
// exist.
TEST_F(ColumnarColumnTest, ColumnsOfDeletedFieldsAreDropped) {
    testkit::TempDir dir;
    const std::string file = dir.file("sales.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    cDbDatabase& db = *session.GetDatabase();
    // Passes a label and a format and gets the id of the field through the last argument; 0 means
    // success. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
    auto add = [&db](const char* label) {
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        WORD id = 0;
        EXPECT_EQ(db.GetFieldList(label, &format, &id), 0);
        return static_cast<int>(id);
    };
    const int name = add("Name");
    const int city = add("City");
    // The city stands in two columns that are not next to each other, and 999 is an id no field
    // was given. All three have to go, which leaves the columns numbered 10 and 30.
    auto list = ListOf({{10, name}, {20, city}, {30, -1}, {40, city}, {50, 999}});
    // Takes the city out of the database after the list was built, so its columns now name a field
    // that is gone.
    ASSERT_EQ(db.FieldAttrOp1096(static_cast<WORD>(city)), 0);
    list->RemoveMissingFields(db);
    ASSERT_EQ(list->Count(), 2u);
    EXPECT_EQ(list->ColumnAt(0)->mColumnNumber, 10);
    EXPECT_EQ(list->ColumnAt(1)->mColumnNumber, 30) << "a derived column stays";
    session.CloseDatabase();
}

TEST_F(ColumnarColumnTest, FormulasChangeFormAllOrNothing) {
    testkit::TempDir dir;
    const std::string file = dir.file("sales.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    auto list = ListOf({{10, 3}, {20, -1}, {30, -2}});
    list->ColumnAt(1)->mFormula.AssignText("[Amount] * 2");
    list->ColumnAt(2)->mFormula.AssignText("[Amount] + 1");
    // Converts to the stored form and back, so the test needs to know nothing of the stored form,
    // only that the display text returns unchanged.
    list->FormulasToStored(session);
    list->FormulasToDisplay(session);
    EXPECT_EQ(Str(list->ColumnAt(0)->mFormula), "");
    // An empty text and no text at all are different states, and the conversions must not turn the
    // second into the first.
    EXPECT_FALSE(list->ColumnAt(0)->mFormula.HasText()) << "a field column keeps no text";
    EXPECT_EQ(Str(list->ColumnAt(1)->mFormula), "[Amount] * 2");
    EXPECT_EQ(Str(list->ColumnAt(2)->mFormula), "[Amount] + 1");
    // Without a database the engine refuses: every formula stays.
    session.CloseDatabase();
    EXPECT_THROW(list->FormulasToStored(session), cException);
    EXPECT_THROW(list->FormulasToDisplay(session), cException);
    EXPECT_EQ(Str(list->ColumnAt(1)->mFormula), "[Amount] * 2");
    EXPECT_EQ(Str(list->ColumnAt(2)->mFormula), "[Amount] + 1");
}

// A font reference is only good in the registry of its own list, so a list whose column points
// into a different registry must not be read.
TEST_F(ColumnarColumnTest, AFontOfAnotherRegistryIsRefused) {
    cFontRegistry other;
    cColumnarColumnList list;
    auto column = std::make_unique<cColumnarColumn>(list, 3);
    column->mValueFont = std::make_unique<cFontRef>(&other);
    list.Add(std::move(column));
    const std::string bytes = Written([&](cObjectStream& s) {
        // The other registry is written first, so the column's reference is to an object the
        // stream already knows. The record can then be read, and only the owner of the font is
        // wrong.
        s.WriteObject(&other, true);
        s.WriteObject(&list, true);
    });
    cMemoryStream memory = cMemoryStream::FromBytes(bytes);
    cObjectStream stream(&memory);
    std::unique_ptr<cFontRegistry> registry;
    // Must be read before the list, in the order of writing, and kept alive while the list is
    // read.
    stream.ReadObject(registry);
    ASSERT_NE(registry, nullptr);
    std::unique_ptr<cColumnarColumnList> back;
    try {
        stream.ReadObject(back);
        ADD_FAILURE() << "read";
    } catch (const cException& e) {
        // The reason is checked too, since a refusal for some other damage would also throw a
        // cException.
        EXPECT_NE(e.Reason().find("another registry"), std::string::npos) << e.Reason();
    }
    EXPECT_EQ(back, nullptr);
}
