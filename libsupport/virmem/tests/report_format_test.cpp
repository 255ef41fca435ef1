/*
 * Checks the formatter against literal results and the shape lookup against sample texts. Both are
 * called directly with no fixture, so these tests need neither the heap kit nor a display.
 */
#include "libsupport/virmem/report_format.h"

#include <gtest/gtest.h>

namespace {

using virmem::FormatReport;
using virmem::ReportArg;
using virmem::ShapeOfFirstValue;
using virmem::ValueShape;

TEST(ReportFormat, FillsOnlyTheConversionsItKnows) {
    // Precision is a minimum digit count: 0x2A under %.4lX gains two zeros, while 0x345678 under
    // %.4X keeps its six digits.
    struct Case {
        const char* format;
        std::vector<ReportArg> args;
        const char* expected;
    } cases[] = {
        {"pool 0x%.4lX in %s.",
         {ReportArg::Number(0x2A), ReportArg::Text("MemFreePtr()")},
         "pool 0x002A in MemFreePtr()."},
        {"%.4X:%.4X", {ReportArg::Number(0x7F12), ReportArg::Number(0x345678)}, "7F12:345678"},
        {"size %ld", {ReportArg::Number(-5)}, "size -5"},
        {"all %u handles", {ReportArg::Number(8000)}, "all 8000 handles"},
        {"%-8s|", {ReportArg::Text("VIRMEM")}, "VIRMEM  |"},
        {"100%% sure", {}, "100% sure"},
        // Nothing is read that was not given, and unknown conversions stay text.
        {"%s and %s", {ReportArg::Text("one")}, "one and "},
        {"%n %p %f", {ReportArg::Number(1)}, "%n %p %f"},
        {"%s", {ReportArg::Number(3)}, ""},
        {"%d", {ReportArg::Text("x")}, ""},
        {"trailing %", {}, "trailing %"},
    };
    // The rows have no names, so a failure prints the format to tell which one broke.
    for (const Case& c : cases)
        EXPECT_EQ(FormatReport(c.format, c.args), c.expected) << c.format;
}

// A long size decides before the colon is looked at, and "%%" shows no value, so the last text is
// judged by its %ld.
TEST(ReportFormat, TellsHowTheFailingValueIsShown) {
    EXPECT_EQ(ShapeOfFirstValue("pool 0x%.4lX passed"), ValueShape::Long);
    EXPECT_EQ(ShapeOfFirstValue("size %ld"), ValueShape::Long);
    EXPECT_EQ(ShapeOfFirstValue("handle 0x%.8lX"), ValueShape::Long);
    EXPECT_EQ(ShapeOfFirstValue("block %.4X:%.4X passed"), ValueShape::SegmentPair);
    EXPECT_EQ(ShapeOfFirstValue("size %u (zero)"), ValueShape::Word);
    EXPECT_EQ(ShapeOfFirstValue("100%% then %ld"), ValueShape::Long);
}

} // namespace
