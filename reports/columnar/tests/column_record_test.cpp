// The column record read from compiled column specifications: flags, sort,
// formats, summary requests with their attributes, the texts and the
// widths their prefixes give; and hand-built code lists for what the
// compiler never writes (a text code twice, codes it does not know, a text
// running past the list).

#include "reports/columnar/column_record.h"

#include "reports/colspec/column_spec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using R = cColumnRecord;

// Compiles a specification and reads only the n words the compiler returned, so the unused zeros
// at the end of the buffer never reach the record. The record is an out parameter because
// ASSERT_GT needs a void function. On a failed compile it leaves only this helper, and the caller
// goes on with an unread record.
void ReadSpec(cColumnRecord& record, const std::string& text) {
    std::vector<WORD> codes(2 * text.size() + 2);
    const int n = CompileColumnSpec(static_cast<int>(codes.size()), 0, codes.data(), text.c_str());
    ASSERT_GT(n, 0) << text;
    record.ReadCodes(std::span<const WORD>(codes.data(), static_cast<std::size_t>(n)));
}

std::string Str(const cString& s) {
    return std::string(s.Buffer(), s.Length());
}

// A two-byte mark, 0xFF and then 0x80 plus b, so On(1) is FF 81. The braces matter: they build a
// string from these two characters, where parentheses would ask for a repeat count and a
// character.
std::string On(int b) {
    return std::string{'\xFF', static_cast<char>(0x80 + b)};
}
// The closing mark of the same b: Off(1) is FF 91.
std::string Off(int b) {
    return std::string{'\xFF', static_cast<char>(0x90 + b)};
}

// One specification and the checks to run on the record read from it. The text also serves as the
// trace when a check fails.
struct RecordCase {
    std::string text;
    std::function<void(const cColumnRecord&)> check;
};

} // namespace

