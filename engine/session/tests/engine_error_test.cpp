// The engine-error exception from real engine failures, and how the central
// error reporter treats it.
#include <gtest/gtest.h>

#include "engine/session/engine_error.h"
#include "shell/core/error_reporter.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <cstring>
#include <memory>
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

TEST(EngineError, TheReporterShowsMessage14ForEveryStatusButUserAbort) {
    const cResourceModule resources(cString("ZVWinRes.dll"));
    InitErrorReporter(&resources);
    const std::string engineText =
        resources.LoadGroupString(kErrorMessageGroup, kMsgEngineFailure).Str();
    for (WORD status : {WORD(0x7100), WORD(0x7001), WORD(0x7400), WORD(0x730A), WORD(0x7602)}) {
        std::vector<std::string> shown;
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            shown.push_back(box.text());
            box.press(IDOK);
        });
        try {
            CheckEngineStatus(3, status, __LINE__, 0);
        } catch (const cException& e) {
            ReportException(e);
        }
        if (status == DBERR_USERABORT) {
            EXPECT_TRUE(shown.empty()) << std::hex << status;
        } else {
            ASSERT_EQ(shown.size(), 1u) << std::hex << status;
            // Message 14, not message <status> of the message group.
            EXPECT_EQ(shown[0], engineText) << std::hex << status;
        }
    }
    FreeErrorReserves();
}

} // namespace
