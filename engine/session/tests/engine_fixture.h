#pragma once
// A real database in a temporary directory, made through the session and the
// database object, with a text field "Name" and a number field "Amount".

#include "engine/session/cleanup_report.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// The status a call throws as a cEngineError, 0 when it returns.
inline WORD ThrownStatus(const std::function<void()>& call) {
    try {
        call();
    } catch (const cEngineError& e) {
        return e.GetStatus();
    }
    return 0;
}

inline WORD AddField(cDbDatabase& db, const char* label, WORD type) {
    DBFIELDFORMAT format{};
    format.type = type;
    format.decimals = -1;
    WORD id = 0;
    EXPECT_EQ(db.GetFieldList(label, &format, &id), 0);
    return id;
}

// Counts the failures that destructors report instead of throwing.
struct CleanupLog {
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    static void Record(WORD, WORD, const char* call) { Calls().push_back(call ? call : ""); }
};

// A session of a database logged in as one of its users: the engine's
// password request answered with that user's login.
class UserSession : public cDbSession {
public:
    UserSession(const std::string& file, std::string user, std::string password)
        : cDbSession(file.c_str()), mUser(std::move(user)), mPassword(std::move(password)) {}
    WORD GetPassword(LPSTR user, LPSTR password, WORD, WORD* change) override {
        std::strncpy(user, mUser.c_str(), DB_PASSWORDBUFFER - 1);
        std::strncpy(password, mPassword.c_str(), DB_PASSWORDBUFFER - 1);
        *change = 0;
        return 0;
    }

private:
    std::string mUser, mPassword;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mFile = mDir.file("people.zdb");
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        mSession->CreateDatabase();
        cDbDatabase& db = *mSession->GetDatabase();
        mName = AddField(db, "Name", DBTYPE_TEXT);
        mAmount = AddField(db, "Amount", DBTYPE_NUMBER);
        CleanupLog::Calls().clear();
        mOldReporter = SetEngineCleanupReporter(CleanupLog::Record);
    }
    void TearDown() override {
        SetEngineCleanupReporter(mOldReporter);
        if (mSession)
            mSession->CloseDatabase();
    }

    void AddPerson(const std::string& name, const std::string& amount) {
        auto record = mSession->NewRecordHandle();
        ASSERT_EQ(record->PutFieldText(mName, name.c_str()), 0);
        ASSERT_EQ(record->PutFieldText(mAmount, amount.c_str()), 0);
        record->AddRecord();
    }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbSession> mSession;
    WORD mName = 0;
    WORD mAmount = 0;
    EngineCleanupReporter mOldReporter = nullptr;
};

} // namespace enginetest
