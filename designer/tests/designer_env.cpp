/*
 * Sets up what a designer test runs on: the resource module, an application and a new database of
 * text fields. SetUp makes the program, then the session and its fields; TearDown undoes this in
 * reverse.
 */
#include "designer/tests/designer_env.h"

#include "query/registration.h"

#include "engine/document/app_session.h"
#include "engine/registration.h"
#include "engine/session/db_stored_object.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

namespace {

void UseResources() {
    SetAppResourceModule(&designertest::Resources());
    InitErrorReporter(&designertest::Resources());
}

} // namespace

namespace designertest {

cResourceModule& Resources() {
    // Made at the first call and kept for the whole run, so applications that come and go share
    // one module.
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

ProgramApp::ProgramApp() {
    UseResources();
    win::EnsureWindowSystem();
    mApp = std::make_unique<cVantorApp>(nullptr, &Resources());
    RegisterShell(mApp->GetRegistry());
    RegisterEngine(mApp->GetRegistry());
    RegisterQuery(mApp->GetRegistry());
    // The preferences, the main frame and the tools, as at the program's start.
    mApp->InitInstance();
}

ProgramApp::~ProgramApp() {
    mApp.reset();
    // The application let go of the module and the reporter's windows; the
    // tests that follow use them still.
    UseResources();
}

WORD AddField(cDbDatabase& database, const char* label, WORD type) {
    DBFIELDFORMAT format{};
    format.type = type;
    format.decimals = -1;
    WORD id = 0;
    // This call makes the field: it answers 0 on success and writes the new id.
    EXPECT_EQ(database.GetFieldList(label, &format, &id), 0) << label;
    return id;
}

void DatabaseFixture::SetUp() {
    StoredObjectsStartup();
    mProgram = std::make_unique<ProgramApp>();
    mProgram->app().GetPreferences()->mFieldSortOrder = static_cast<SHORT>(mFieldSortOrder);
    mFile = mDir.file("design.zdb");
    mSession = std::make_unique<cDbAppSession>(mFile.c_str(), &mProgram->app());
    mSession->CreateDatabase();
    // Ids are added in the order of the names, so mFieldIds[i] belongs to mFieldNames[i].
    for (const std::string& name : mFieldNames)
        mFieldIds.push_back(AddField(*mSession->GetDatabase(), name.c_str(), DBTYPE_TEXT));
}

void DatabaseFixture::TearDown() {
    // The session was given the application and must go first. Left to the destructor, mProgram
    // would go first, being declared last.
    mSession->CloseDatabase();
    mSession.reset();
    mProgram.reset();
}

} // namespace designertest
