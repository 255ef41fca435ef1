// The label geometry records: which parts of two label types a level
// compares, the 102 stored bytes of a type, and the label-size record's
// stored form read back through a real object stream.

#include "labels/label_size_info.h"
#include "labels/label_type_info.h"
#include "labels/tests/label_sheets.h"

#include "foundation/persist/le_double.h"
#include "foundation/persist/tests/stream_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace persisttest;

namespace {

// Each call gives a new record, so a case can change its own without touching another's.
cLabelTypeInfo Sheet() {
    return labeltest::LetterType(4.0, 2.0);
}

// The length is passed because the bytes of a double often include zeros; those of 0.0 are all
// zero, and a plain C string would come out empty.
std::string LeDouble(double v) {
    BYTE b[8];
    PutLeDouble(b, v);
    return std::string(reinterpret_cast<const char*>(b), 8);
}

} // namespace

// Level 0 notices a change of shape, height, margin or paper. Level 1 lets the paper differ, level
// 2 the margins as well, and level 3 matches nothing, not even identical types. Gaps count at no
// level, so that row equals the identical one.
TEST(LabelGeometry, EachLevelComparesItsOwnGroups) {
    struct Case {
        const char* what;
        void (*change)(cLabelTypeInfo&);
        std::array<bool, 4> matchesAtLevel; // levels 0, 1, 2, 3
    } cases[] = {
        {"identical", [](cLabelTypeInfo&) {}, {true, true, true, false}},
        {"gaps differ",
         [](cLabelTypeInfo& t) {
             t.SetVerticalGap(cLength(0.125, 1));
             t.SetHorizontalGap(cLength(0.3, 0));
         },
         {true, true, true, false}},
        {"left margin differs",
         [](cLabelTypeInfo& t) { t.SetLeftMargin(cLength(0.3, 0)); },
         {false, false, true, false}},
        {"bottom margin differs",
         [](cLabelTypeInfo& t) { t.SetBottomMargin(cLength(1, 1)); },
         {false, false, true, false}},
        {"paper width differs",
         [](cLabelTypeInfo& t) { t.SetPaperWidth(cLength(8.27, 0)); },
         {false, true, true, false}},
        {"paper height differs",
         [](cLabelTypeInfo& t) { t.SetPaperHeight(cLength(14, 1)); },
         {false, true, true, false}},
        {"shape differs",
         [](cLabelTypeInfo& t) { t.SetShape(kLabelShapeRound); },
         {false, false, false, false}},
        {"height differs",
         [](cLabelTypeInfo& t) { t.SetLabelHeight(cLength(1, 1)); },
         {false, false, false, false}},
        {"width is NaN",
         [](cLabelTypeInfo& t) {
             // Both records get the same NaN, so a comparison of bytes would call them equal; the
             // expected false shows that the lengths are compared as numbers.
             t.SetLabelWidth(cLength(std::numeric_limits<double>::quiet_NaN(), 0));
         },
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        cLabelTypeInfo a = Sheet();
        cLabelTypeInfo b = Sheet();
        c.change(b);
        if (std::string(c.what) == "width is NaN")
            c.change(a); // a NaN equals nothing, not even itself
        for (WORD level = 0; level < 4; ++level)
            EXPECT_EQ(a.Matches(b, level), c.matchesAtLevel[level])
                << c.what << " at level " << level;
    }
    EXPECT_FALSE(Sheet().Matches(Sheet(), 0xFFFF)) << "an unknown level never matches";
    cLabelTypeInfo plusZero = Sheet();
    cLabelTypeInfo minusZero = Sheet();
    // The two zeros differ in their sign bit, so here too a comparison of bytes would give the
    // other answer.
    plusZero.SetLeftMargin(cLength(0.0, 0));
    minusZero.SetLeftMargin(cLength(-0.0, 0));
    EXPECT_TRUE(plusZero.Matches(minusZero, kMatchWithPaper)) << "+0 equals -0";
}

TEST(LabelGeometry, ATypeIsStoredAs102BytesAndReadOnItsOwnAxes) {
    std::array<BYTE, kLabelTypeRecordSize> bytes{};
    Sheet().ToBytes(bytes);
    // The lengths in stored order: label width and height, the side margins, the top and bottom
    // margins, paper width and height, then the vertical gap before the horizontal one. Each takes
    // ten bytes, a double and its axis word: the paper height, at index 7, has its double at bytes
    // 70 to 77 and its axis at 78 and 79. The shape word follows at 100, which makes 102.
    const double inches[] = {4.0, 2.0, 0.25, 0.25, 0.5, 0.5, 8.5, 11.0, 0.0, 0.0};
    const WORD axes[] = {0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GetLeDouble(bytes.data() + 10 * i), inches[i]) << "length " << i;
        EXPECT_EQ(bytes[10 * i + 8] | (bytes[10 * i + 9] << 8), axes[i]) << "axis " << i;
        // Stored axis words are not believed on reading.
        bytes[10 * i + 8] = 0x77;
        bytes[10 * i + 9] = 0x77;
    }
    EXPECT_EQ(bytes[100] | (bytes[101] << 8), kLabelShapeRectangle);
    const cLabelTypeInfo back = cLabelTypeInfo::FromBytes(bytes);
    // Matches passes over the gaps, so the two gaps are checked by themselves below.
    EXPECT_TRUE(back.Matches(Sheet(), kMatchWithPaper));
    EXPECT_EQ(back.GetLabelHeight(), cLength(2.0, 1));
    EXPECT_EQ(back.GetTopMargin(), cLength(0.5, 1));
    EXPECT_EQ(back.GetVerticalGap(), cLength(0.0, 1));
    EXPECT_EQ(back.GetPaperWidth(), cLength(8.5, 0));
    EXPECT_EQ(back.GetHorizontalGap(), cLength(0.0, 0));

    // A type that nobody has filled in is sound: lengths of zero, the paper's included, are
    // accepted.
    cLabelTypeInfo empty;
    EXPECT_EQ(empty.GetShape(), kLabelShapeRectangle);
    EXPECT_EQ(empty.GetPaperHeight(), cLength(0.0, 1));
    EXPECT_TRUE(empty.IsSound());
}

