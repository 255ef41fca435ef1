// TXTIN's exports as the import/export engine calls them, on the real library.

#include "platform/iexdb/filter_blocks.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Txtin {
    HINSTANCE module = nullptr;
    IEGETLOCALFORMATINFOPROC getFormats = nullptr;
    IMHANDLESOURCEFILEPROC handles = nullptr;
    IMOPENIMPFILEPROC open = nullptr;
    IMFILTERFILEPROC filter = nullptr;
    IMCLOSEIMPFILEPROC close = nullptr;
    IEGETMESSAGEPROC message = nullptr;

    Txtin() {
        const std::string path = (testkit::BinDir() / "TXTIN.DLL").string();
        module = LoadLibrary(path.c_str());
        if (module == nullptr)
            return;
        getFormats = reinterpret_cast<IEGETLOCALFORMATINFOPROC>(
            GetProcAddress(module, "IEGETLOCALFORMATINFO"));
        handles =
            reinterpret_cast<IMHANDLESOURCEFILEPROC>(GetProcAddress(module, "IMHANDLESOURCEFILE"));
        open = reinterpret_cast<IMOPENIMPFILEPROC>(GetProcAddress(module, "IMOPENIMPFILE"));
        filter = reinterpret_cast<IMFILTERFILEPROC>(GetProcAddress(module, "IMFILTERFILE"));
        close = reinterpret_cast<IMCLOSEIMPFILEPROC>(GetProcAddress(module, "IMCLOSEIMPFILE"));
        message = reinterpret_cast<IEGETMESSAGEPROC>(GetProcAddress(module, "IEGETMESSAGE"));
    }
    ~Txtin() {
        if (module != nullptr)
            FreeLibrary(module);
    }
    std::string Message() const {
        char buffer[512];
        message(buffer, sizeof buffer);
        return buffer;
    }
};

class TxtinExports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lib.module, nullptr) << win::LastErrorText();
        ASSERT_TRUE(lib.filter && lib.open && lib.close && lib.handles && lib.message);
        block = std::make_unique<IMCONTROLBLOCK>();
        block->formatId = IE_FORMAT_TEXT;
        block->delimiter = IE_DELIM_COMMA;
        block->quotes = 1;
    }
    void TearDown() override {
        if (lib.close)
            lib.close(block.get());
        if (block && block->recordBuffer != nullptr)
            GlobalFree(block->recordBuffer);
    }
    void Open(const std::string& path) {
        std::strncpy(block->sourcePath, path.c_str(), sizeof block->sourcePath - 1);
        ASSERT_EQ(lib.open(block.get()), 0) << lib.Message();
    }
    // Reads record `n` (0 = restart) and answers the status and the text.
    std::pair<SHORT, std::string> Read(LONG n) {
        block->restart = n == 0 ? 1 : 0;
        block->recordWanted = n;
        const SHORT status = lib.filter(block.get());
        block->restart = 0;
        std::string text;
        if (block->recordBuffer != nullptr) {
            text = static_cast<const char*>(GlobalLock(block->recordBuffer));
            GlobalUnlock(block->recordBuffer);
        }
        return {status, text};
    }

    Txtin lib;
    std::unique_ptr<IMCONTROLBLOCK> block;
    testkit::TempDir dir;
};

TEST_F(TxtinExports, ListsItsTwoFormatsFromItsStringTable) {
    IEFORMATINFO formats[IE_MAX_FORMATS] = {};
    ASSERT_EQ(lib.getFormats(formats), 2);
    EXPECT_STREQ(formats[0].name, "Text   (*.txt)");
    EXPECT_EQ(formats[0].formatId, 1);
    EXPECT_EQ(formats[0].newDatabase, 1);
    EXPECT_EQ(formats[0].hasOptions, 1);
    EXPECT_STREQ(formats[0].extensions[0], "TXT");
    EXPECT_STREQ(formats[0].extensions[3], "CSV");
    EXPECT_STREQ(formats[1].name, "Text Macintosh (*.)");
    EXPECT_EQ(formats[1].formatId, 101);
    EXPECT_STREQ(formats[1].extensions[0], "");
    const BYTE zero[14] = {};
    EXPECT_EQ(std::memcmp(formats[1].reserved, zero, sizeof zero), 0);
}

