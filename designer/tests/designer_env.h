#pragma once
// What the designer's tests share: the real resource library as the
// program's resource module and the error reporter's, the program's
// application on it with the registrations of the program's start-up, and
// a real database in a temporary directory with a few fields.

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class cResourceModule;
class cVantorApp;

namespace designertest {

cResourceModule& Resources();

class ProgramApp {
public:
    ProgramApp();
    ~ProgramApp();
    ProgramApp(const ProgramApp&) = delete;
    ProgramApp& operator=(const ProgramApp&) = delete;

    cVantorApp& app() { return *mApp; }

private:
    std::unique_ptr<cVantorApp> mApp;
};

// A field of the kind `type` labelled `label`; answers its id.
WORD AddField(cDbDatabase& database, const char* label, WORD type);

// A database of the fields named, all text, made in a temporary directory
// and opened as the program opens one, with the program's application for
// the dialogs on it; its lists of fields are sorted by name with
// `fieldSortOrder` 0, else in the database's order.
class DatabaseFixture : public ::testing::Test {
protected:
    DatabaseFixture(std::vector<std::string> fields, WORD fieldSortOrder)
        : mFieldNames(std::move(fields)), mFieldSortOrder(fieldSortOrder) {}
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> mFieldNames;
    WORD mFieldSortOrder;
    std::vector<WORD> mFieldIds;
    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbSession> mSession;
    std::unique_ptr<ProgramApp> mProgram;
};

} // namespace designertest
