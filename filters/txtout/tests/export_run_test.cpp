// The export run over a source of records held by the test: a fake is the
// only way to force the engine's failures and its "cannot be formatted"
// answer. The run over the real engine is in txtout_engine_test.cpp.

#include "filters/txtout/export_run.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace txtout {
namespace {

class cTableSource : public cRecordSource {
public:
    std::vector<WORD> classes;                  // by field id - 1
    std::vector<std::vector<std::string>> rows; // values by field id - 1
    std::map<std::pair<LONG, WORD>, SHORT> failures;
    std::vector<std::string> calls;
    LONG current = -1;
    bool held = false;

    SHORT RecordCount(LONG& count) override {
        calls.push_back("count");
        count = static_cast<LONG>(rows.size());
        return 0;
    }
    SHORT FieldClass(WORD id, WORD& classWord) override {
        calls.push_back("info " + std::to_string(id));
        classWord = classes.at(id - 1);
        return 0;
    }
    SHORT FirstRecord(bool& any) override {
        calls.push_back("first");
        any = !rows.empty();
        return 0;
    }
    SHORT MoveRecord(LONG step) override {
        calls.push_back("move " + std::to_string(step));
        current = step == 0 ? 0 : current + step;
        held = true;
        return 0;
    }
    SHORT FieldValue(WORD id, bool plainText, char* buffer, std::size_t size,
                     bool& empty) override {
        calls.push_back(std::string(plainText ? "text " : "display ") + std::to_string(id));
        if (auto it = failures.find({current, id}); it != failures.end()) {
            if (it->second == ENGINE_EMPTY_VALUE) {
                empty = true;
                buffer[0] = '\0';
                return 0;
            }
            return it->second;
        }
        const std::string& v = rows.at(static_cast<std::size_t>(current)).at(id - 1);
        std::strncpy(buffer, v.c_str(), size - 1);
        buffer[size - 1] = '\0';
        return 0;
    }
    SHORT FreeRecord() override {
        calls.push_back("free");
        held = false;
        return 0;
    }
};

class ExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        block = std::make_unique<EXCONTROLBLOCK>();
        block->formatId = 1;
        block->recordSet = 7;
        target = dir.file("out.txt");
        std::strncpy(block->targetPath, target.c_str(), sizeof block->targetPath - 1);
        source.classes = {DBTYPE_TEXT_, DBTYPE_NUMBER_};
        block->fieldIds[0] = 1;
        block->fieldIds[1] = 2;
    }
    void TearDown() override {
        if (block->optionString != nullptr)
            GlobalFree(block->optionString);
    }
    void SetOptions(const char* text) {
        block->optionString = GlobalAlloc(GHND, 20);
        std::strcpy(static_cast<char*>(GlobalLock(block->optionString)), text);
        GlobalUnlock(block->optionString);
    }
    std::string Output() const { return testkit::ReadFileBytes(target); }
    std::size_t FilesInDir() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }

    static constexpr WORD DBTYPE_NUMBER_ = 1;
    static constexpr WORD DBTYPE_DATE_ = 4;
    static constexpr WORD DBTYPE_TEXT_ = 16;
    testkit::TempDir dir;
    std::string target;
    std::unique_ptr<EXCONTROLBLOCK> block;
    cTableSource source;
};

TEST_F(ExportRun, WritesQuotedTextAndPlainNumbers) {
    source.rows = {{"Smith", "12"}, {"Jones, Jr.", "7"}};
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "\"Smith\",12\r\n\"Jones, Jr.\",7\r\n");
    EXPECT_EQ(block->recordCounter, 3);
    EXPECT_EQ(block->delimiter, 1);
    EXPECT_EQ(block->recordEnd, 1);
    EXPECT_EQ(block->quotes, 1);
    const std::vector<std::string> calls = {"count",  "info 1",    "info 2",    "first",
                                            "move 0", "display 1", "display 2", "free",
                                            "move 1", "display 1", "display 2", "free"};
    EXPECT_EQ(source.calls, calls);
    EXPECT_EQ(FilesInDir(), 1u) << "no temporary file stays behind";
}

