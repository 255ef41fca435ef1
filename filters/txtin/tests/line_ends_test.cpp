/*
 * Runs a table of small files through EndsLinesWithLfAlone, taking one byte from each reader
 * beforehand, so that the final position check shows the judgement itself going back to the start
 * of the text.
 */
#include "filters/txtin/line_ends.h"
#include "filters/txtin/tests/record_test_support.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace txtin {
namespace {

TEST(LineEnds, LfAloneIsJudgedFromTheFirst64KB) {
    struct Case {
        const char* name;
        std::string bytes;
        bool lfAlone;
    };
    // As long as the sample, so what follows it is not seen: "a\n", filler and CR LF is judged by
    // its first LF alone, while filler and "\n" shows no line end.
    const std::string filler(cTextReader::DETECT_SIZE, 'x');
    const std::vector<Case> cases = {
        {"LF lines", "a,b\nc,d\n", true},
        {"LF lines without a last line end", "a,b\nc,d", true},
        {"CR LF lines", "a,b\r\nc,d\r\n", false},
        {"CR LF, then LF", "a,b\r\nc\nd\r\n", false},
        {"LF, then CR LF", "a\nb\r\n", false},
        {"no line end", "a,b", false},
        {"CR alone", "a\rb\r", false},
        {"empty", "", false},
        {"a CR LF beyond the first 64 KB", "a\n" + filler + "\r\n", true},
        {"an LF beyond the first 64 KB only", filler + "\n", false},
        {"UTF-16 LF lines",
         std::string("\xFF\xFE"
                     "a\0\n\0b\0\n\0",
                     10),
         true},
        {"UTF-16 CR LF lines",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0",
                     8),
         false},
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTextReader reader(testing::OpenForReading(dir.write("t.csv", c.bytes)));
        BYTE first = 0;
        reader.GetChar(first);
        EXPECT_EQ(EndsLinesWithLfAlone(reader), c.lfAlone);
        // The reader is back at the start.
        EXPECT_EQ(reader.Tell(), c.bytes.starts_with("\xFF\xFE") ? 2 : 0);
    }
}

} // namespace
} // namespace txtin
