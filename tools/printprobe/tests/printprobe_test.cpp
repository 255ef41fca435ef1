// printprobe run as the child process a developer starts: the printers it
// lists, and its test page, in every mapping mode, with each text, rule and
// box where the page puts it (pdftotext -bbox for the texts, pdftoppm's
// pixels for the rules and boxes), written by the PDF printer or sent to a
// queue of the test's own CUPS server.

#include "tools/printprobe/test_page.h"

#include "platform/testkit/child_process.h"
#include "platform/testkit/cups_server.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr double kInch = 72.0;
// A text's place may be off by a fiftieth of an inch.
constexpr double kPlace = kInch / 50;
// The resolution the pages are looked at, and the greys of ink and paper.
constexpr int kLookDpi = 150;
constexpr int kInk = 64;
constexpr int kPaper = 192;
// How far beside a rule or a box's edge the paper is white again, inches.
constexpr double kBeside = 0.1;

// Runs printprobe with the arguments (already quoted for the shell).
testkit::ToolResult Probe(const std::string& args) {
    return testkit::RunTool("printprobe", args);
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A spot that must be ink or paper, in inches from the printable corner.
struct Spot {
    double x, y;
    bool ink;
    const char* what;
};

// The spots that show each rule, box and frame where the page puts it.
std::vector<Spot> SpotsOf(const printprobe::Mark& mark) {
    using printprobe::MarkKind;
    const double l = mark.left, t = mark.top, r = mark.right, b = mark.bottom;
    const double midX = (l + r) / 2, midY = (t + b) / 2;
    switch (mark.kind) {
    case MarkKind::Rule:
        if (t == b)
            return {{l + 0.1, t, true, "across, near its start"},
                    {midX, t, true, "across, at its middle"},
                    {r - 0.1, t, true, "across, near its end"},
                    {midX, t - kBeside, false, "above the rule"},
                    {midX, t + kBeside, false, "below the rule"},
                    {r + kBeside, t, false, "past the rule's end"}};
        return {{l, t + 0.1, true, "down, near its start"},
                {l, midY, true, "down, at its middle"},
                {l, b - 0.1, true, "down, near its end"},
                {l - kBeside, midY, false, "left of the rule"},
                {l + kBeside, midY, false, "right of the rule"},
                {l, b + kBeside, false, "past the rule's end"}};
    case MarkKind::Box:
        return {{l + 0.05, t + 0.05, true, "the box's top-left"},
                {r - 0.05, b - 0.05, true, "the box's bottom-right"},
                {midX, midY, true, "the box's middle"},
                {l - kBeside, midY, false, "left of the box"},
                {r + kBeside, midY, false, "right of the box"},
                {midX, t - kBeside, false, "above the box"},
                {midX, b + kBeside, false, "below the box"}};
    case MarkKind::Frame:
        return {{l, midY, true, "the frame's left side"},
                {r, midY, true, "the frame's right side"},
                {midX, t, true, "the frame's top"},
                {midX, b, true, "the frame's bottom"},
                {l + 0.25, b - 0.25, false, "inside the frame"},
                {r + kBeside, midY, false, "right of the frame"}};
    case MarkKind::Text:
        return {};
    }
    return {};
}

// Every mark of the test page `page` of the PDF where it belongs, the
// printable area's corner `corner` points from the paper's.
void ExpectTestPage(const std::string& pdf, int page, const std::string& mode, double cornerX,
                    double cornerY) {
    const std::vector<testkit::PdfWord> words = testkit::ReadPdfWords(pdf);
    const auto expectText = [&](const std::string& text, double left, double top) {
        const testkit::PdfWord* found = nullptr;
        for (const testkit::PdfWord& word : words)
            if (word.page == page && word.text == text)
                found = &word;
        ASSERT_TRUE(found) << mode << ": the text \"" << text << "\" is not on page " << page;
        EXPECT_NEAR(found->xMin, cornerX + left * kInch, kPlace) << mode << ": " << text;
        EXPECT_NEAR(found->yMin, cornerY + top * kInch, kPlace) << mode << ": " << text;
    };
    expectText(Upper(mode), printprobe::kNameLeft, printprobe::kNameTop);
    const testkit::PdfPageImage image(pdf, page, kLookDpi);
    ASSERT_GT(image.Width(), 0) << mode << ": page " << page << " cannot be drawn";
    for (const printprobe::Mark& mark : printprobe::kMarks) {
        if (mark.kind == printprobe::MarkKind::Text) {
            expectText(mark.text, mark.left, mark.top);
            continue;
        }
        for (const Spot& spot : SpotsOf(mark)) {
            const int grey = image.GreyAt(cornerX + spot.x * kInch, cornerY + spot.y * kInch);
            if (spot.ink)
                EXPECT_LT(grey, kInk) << mode << ": " << spot.what << " at (" << spot.x << ", "
                                      << spot.y << ") inches";
            else
                EXPECT_GT(grey, kPaper) << mode << ": " << spot.what << " at (" << spot.x << ", "
                                        << spot.y << ") inches";
        }
    }
}

} // namespace

