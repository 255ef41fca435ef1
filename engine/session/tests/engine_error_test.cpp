// The engine-error exception from real engine failures, and how the central
// error reporter treats it.
#include <gtest/gtest.h>

#include "engine/session/engine_error.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A started engine session on a file name that holds no database.
class MissingDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        auto block = std::make_unique<DBSTARTBLOCK>();
        std::memset(block.get(), 0, sizeof *block);
        DbGetStartDefaults(&block->defaults);
        const std::string file = dir.file("missing.zdb");
        std::memcpy(block->fileName, file.data(), file.size());
        block->version = DB_STARTBLOCK_VERSION;
        block->keyboardCodePage = 1252;
        ASSERT_EQ(DbStartSession(block.get(), &session, 0), 0);
    }
    void TearDown() override { DbEndSession(session); }

    WORD OpenStatus() {
        WORD mode = 0;
        BYTE byteArgument = 0, security = 0;
        return DbOpenDatabase(session, 0, &mode, &byteArgument, &security);
    }

    testkit::TempDir dir;
    WORD session = 0;
};

TEST_F(MissingDatabase, StatusZeroPassesWithoutAnException) {
    EXPECT_EQ(CheckEngineStatus(session, 0, __LINE__, 0), 0);
}

TEST_F(MissingDatabase, AFailedOpenArrivesAsEngineErrorAndAsMessageException) {
    const WORD status = OpenStatus();
    ASSERT_EQ(status, DBERR_CANTOPEN);
    try {
        CheckEngineStatus(session, status, __LINE__, 0);
        FAIL() << "no exception";
    } catch (const cMessageException& e) {
        // The handler that tests for the base sees it too, by class and by code.
        EXPECT_TRUE(ExcIsKindOf(cMessageException::Type(), e));
        EXPECT_TRUE(ExcIsKindOf(cEngineError::GetType(), e));
        EXPECT_EQ(e.GetCode(), 0x7001);
        const auto& engine = dynamic_cast<const cEngineError&>(e);
        EXPECT_EQ(engine.GetStatus(), 0x7001);
        EXPECT_EQ(engine.GetSession(), session);
        EXPECT_EQ(engine.GetStatusRecord().status, 0x7001);
        // An open concerns no record.
        EXPECT_EQ(engine.GetRecordValue(), 0);
        EXPECT_GT(std::strlen(engine.GetRecordText()), 0u);
    }
    EXPECT_TRUE(ExcIsRegistered(cEngineError::Type()));
}

TEST(EngineError, KeepsTheSessionNumberItWasGiven) {
    // No session 10 runs: the record says so, the exception keeps the numbers.
    const cEngineError e(10, 0x7602);
    EXPECT_EQ(e.GetSession(), 10);
    EXPECT_EQ(e.GetStatus(), 0x7602);
}

// Every status but the user's abort shows message 14 with a line that says
// what this failure was: the front end's words for the engine's own statuses,
// the engine's own text for the others, the status in hexadecimal digits when
// the engine said nothing.
TEST_F(MissingDatabase, TheReporterShowsMessage14WithTheWordsForTheStatus) {
    const cResourceModule resources(cString("ZVWinRes.dll"));
    InitErrorReporter(&resources);
    const cResourceModule* before = GetAppResourceModule();
    SetAppResourceModule(&resources);
    const std::string general =
        resources.LoadGroupString(kErrorMessageGroup, kMsgEngineFailure).Str();
    const std::string file = dir.file("missing.zdb");
    const auto shown = [&](WORD status) {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(IDOK);
        });
        try {
            CheckEngineStatus(session, status, __LINE__, 0);
        } catch (const cException& e) {
            ReportException(e);
        }
        return boxes;
    };
    struct Case {
        WORD status;
        std::string detail; // "-": no box at all
    };
    const std::vector<Case> cases = {
        {DBERR_USERABORT, "-"},
        {DBERR_LOCKED, "7400"},
        {DBERR_SECURITY, "730A"},
        {DBERR_NOFORM, "7602"},
        {DBERR_BUSY,
         file + " is kept busy by another program. Try again when that program has finished "
                "its work."},
        {DBERR_RECORDGONE, "The record has been deleted by another user."},
        {DBERR_STORAGE, file + " could not be read or written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status));
        const std::vector<std::string> boxes = shown(c.status);
        if (c.detail == "-") {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], general + "\n" + c.detail);
    }
    // A real failure carries the engine's own words, naming the file.
    const WORD status = OpenStatus();
    ASSERT_EQ(status, DBERR_CANTOPEN);
    const std::vector<std::string> boxes = shown(status);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(general + "\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(file), std::string::npos) << boxes[0];
    SetAppResourceModule(before);
    FreeErrorReserves();
}

} // namespace

// Each of the engine's own statuses reaches the user in words of its own,
// never as bare digits: the texts of the group cover the whole range.
TEST(EngineError, EachOfTheEnginesOwnStatusesHasWordsOfItsOwn) {
    const cResourceModule resources(cString("ZVWinRes.dll"));
    const cString path("/data/people.zdb");
    std::set<std::string> seen;
    for (WORD status = DBERR_BADSESSION; status <= DBERR_RECORDGONE; ++status) {
        SCOPED_TRACE(std::to_string(status));
        const std::string words = EngineFailureDetail(&resources, status, path, cString()).Str();
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", status);
        EXPECT_NE(words, digits);
        EXPECT_TRUE(seen.insert(words).second) << words;
        EXPECT_EQ(words.find("%%"), std::string::npos) << words;
    }
}