TEST_F(TxtinExports, StepsForwardAndBackToTheSameRecords) {
    Open(dir.write("r.csv", "r1\r\nr2\r\nr3\r\nr4\r\nr5\r\n"));
    EXPECT_EQ(Read(0), (std::pair<SHORT, std::string>{0, "r1"}));
    EXPECT_EQ(block->recordWanted, 1);
    EXPECT_EQ(Read(3).second, "r3");
    EXPECT_EQ(Read(1).second, "r1");
    EXPECT_EQ(Read(3).second, "r3");
    EXPECT_EQ(Read(5).second, "r5");
    EXPECT_EQ(Read(2).second, "r2");
    EXPECT_EQ(block->filterPosition, 2);
    EXPECT_EQ(block->sourceRecords, 0);
    EXPECT_EQ(Read(5).second, "r5");
    const auto end = Read(6);
    EXPECT_EQ(end.first, IE_END_OF_SOURCE);
    EXPECT_EQ(block->sourceRecords, 5);
    // No record could be read in that call: the buffer is given back.
    EXPECT_EQ(block->recordBuffer, nullptr);
}

TEST_F(TxtinExports, EmptyFileGivesEofOnTheFirstRead) {
    Open(dir.write("e.csv", ""));
    EXPECT_EQ(Read(0), (std::pair<SHORT, std::string>{IE_END_OF_SOURCE, "EOF"}));
    EXPECT_EQ(block->fieldTypes[0], IE_FIELD_TEXT);
}

TEST_F(TxtinExports, MarksEachDeliveredFieldAsText) {
    Open(dir.write("t.csv", "a,,c\r\n"));
    EXPECT_EQ(Read(0).second, "a\n\nc");
    EXPECT_EQ(block->fieldTypes[0], 16);
    EXPECT_EQ(block->fieldTypes[2], 16);
    EXPECT_EQ(block->fieldTypes[3], 0);
}

TEST_F(TxtinExports, RefusesWhatItCannotRead) {
    const std::string missing = dir.file("missing.csv");
    std::strncpy(block->sourcePath, missing.c_str(), sizeof block->sourcePath - 1);
    EXPECT_EQ(lib.handles(block.get()), 0);
    EXPECT_EQ(lib.open(block.get()), IEERR_CANNOT_OPEN);
    EXPECT_NE(lib.Message().find("missing.csv"), std::string::npos) << lib.Message();
    EXPECT_EQ(Read(0).first, IEERR_CANNOT_OPEN);

    std::strncpy(block->sourcePath, dir.path().string().c_str(), sizeof block->sourcePath - 1);
    EXPECT_EQ(lib.open(block.get()), IEERR_CANNOT_OPEN) << "a directory is not a text file";

    const std::string there = dir.write("there.csv", "x\r\n");
    std::strncpy(block->sourcePath, there.c_str(), sizeof block->sourcePath - 1);
    EXPECT_NE(lib.handles(block.get()), 0);
    block->formatId = 4;
    EXPECT_EQ(lib.open(block.get()), IEERR_CANNOT_OPEN);
    EXPECT_EQ(lib.close(block.get()), 0);
}

TEST_F(TxtinExports, AnswersTooLongAndFreesTheBuffer) {
    Open(dir.write("long.csv", "ok\r\n" + std::string(70000, 'x') + "\r\nafter\r\n"));
    EXPECT_EQ(Read(0).second, "ok");
    EXPECT_EQ(Read(2).first, IEERR_RECORD_TOO_LONG);
    EXPECT_EQ(block->recordBuffer, nullptr);
    EXPECT_NE(lib.Message().find("65,499"), std::string::npos) << lib.Message();
    EXPECT_EQ(Read(3), (std::pair<SHORT, std::string>{0, "after"}));
}

TEST_F(TxtinExports, ReportsALineCutAtTheFieldMap) {
    std::string line = "f";
    for (int i = 1; i < 20000; ++i)
        line += ",f";
    Open(dir.write("wide.csv", line + "\r\n"));
    const auto r = Read(0);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(std::count(r.second.begin(), r.second.end(), '\n'), 2199);
    EXPECT_NE(lib.Message().find("20000 fields"), std::string::npos) << lib.Message();
}