TEST(LabelGeometry, ADefaultSizeRecordIsStoredAsItsFortyThreeBytes) {
    LabelsStartup();
    const cLabelSizeInfo size;
    // One leading byte, four doubles at offsets 1, 9, 17 and 25, and five words from 33: 1 + 32 +
    // 10 = 43. The label is 4 by 2 inches without gaps.
    const std::string data = std::string(1, '\x02') + LeDouble(4.0) + LeDouble(2.0) +
                             LeDouble(0.0) + LeDouble(0.0) + Le16(0) + Le16(0) + Le16(1) + Le16(1) +
                             Le16(1);
    // Checks the expected data themselves, so that a slip in building them is not taken for a
    // fault of the writer.
    ASSERT_EQ(data.size(), 43u);
    EXPECT_EQ(Hex(Written([&](cObjectStream& s) { s.WriteObject(&size, true); })),
              Hex(Record(kClassIdLabelSizeInfo, 1, true, data)));
}

TEST(LabelGeometry, ASizeRecordReadsBackOnItsOwnAxesWhateverItsVersion) {
    LabelsStartup();
    cLabelSizeInfo size;
    size.SetLabelWidth(cLength(2.625, 1)); // the wrong axis is not kept
    size.SetLabelHeight(cLength(1.0, 0));
    size.SetVerticalGap(cLength(0.125, 0));
    size.SetHorizontalGap(cLength(0.1875, 1));
    // The reserved words have to survive the round trip as they are, and 0xFFFF shows that all
    // sixteen bits do.
    size.mReserved1 = 7;
    size.mReserved2 = 0xFFFF;
    size.mShape = kLabelShapeRound;
    size.mPrintOrder = kPrintDownFirst;
    size.mCopies = 3;
    std::string bytes = Written([&](cObjectStream& s) { s.WriteObject(&size, true); });
    // The data start at offset 6, after the record's head, so this is their first byte, written as
    // 2. A reader that accepted only that value would fail here.
    bytes[6] = 9; // the version byte
    const ReadBack<cLabelSizeInfo> back = ReadOne<cLabelSizeInfo>(bytes);
    ASSERT_TRUE(back.object) << back.error;
    EXPECT_EQ(back.object->GetLabelWidth(), cLength(2.625, 0));
    EXPECT_EQ(back.object->GetLabelHeight(), cLength(1.0, 1));
    EXPECT_EQ(back.object->GetVerticalGap(), cLength(0.125, 1));
    EXPECT_EQ(back.object->GetHorizontalGap(), cLength(0.1875, 0));
    EXPECT_EQ(back.object->mReserved1, 7);
    EXPECT_EQ(back.object->mReserved2, 0xFFFF);
    EXPECT_EQ(back.object->mShape, kLabelShapeRound);
    EXPECT_EQ(back.object->mPrintOrder, kPrintDownFirst);
    EXPECT_EQ(back.object->mCopies, 3);
    // There are 3072 layout units to the inch: 2.625 inches give 8064, and 1 inch gives 3072.
    EXPECT_EQ(back.object->GetSizePoint(), (cPoint{2625 * 3072 / 1000, 3072}));
    // The point holds the horizontal gap first, though the record stores the vertical one first:
    // 0.1875 * 3072 = 576 and 0.125 * 3072 = 384.
    EXPECT_EQ(back.object->GetGapPoint(), (cPoint{576, 384}));
}

