/*
 * Drives cTextReader over real files to check the two things its callers lean on: the bytes
 * GetChar hands out and the positions Tell and Seek exchange. The encoding is judged from a sample
 * at the file's start, and the text then arrives as code page 1252 whatever the source was.
 * Positions are places in the file, not counts of converted characters, so a saved one must lead
 * back to the same text across buffers and past 4 GB.
 */
#include "filters/txtin/tests/record_test_support.h"
#include "filters/txtin/text_reader.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace txtin {
namespace {

std::string ReadText(const std::string& path) {
    HFILE file = testing::OpenForReading(path);
    // EXPECT and not ASSERT, because the fatal form returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_NE(file, HFILE_ERROR);
    cTextReader reader(file);
    std::string text;
    BYTE c;
    while (reader.GetChar(c))
        text += static_cast<char>(c);
    return text;
}

TEST(TextReader, ConvertsOtherEncodingsToCodePage1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Texts with NUL bytes carry an explicit length, or the string would end at the first NUL.
    // Some literals are split because a hex escape swallows every hex digit after it: "\xBF"
    // followed directly by "abc" would be read as one escape.
    const std::vector<Case> cases = {
        {"code page 1252 as it stands", "caf\xE9 \x80", "caf\xE9 \x80"},
        {"UTF-8 with a multi-byte sequence", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "a\xC3\xA9",
         "a\xE9"},
        {"UTF-8 byte-order mark on plain ASCII",
         "\xEF\xBB\xBF"
         "abc",
         "abc"},
        {"a character outside 1252 becomes ?", "\xCA\xA4|\xF0\x9F\x98\x80", "?|?"},
        {"UTF-16LE with a byte-order mark",
         std::string("\xFF\xFE"
                     "a\0\xE9\0\xAC\x20",
                     8),
         "a\xE9\x80"},
        {"UTF-16BE with a byte-order mark", std::string("\xFE\xFF\0a\0\xE9", 6), "a\xE9"},
        {"UTF-16 surrogate pair is one ?",
         std::string("\xFF\xFE\x3D\xD8\x00\xDE"
                     "b\0",
                     8),
         "?b"},
        {"broken UTF-8 makes the file 1252", "\xC3\xA9 \xC3", "\xC3\xA9 \xC3"},
        {"Latin-1 bytes are 1252", "\xE9t\xE9", "\xE9t\xE9"},
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadText(dir.write("t.txt", c.bytes)), c.expected);
    }
}

TEST(TextReader, JudgesOnlyTheFirst64KB) {
    testkit::TempDir dir;
    // ASCII for the whole sample, then UTF-8: the file is read as 1252.
    const std::string late = std::string(70000, 'a') + "\xC3\xA9";
    EXPECT_EQ(ReadText(dir.write("late.txt", late)).substr(70000), "\xC3\xA9");
    // A sequence cut by the sample's end does not count against the file.
    std::string cut = "\xC3\xA9" + std::string(65533, 'a') + "\xC3\xA9" + "x";
    // The second C3 is byte 65,535, the sample's last, and its A9 falls just outside. The first
    // two bytes convert to one, so the text after the run of a's starts at 65,534 in the output.
    EXPECT_EQ(ReadText(dir.write("cut.txt", cut)).substr(65534), "\xE9x");
}

TEST(TextReader, SeeksBackToSavedPositionsAcrossBuffers) {
    testkit::TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "\xC3\xA9" + std::to_string(i) + "\n";
    HFILE file = testing::OpenForReading(dir.write("seek.txt", text));
    cTextReader reader(file);
    ASSERT_EQ(reader.encoding(), SourceEncoding::Utf8);
    std::vector<std::pair<cTextReader::Offset, std::string>> lines;
    std::string line;
    cTextReader::Offset start = reader.Tell();
    BYTE c;
    while (reader.GetChar(c)) {
        if (c == '\n') {
            lines.emplace_back(start, line);
            line.clear();
            start = reader.Tell();
        } else {
            line += static_cast<char>(c);
        }
    }
    ASSERT_EQ(lines.size(), 3000u);
    // The order jumps back, forward and back again, so neither direction can rely on what is
    // already in the buffer.
    for (std::size_t i : {2999u, 5u, 1500u, 0u}) {
        reader.Seek(lines[i].first);
        std::string again;
        while (reader.GetChar(c) && c != '\n')
            again += static_cast<char>(c);
        EXPECT_EQ(again, lines[i].second);
        EXPECT_EQ(again, "\xE9" + std::to_string(i));
    }
}

TEST(TextReader, KeepsPositionsBeyond4GB) {
    testkit::TempDir dir;
    const std::string path = dir.file("far.txt");
    // A sparse file: a line at the start and lines past 2 GB and 4 GB.
    const cTextReader::Offset past2 = (cTextReader::Offset{1} << 31) + 5;
    // The 13 bytes written here run from 4,090 to 4,102 past 4 GB and so straddle a multiple of
    // 4,096. An offset cut to 32 bits would land at 4,090, in the hole of zeros.
    const cTextReader::Offset past4 = (cTextReader::Offset{1} << 32) + 4090;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "first\n", 6, 0), 6);
        ASSERT_EQ(::pwrite(fd, "middle\n", 7, past2), 7);
        // Across a buffer's end, so that a refill happens past 4 GB.
        ASSERT_EQ(::pwrite(fd, "far away\nlast", 13, past4), 13);
        ::close(fd);
    }
    HFILE file = testing::OpenForReading(path);
    ASSERT_NE(file, HFILE_ERROR);
    cTextReader reader(file);
    auto line = [&] {
        std::string text;
        BYTE c;
        while (reader.GetChar(c) && c != '\n')
            text += static_cast<char>(c);
        return text;
    };
    EXPECT_EQ(line(), "first");
    reader.Seek(past4);
    EXPECT_EQ(reader.Tell(), past4);
    EXPECT_EQ(line(), "far away");
    EXPECT_EQ(reader.Tell(), past4 + 9);
    EXPECT_EQ(line(), "last");
    // The last line has no line feed, so GetChar returned false there; this tells the end of the
    // file from a failed read.
    EXPECT_FALSE(reader.readError());
    // Going back after the end was reached must make the reader deliver bytes again.
    reader.Seek(past2);
    EXPECT_EQ(line(), "middle");
    EXPECT_EQ(reader.Tell(), past2 + 7);
}

} // namespace
} // namespace txtin