// What one call of a run changes before it is made: the record wanted (0 =
// restart), the options, the record buffer's size, or the block's place as a
// caller that saved it hands it back.
struct Step {
    LONG wanted;
    WORD delimiter = IE_DELIM_COMMA;
    WORD quotes = 1;
    DWORD bufferSize = 0;    // non-zero: the buffer is made this size first
    LONG handBackAfter = -1; // >= 0: the block's position and field as they
                             // were after that record (0: the start)
    LONG fieldAfter = -1;    // >= 0: the field alone, as after that record
};

// A run's calls read ahead between calls: each answer must be the one a
// filter opened afresh for that call gives, from the block alone (status,
// text, position, field, count, field types, message, buffer kept or not).
TEST_F(TxtinExports, RecordsReadAheadAreTheRecordsTheBlockAloneGives) {
    std::string bytes;
    for (int i = 1; i <= 300; ++i)
        bytes += std::to_string(i) + ",\"q, " + std::to_string(i) + "\",x" +
                 (i % 40 == 0 ? ",\"two\r\nlines\"" : "") + "\r\n";
    std::string wide = "w";
    for (int i = 1; i < 2300; ++i)
        wide += ",w";
    bytes += wide + "\r\n";
    for (int i = 302; i <= 900; ++i)
        bytes += std::to_string(i) + ",\"" + std::string(100, 'a' + i % 26) + "\",\"y;z\";" +
                 std::to_string(i) + "\r\n";
    bytes += std::string(70000, 'L') + "\r\n";
    for (int i = 902; i <= 920; ++i)
        bytes += std::to_string(i) + ";semi,colon";
    bytes += "last";
    const std::string path = dir.write("ahead.csv", bytes);

    auto straight = [](LONG from, LONG to, WORD delimiter = IE_DELIM_COMMA, WORD quotes = 1) {
        std::vector<Step> steps;
        for (LONG n = from; n <= to; ++n)
            steps.push_back({n, delimiter, quotes});
        return steps;
    };
    auto join = [](std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"to the end and past it", join({{{0}}, straight(2, 925)})},
        {"options changed midway",
         join({straight(0, 10), straight(11, 15, IE_DELIM_COMMA, 0),
               straight(16, 20, IE_DELIM_SEMICOLON, 1), straight(21, 45),
               straight(330, 340, IE_DELIM_SEMICOLON, 0), straight(341, 350)})},
        {"back, again and ahead",
         join({straight(0, 5), {{3}, {4}, {4}, {5}}, straight(6, 9), {{20}, {21}, {1}, {2}}})},
        {"a block handed back", join({straight(0, 5),
                                      {{6, IE_DELIM_COMMA, 1, 0, 2}},
                                      straight(7, 9),
                                      {{10, IE_DELIM_COMMA, 1, 0, 0}},
                                      straight(11, 12),
                                      {{13, IE_DELIM_COMMA, 1, 0, -1, 4}},
                                      straight(14, 16)})},
        {"a smaller and a larger buffer", join({straight(0, 5),
                                                {{6, IE_DELIM_COMMA, 1, 64}},
                                                straight(7, 12),
                                                {{13, IE_DELIM_COMMA, 1, 20}},
                                                straight(14, 16),
                                                {{17, IE_DELIM_COMMA, 1, IE_RECORD_BUFFER_SIZE}},
                                                straight(18, 30),
                                                {{310}},
                                                straight(311, 315),
                                                {{316, IE_DELIM_COMMA, 1, 64}},
                                                straight(317, 320)})},
        {"a restart midway", join({straight(0, 10), {{0}}, straight(2, 6)})},
        {"through the cut and the long record",
         join({straight(0, 1), {{298}}, straight(299, 905)})},
    };

    // Each call's answer, with the filter opened afresh before each call or
    // kept open through the run.
    auto run = [&](const std::vector<Step>& steps, bool reopen) {
        if (block->recordBuffer != nullptr)
            GlobalFree(block->recordBuffer);
        block = std::make_unique<IMCONTROLBLOCK>();
        block->formatId = IE_FORMAT_TEXT;
        std::strncpy(block->sourcePath, path.c_str(), sizeof block->sourcePath - 1);
        std::vector<std::pair<LONG, LONG>> places{{0, 0}}; // after each record read
        std::vector<std::string> answers;
        for (const Step& step : steps) {
            block->delimiter = step.delimiter;
            block->quotes = step.quotes;
            if (step.bufferSize != 0) {
                block->recordBuffer =
                    block->recordBuffer != nullptr
                        ? GlobalReAlloc(block->recordBuffer, step.bufferSize, GMEM_MOVEABLE)
                        : GlobalAlloc(GMEM_MOVEABLE, step.bufferSize);
                EXPECT_NE(block->recordBuffer, nullptr);
            }
            if (step.handBackAfter >= 0) {
                block->filterPosition = places.at(step.handBackAfter).first;
                block->resumeOffset = places.at(step.handBackAfter).second;
            }
            if (step.fieldAfter >= 0)
                block->resumeOffset = places.at(step.fieldAfter).second;
            if (reopen || answers.empty()) {
                lib.close(block.get());
                EXPECT_EQ(lib.open(block.get()), 0) << lib.Message();
            }
            const auto [status, text] = Read(step.wanted);
            if (status == 0 && places.size() <= static_cast<std::size_t>(block->filterPosition))
                places.resize(block->filterPosition + 1);
            if (status == 0)
                places[block->filterPosition] = {block->filterPosition, block->resumeOffset};
            std::string typed;
            for (BYTE t : block->fieldTypes)
                typed += t == IE_FIELD_TEXT ? 'T' : t == 0 ? '-' : '?';
            typed.erase(typed.find_last_not_of('-') + 1);
            answers.push_back("record " + std::to_string(step.wanted) + ": status " +
                              std::to_string(status) + ", text \"" + text + "\", position " +
                              std::to_string(block->filterPosition) + ", field " +
                              std::to_string(block->resumeOffset) + ", count " +
                              std::to_string(block->sourceRecords) + ", types " + typed +
                              ", buffer " + (block->recordBuffer != nullptr ? "kept" : "freed") +
                              ", message \"" + lib.Message() + "\"");
        }
        lib.close(block.get());
        return answers;
    };
    for (const auto& c : cases) {
        const std::vector<std::string> fresh = run(c.steps, true);
        const std::vector<std::string> kept = run(c.steps, false);
        ASSERT_EQ(kept.size(), fresh.size()) << c.name;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_EQ(kept[i], fresh[i]) << c.name << ", call " << i + 1;
    }
}