TEST_F(ExportRun, FollowsTheOptionString) {
    struct Case {
        const char* options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"104,0,0", "Smith\t12\r\n"},
        {"105,1,0", "\"Smith\"\r\n12\r\n\r\n"},
        {"106,1,1", "\"Smith\";12\r\n"},
        {"1", "\"Smith\",12\r\n"}, // too short: the defaults
    };
    source.rows = {{"Smith", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        if (block->optionString != nullptr)
            GlobalFree(block->optionString);
        SetOptions(c.options);
        EXPECT_EQ(RunExport(*block, &source), 0);
        EXPECT_EQ(Output(), c.expected);
    }
    // Formats 1 and 101 write the same file.
    block->formatId = 101;
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "\"Smith\",12\r\n");
}

TEST_F(ExportRun, ReadsDatesAsPlainTextAndQuotesUnformattableValues) {
    source.classes = {DBTYPE_DATE_, DBTYPE_NUMBER_};
    source.rows = {{"1994-02-03", "x"}};
    source.failures[{0, 2}] = ENGINE_EMPTY_VALUE;
    SetOptions("103,0,0");
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "1994-02-03,\"\"\r\n");
    EXPECT_EQ(source.calls[5], "text 1");
}

TEST_F(ExportRun, EmptySetWritesAnEmptyFileAndNoSetNoFile) {
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(block->recordCounter, 1);
    std::filesystem::remove(target);
    block->recordSet = 0;
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ExportRun, FailureLeavesTheEarlierFileAsItWas) {
    dir.write("out.txt", "earlier");
    source.rows = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    source.failures[{1, 2}] = 0x7F04;
    EXPECT_EQ(static_cast<WORD>(RunExport(*block, &source)), 0x7F04);
    EXPECT_EQ(block->recordCounter, 2);
    EXPECT_EQ(Output(), "earlier");
    EXPECT_EQ(FilesInDir(), 1u);
    EXPECT_FALSE(source.held) << "the record handle was freed";
}

TEST_F(ExportRun, RefusesALineBeyondTheBufferAndAnUnwritableTarget) {
    // Each value fits the value buffer; the three together overrun the line.
    source.rows = {{"a", "b", "c"},
                   {std::string(30000, 'x'), std::string(30000, 'y'), std::string(30000, 'z')}};
    source.classes = {DBTYPE_TEXT_, DBTYPE_TEXT_, DBTYPE_TEXT_};
    block->fieldIds[2] = 3;
    EXPECT_EQ(RunExport(*block, &source), IEERR_RECORD_TOO_LONG);
    EXPECT_FALSE(std::filesystem::exists(target));

    const std::string bad = dir.file("no-such-dir/out.txt");
    std::strncpy(block->targetPath, bad.c_str(), sizeof block->targetPath - 1);
    source.rows = {{"a", "1", "2"}};
    EXPECT_EQ(RunExport(*block, &source), IEERR_CANNOT_OPEN);
}

int gCalls = 0;
LONG gCancelAt = 0;
std::vector<LONG> gSeen;
int Progress(LONG record) {
    ++gCalls;
    gSeen.push_back(record);
    return record == gCancelAt ? 1 : 0;
}

TEST_F(ExportRun, ReportsProgressAndStopsOnCancel) {
    for (int i = 0; i < 1000; ++i)
        source.rows.push_back({"r" + std::to_string(i), std::to_string(i)});
    block->progress = Progress;
    gCalls = 0;
    gCancelAt = -1;
    gSeen.clear();
    EXPECT_EQ(RunExport(*block, &source), 0);
    // step = 1000 / 128 = 7: a call once 7 records have passed.
    ASSERT_GE(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0], 8);
    EXPECT_EQ(gSeen[1], 16);
    EXPECT_EQ(block->recordCounter, 1001);

    gCancelAt = 16;
    gSeen.clear();
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(block->recordCounter, 16);
    EXPECT_LT(block->recordCounter, 1000);
    // The cancelled run leaves the complete file of the run before.
    EXPECT_EQ(Output().substr(0, 8), "\"r0\",0\r\n");
    EXPECT_NE(Output().find("\"r999\",999\r\n"), std::string::npos);
    EXPECT_EQ(FilesInDir(), 1u);
}

} // namespace
} // namespace txtout