// A refused record gives no object and an error that names the label size. NaN needs a case of its
// own, because it compares false with both ends of a range.
TEST(LabelGeometry, ASizeRecordWithALengthNoSheetHasIsRefused) {
    LabelsStartup();
    struct Case {
        const char* what;
        int at; // the double's offset in the data
        double value;
    } cases[] = {
        {"NaN width", 1, std::numeric_limits<double>::quiet_NaN()},
        {"infinite height", 9, std::numeric_limits<double>::infinity()},
        {"negative vertical gap", 17, -1.0},
        {"horizontal gap past 100 inches", 25, 100.5},
    };
    const cLabelSizeInfo size;
    const std::string good = Written([&](cObjectStream& s) { s.WriteObject(&size, true); });
    for (const Case& c : cases) {
        std::string bytes = good;
        // Eight bytes replace eight, so the record keeps its size and only the one length can
        // cause the refusal. The width, for example, lies at 6 + 1 = 7, just past the version
        // byte.
        bytes.replace(6 + c.at, 8, LeDouble(c.value));
        const ReadBack<cLabelSizeInfo> back = ReadOne<cLabelSizeInfo>(bytes);
        EXPECT_FALSE(back.object) << c.what;
        EXPECT_NE(back.error.find("label size"), std::string::npos) << c.what << ": " << back.error;
    }
    std::string edge = good;
    // The upper limit is itself allowed: 100.0 is read, while 100.5 above is refused.
    edge.replace(6 + 1, 8, LeDouble(100.0));
    EXPECT_TRUE(ReadOne<cLabelSizeInfo>(edge).object) << "100 inches is a length";
}

// AssignFromType takes over the four lengths and the shape and leaves the other fields alone. The
// copies and the reserved word are set to 4 and 5, which a default record does not hold, so that
// resetting the record on the way would show.
TEST(LabelGeometry, AssigningATypeKeepsThePrintSettings) {
    cLabelSizeInfo size;
    size.mPrintOrder = kPrintDownFirst;
    size.mCopies = 4;
    size.mReserved1 = 5;
    cLabelTypeInfo type = Sheet();
    type.SetShape(kLabelShapeRound);
    type.SetVerticalGap(cLength(0.125, 1));
    type.SetHorizontalGap(cLength(0.25, 0));
    size.AssignFromType(type);
    EXPECT_EQ(size.GetLabelWidth(), cLength(4.0, 0));
    EXPECT_EQ(size.GetLabelHeight(), cLength(2.0, 1));
    EXPECT_EQ(size.GetVerticalGap(), cLength(0.125, 1));
    EXPECT_EQ(size.GetHorizontalGap(), cLength(0.25, 0));
    EXPECT_EQ(size.mShape, kLabelShapeRound);
    EXPECT_EQ(size.mPrintOrder, kPrintDownFirst);
    EXPECT_EQ(size.mCopies, 4);
    EXPECT_EQ(size.mReserved1, 5);
}