TEST(PrintProbe, TheTestPagePutsEveryMarkWhereItBelongsInEveryMappingMode) {
    testkit::TempDir dir;
    const std::string pdf = dir.file("modes.pdf");
    const testkit::ToolResult r = Probe("testpage '" + pdf + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("printed 8 pages"), std::string::npos) << r.out;
    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, 8);
    int page = 0;
    for (const printprobe::ModeName& mode : printprobe::kModes)
        ExpectTestPage(pdf, ++page, mode.name, 0, 0);
}

TEST(PrintProbe, OneModeMakesOnePageAndAWrongLineIsRefused) {
    testkit::TempDir dir;
    const std::string pdf = dir.file("twips.pdf");
    const testkit::ToolResult one = Probe("testpage '" + pdf + "' MM_TWIPS");
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(testkit::ReadPdfInfo(pdf).pages, 1);
    ExpectTestPage(pdf, 1, "twips", 0, 0);
    struct Case {
        const char* args;
        int code;
    } const cases[] = {
        {"", 2},
        {"testpage", 2},
        {"testpage x.pdf sideways", 2},
        {"printers extra", 2},
        {"testpage 'Nowhere LaserJet'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Probe(c.args).code, c.code) << c.args;
    EXPECT_NE(Probe("testpage 'Nowhere LaserJet'").err.find("\"Nowhere LaserJet\""),
              std::string::npos);
}

TEST(PrintProbe, ListsThePrintersWithTheDefaultMarked) {
    const testkit::ToolResult r = Probe("printers");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* line : {"printer \"PDF\" (default)\n", "  devices PDF,FILE:\n",
                             "  paper 1 \"", "  orientation portrait, landscape\n",
                             "  resolution 300 dpi\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST(PrintProbe, AQueueOfTheTestsServerIsListedAndReceivesTheTestPage) {
    testkit::PrivateCupsServer cups;
    ZV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.AddQueue("zvtest")) << cups.Problem();
    testkit::TempDir dir;
    const testkit::ToolResult listed = Probe("printers");
    ASSERT_EQ(listed.code, 0) << listed.err;
    for (const char* line : {"printer \"zvtest\"\n", "  devices CUPS,CUPS:\n",
                             "  paper 5 \"US Legal\" 215.9 x 355.6 mm\n", "  bin 2 \"Bottom\"\n",
                             "  resolution 600 dpi\n", "printer \"PDF\" (default)\n"})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << " in\n" << listed.out;

    const testkit::ToolResult printed = Probe("testpage zvtest loenglish");
    ASSERT_EQ(printed.code, 0) << printed.err;
    EXPECT_NE(printed.out.find("printable area 2400 x 3000 from (75, 150)"), std::string::npos)
        << printed.out;
    const std::string job = cups.WaitForJob("zvtest");
    ASSERT_FALSE(job.empty()) << "the queue received no job";
    const std::string pdf = dir.write("job.pdf", job);
    // The printable area lies a quarter inch in and half an inch down.
    ExpectTestPage(pdf, 1, "loenglish", 0.25 * kInch, 0.5 * kInch);
}

TEST(PrintProbe, ARemovedQueueIsNamedInTheRefusal) {
    testkit::PrivateCupsServer cups;
    ZV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.AddQueue("zvtest")) << cups.Problem();
    ASSERT_TRUE(cups.RemoveQueue("zvtest")) << cups.Problem();
    const testkit::ToolResult r = Probe("testpage zvtest");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("\"zvtest\""), std::string::npos) << r.err;
    EXPECT_EQ(Probe("printers").out.find("zvtest"), std::string::npos);
}