// Each specification goes through the real compiler, so a failure here can come from the compiler
// or from the reader. The hand-built lists in the next test leave the compiler out.
TEST(ColumnRecord, ReadsEachSpecificationIntoItsFields) {
    const RecordCase cases[] = {
        {"7",
         [](const R& r) {
             EXPECT_EQ(r.columnPosition, 7);
             EXPECT_EQ(r.sortKind, 0);
             EXPECT_EQ(r.grandSummary, R::SummaryWords{});
             EXPECT_EQ(r.subsummary, R::SummaryWords{});
             EXPECT_EQ(Str(r.heading), "");
             EXPECT_EQ(r.width, 0);
         }},
        {"H(20:Name) TL(Total)",
         [](const R& r) {
             // TL has no width prefix, so it puts back to 0 the 140 that H(20:...) gave. With the
             // two codes the other way round, as in the next case, the 140 stays.
             EXPECT_EQ(r.width, 0) << "the last text code's prefix decides";
             EXPECT_EQ(Str(r.heading), "Name");
             EXPECT_EQ(Str(r.grandSummaryLabels[R::kTotalLabel]), "Total");
         }},
        {"TL(Total) H(20:Name)", [](const R& r) { EXPECT_EQ(r.width, 140); }},
        {"H(1.5in:Name)",
         [](const R& r) {
             // Inches count 72 units each: 1.5 * 72 = 108. A bare number counts characters of 7
             // units, so 20 gives 140.
             EXPECT_EQ(r.width, 108);
             EXPECT_EQ(Str(r.heading), "Name");
         }},
        {"H(8IN:X)", [](const R& r) { EXPECT_EQ(r.width, 576); }},
        {"H(9in:X)",
         [](const R& r) {
             // 8IN is still taken as inches, but 9in is not: the 9 becomes a character count, 9 *
             // 7 = 63, and the unit stays in the heading.
             EXPECT_EQ(r.width, 63);
             EXPECT_EQ(Str(r.heading), "in:X");
         }},
        {"H(81:Name)",
         [](const R& r) {
             // 81 is refused as a character count, so nothing is cut off: the digits and the colon
             // stay in the heading and the width is 0.
             EXPECT_EQ(r.width, 0);
             EXPECT_EQ(Str(r.heading), "81:Name");
         }},
        {"H(12 Months)", [](const R& r) { EXPECT_EQ(Str(r.heading), "Months"); }},
        {"H(20:1IN:Name)",
         [](const R& r) {
             // Two prefixes fill two widths in order, 20 * 7 = 140 and then 1 * 72 = 72.
             EXPECT_EQ(r.width, 140);
             EXPECT_EQ(r.secondWidth, 72);
         }},
        {"H(20:Name) TL",
         [](const R& r) {
             EXPECT_EQ(r.width, 0) << "a text code without its text clears the widths";
             EXPECT_EQ(Str(r.grandSummaryLabels[R::kTotalLabel]), "");
         }},
        {"T", [](const R& r) { EXPECT_EQ(r.grandSummary[R::kTotal], 4); }},
        {On(1) + "T" + Off(1), [](const R& r) { EXPECT_EQ(r.grandSummary[R::kTotal], 2); }},
        {"ST SA SC SMIN SMAX SVAR SSTD",
         [](const R& r) {
             // The S codes fill only the subsummary words. A plain request without marks around it
             // stores 4, while T between the marks of 1 stores 2.
             EXPECT_EQ(r.subsummary, (R::SummaryWords{4, 4, 4, 4, 4, 4, 4}));
             EXPECT_EQ(r.grandSummary, R::SummaryWords{});
         }},
        {"A C MIN MAX VAR STD",
         [](const R& r) {
             // Entry 0 belongs to T, which is not asked for here, so it alone stays 0.
             EXPECT_EQ(r.grandSummary, (R::SummaryWords{0, 4, 4, 4, 4, 4, 4}));
         }},
        {"12 R K CS P I DB MB YB AB",
         [](const R& r) {
             EXPECT_EQ(r.columnPosition, 12);
             for (std::int16_t flag : {r.rFlag, r.kFlag, r.csFlag, r.pFlag, r.iFlag, r.dbFlag,
                                       r.mbFlag, r.ybFlag, r.abFlag})
                 EXPECT_EQ(flag, 1);
         }},
        {"AS", [](const R& r) { EXPECT_EQ(r.sortKind, 1); }},
        {"D", [](const R& r) { EXPECT_EQ(r.sortKind, 2); }},
        {"MS", [](const R& r) { EXPECT_EQ(r.sortKind, 4); }},
        {"YS", [](const R& r) { EXPECT_EQ(r.sortKind, 8); }},
        {"F(JR N2)",
         [](const R& r) {
             EXPECT_EQ(r.justification, 2);
             EXPECT_EQ(r.formatKind, 3);
             // The digit after N is the variant. N without a digit gives -1, as the next case
             // shows, so 0 cannot be taken for "none given".
             EXPECT_EQ(r.formatVariant, 2);
         }},
        {"F(N)", [](const R& r) { EXPECT_EQ(r.formatVariant, -1); }},
        {"F(D12)",
         [](const R& r) {
             EXPECT_EQ(r.formatKind, 2);
             // Both digits belong to the variant: 12, not 1.
             EXPECT_EQ(r.formatVariant, 12);
         }},
        {"F(M C U)",
         [](const R& r) {
             EXPECT_EQ(r.formatKind, 4);
             // M has no digit here and still gets variant 2, unlike N, which gives -1.
             EXPECT_EQ(r.formatVariant, 2);
             EXPECT_EQ(r.commas, 1);
             EXPECT_EQ(r.uFlag, 1);
         }},
        {"F(TR H3)",
         [](const R& r) {
             EXPECT_EQ(r.trWord, 2);
             EXPECT_EQ(r.formatKind, 1);
             EXPECT_EQ(r.formatVariant, 3);
         }},
        {"F(T) AS",
         [](const R& r) {
             EXPECT_EQ(r.formatKind, 5);
             // AS stands after the closing bracket, so the reader must leave the format group and
             // go back to the column codes.
             EXPECT_EQ(r.sortKind, 1);
         }},
        {"F(N2 X) AS", [](const R& r) { EXPECT_EQ(r.sortKind, 1) << "read after the group"; }},
        {"STL(a) MSTDL(b) YVARL(c) MAXL(d) HS(e) SL(f) DL(g)",
         [](const R& r) {
             // The prefix picks the label array (ST, M, Y or none for the grand summary) and the
             // rest picks the entry in it.
             EXPECT_EQ(Str(r.subsummaryLabels[R::kTotalLabel]), "a");
             EXPECT_EQ(Str(r.monthLabels[R::kDeviationLabel]), "b");
             EXPECT_EQ(Str(r.yearLabels[R::kVarianceLabel]), "c");
             EXPECT_EQ(Str(r.grandSummaryLabels[R::kMaximumLabel]), "d");
             EXPECT_EQ(Str(r.hsText), "e");
             EXPECT_EQ(Str(r.slText), "f");
             EXPECT_EQ(Str(r.dlText), "g");
         }},
        {On(0) + "H(2IN:Bold)" + Off(0),
         [](const R& r) {
             // The marks around H end up neither in the heading nor in the width: 2 * 72 = 144.
             EXPECT_EQ(Str(r.heading), "Bold");
             EXPECT_EQ(r.width, 144);
         }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh record for each case, so no field carries over. The second argument is the field
        // id, which reading must leave at 4.
        cColumnRecord record(99, 4);
        ReadSpec(record, c.text);
        EXPECT_EQ(record.fieldId, 4);
        c.check(record);
    }
}

// Each list starts with the column number word. The arrays turn into spans of their exact size, so
// the reader can tell where a list ends even without a closing 0.
TEST(ColumnRecord, HandBuiltListsEndWhereTheyMust) {
    // "Two" after "One" in SL texts: the second replaces the first.
    const WORD twoTexts[] = {0,
                             0x4000 | 96,
                             3,
                             'O' | 'n' << 8,
                             'e' | 'Q' << 8,
                             0x4000 | 96,
                             3,
                             'T' | 'w' << 8,
                             'o' | 'Q' << 8,
                             0};
    // The word after the text code is the length in characters, two to a word. With length 3 the
    // second word is half used, and its filler Q must not show up in the text.
    cColumnRecord replaced(0, 1);
    replaced.ReadCodes(twoTexts);
    EXPECT_EQ(Str(replaced.slText), "Two");

    // A code that is none of the column codes ends the reading.
    const WORD unknown[] = {0, 14, 500, 15, 0};
    // 14 is read and sets the total to 4. 500 stops the reading, so the 15 behind it must leave
    // the average at 0.
    cColumnRecord stopped(0, 1);
    stopped.ReadCodes(unknown);
    EXPECT_EQ(stopped.grandSummary[R::kTotal], 4);
    EXPECT_EQ(stopped.grandSummary[R::kAverage], 0);

    // A text longer than the list is not read, nor anything after it.
    const WORD runaway[] = {0, 0x4000 | 88, 40, 'a' | 'b' << 8};
    // 40 characters need 20 words and only one follows. Not even the "ab" that is there may be
    // taken.
    cColumnRecord cut(0, 1);
    cut.ReadCodes(runaway);
    EXPECT_EQ(Str(cut.grandSummaryLabels[R::kTotalLabel]), "");

    // A format group without its end stops at the list's end.
    const WORD open[] = {0, 729, 29};
    cColumnRecord group(0, 1);
    group.ReadCodes(open);
    EXPECT_EQ(group.formatVariant, 2);

    // The column number's attribute word is skipped.
    const WORD numbered[] = {0x8000 | 6, 1, 14, 0};
    // The high bit of the number word says that an attribute word follows. It is masked off to
    // give 6, and the 1 is passed over so that 14 is read as the next code.
    cColumnRecord attributed(0, 1);
    attributed.ReadCodes(numbered);
    EXPECT_EQ(attributed.columnPosition, 6);
    EXPECT_EQ(attributed.grandSummary[R::kTotal], 4);
}

// The heading setter follows the same prefix rules as the compiled H code: 12 * 7 = 84, 1.5 * 72 =
// 108, and 100 is too large a count, so the whole text is kept.
TEST(ColumnRecord, SetsAHeadingFromItsText) {
    const struct {
        const char* text;
        const char* heading;
        LONG width;
    } cases[] = {
        {"12 Months", "Months", 84},
        {"1.5in:Name", "Name", 108},
        {"100:Name", "100:Name", 0},
        {"Name", "Name", 0},
    };
    for (const auto& c : cases) {
        cColumnRecord record(0, 1);
        // A width that no case expects, so the cases expecting 0 prove that the setter clears an
        // old width and does not just leave it alone.
        record.width = 999;
        record.SetHeadingText(cString(c.text));
        EXPECT_EQ(Str(record.heading), c.heading) << c.text;
        EXPECT_EQ(record.width, c.width) << c.text;
    }
}
