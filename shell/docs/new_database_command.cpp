/*
 * Runs a posted database creation: the application is fetched at execution, and a null from it or
 * from CreateDatabase becomes 0.
 */
#include "shell/docs/new_database_command.h"

#include "shell/app/vantor_app.h"

cNewDatabaseCommand::cNewDatabaseCommand(cVantorApp* application, const cFilePath& path)
    : cAppCommand(application), mPath(path) {}

cNewDatabaseCommand::~cNewDatabaseCommand() = default;

WORD cNewDatabaseCommand::Execute() {
    cVantorApp* app = GetApp();
    if (!app)
        return 0;
    return app->CreateDatabase(mPath, 0) != nullptr ? 1 : 0;
}
