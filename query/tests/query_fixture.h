#pragma once
// A real database in a temporary directory with a few fields of the kinds
// the query tests search and sort on: "Name" (text), "City" (text) and
// "Amount" (number).

#include "query/tests/query_env.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace querytest {

inline WORD AddField(cDbDatabase& db, const char* label, WORD type) {
    DBFIELDFORMAT format{};
    format.type = type;
    format.decimals = -1;
    WORD id = 0;
    EXPECT_EQ(db.GetFieldList(label, &format, &id), 0);
    return id;
}

class QueryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StoredObjectsStartup();
        mFile = mDir.file("query.zdb");
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        mSession->CreateDatabase();
        cDbDatabase& db = *mSession->GetDatabase();
        mName = AddField(db, "Name", DBTYPE_TEXT);
        mCity = AddField(db, "City", DBTYPE_TEXT);
        mAmount = AddField(db, "Amount", DBTYPE_NUMBER);
    }
    void TearDown() override {
        mSession->CloseDatabase();
        mSession.reset();
    }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbSession> mSession;
    WORD mName = 0;
    WORD mCity = 0;
    WORD mAmount = 0;
};

// The database with the program's application for the dialogs on it.
class QueryDialogFixture : public QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        mProgram = std::make_unique<ProgramApp>();
    }
    void TearDown() override {
        mProgram.reset();
        QueryFixture::TearDown();
    }

    std::unique_ptr<ProgramApp> mProgram;
};

} // namespace querytest
