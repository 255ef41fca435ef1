// reportprobe colspec run as the child process a developer starts: the code
// words of a specification and the column record they are read into.

#include "platform/testkit/child_process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testkit::Lines;

// Runs the reportprobe tool as a child process on tables of argument texts and checks exit code
// and output. The first test looks for chosen lines in what an accepted specification prints; the
// second expects a refusal with its exit code and a fragment of the error text.
bool HasLine(const std::string& out, const std::string& line) {
    // Whole lines are compared, so a "summaries" line is not found inside a "subsummaries" one.
    for (const std::string& l : Lines(out))
        if (l == line)
            return true;
    return false;
}

} // namespace

TEST(ReportProbe, ShowsTheCodesAndTheColumnRecordOfASpecification) {
    // Widths: H(20:...) gives 20 * 7 = 140, but 0 when TL follows it; 1.5in gives 1.5 * 72 = 108;
    // 9in counts as 9 * 7 = 63 and leaves "in:X" as heading.
    const struct {
        const char* args;
        // The SL text is its length, 7, then character pairs, first character in the low byte:
        // 31042 is 0x7942, "By".
        std::vector<std::string> lines; // lines the output holds
    } cases[] = {
        {"colspec '3 AS T'",
         {"codes 3 1 14 0", "position 3", "sort 1", "summaries T=4 A=0 C=0 MIN=0 MAX=0 VAR=0 STD=0",
          "width 0"}},
        {"colspec 'H(20:Name) TL(Total)'",
         {"width 0", "heading \"Name\"", "grand label T \"Total\""}},
        {"colspec 'TL(Total) H(20:Name)'", {"width 140", "heading \"Name\""}},
        {"colspec 'H(9in:X)'", {"width 63", "heading \"in:X\""}},
        {"colspec 'H(1.5in:Name)'", {"width 108"}},
        {"colspec 'F(JR N2) ST SL(By city)'",
         {"codes 0 729 20 29 720 10 16480 7 31042 25376 29801 20857 0", "justification 2",
          "format 3", "variant 2", "subsummaries ST=4 SA=0 SC=0 SMIN=0 SMAX=0 SVAR=0 SSTD=0",
          "SL \"By city\""}},
        {"colspec ''", {"codes 0 0", "position 0"}},
        {"colspec \"$(printf '\\377\\201T\\377\\221')\"",
         {"codes 0 32782 2 0", "summaries T=2 A=0 C=0 MIN=0 MAX=0 VAR=0 STD=0"}},
        {"colspec --crosstab '#12'", {"codes 500 12 0 0"}},
    };
    for (const auto& c : cases) {
        const testkit::ToolResult r = testkit::RunTool("reportprobe", c.args);
        EXPECT_EQ(r.code, 0) << c.args << ": " << r.err;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasLine(r.out, line)) << c.args << " lacks: " << line << "\n" << r.out;
    }
    // The cross-tab dialect's words are no column record.
    const testkit::ToolResult crossTab = testkit::RunTool("reportprobe", "colspec --crosstab T");
    // Equality with the entire output, so any further line fails.
    EXPECT_EQ(Lines(crossTab.out), std::vector<std::string>{"codes 14 0"});
}

TEST(ReportProbe, RefusesWhatItCannotDo) {
    const struct {
        // The shell expands $(...): the last case passes 32,768 letters, one above the limit.
        const char* args;
        int code;
        const char* err;
    } cases[] = {
        {"", 2, "usage"},
        {"colspec", 2, "usage"},
        {"colspec --crosstab", 2, "usage"},
        {"colspec a b", 2, "usage"},
        {"frobnicate x", 2, "usage"},
        {"colspec \"$(head -c 32768 /dev/zero | tr '\\0' T)\"", 1, "longer than 32,767"},
    };
    for (const auto& c : cases) {
        const testkit::ToolResult r = testkit::RunTool("reportprobe", c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
        // A refusal leaves standard output empty.
        EXPECT_EQ(r.out, "") << c.args;
    }
}