TEST_F(TxtinExports, ResumesPast2GBFromTheBlockAndRefusesWhatItCannotFind) {
    // A sparse file with a record at 3 GB, where the block's 32-bit field
    // reads negative as a LONG.
    const std::string path = dir.file("far.csv");
    const std::int64_t distant = std::int64_t{3} << 30;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "first\r\n", 7, 0), 7);
        ASSERT_EQ(::pwrite(fd, "far,away\r\nnext\r\n", 16, distant), 16);
        ::close(fd);
    }
    Open(path);
    EXPECT_EQ(Read(0).second, "first");
    // A block handed back with its position and field (as a caller that saved
    // them would), to a filter that has not read so far itself.
    block->filterPosition = 7;
    block->resumeOffset = static_cast<LONG>(static_cast<DWORD>(distant));
    EXPECT_EQ(Read(8), (std::pair<SHORT, std::string>{0, "far\naway"}));
    EXPECT_EQ(static_cast<DWORD>(block->resumeOffset), static_cast<DWORD>(distant + 10));
    EXPECT_EQ(Read(9).second, "next");

    // The field's mark for a place past 4 GB, where the filter is not.
    block->filterPosition = 7;
    block->resumeOffset = static_cast<LONG>(0xFFFFFFFFu);
    EXPECT_EQ(Read(8).first, IEERR_CANNOT_OPEN);
    EXPECT_NE(lib.Message().find("more than 4 GB"), std::string::npos) << lib.Message();
    // Starting again still works.
    EXPECT_EQ(Read(0).second, "first");
}

} // namespace
