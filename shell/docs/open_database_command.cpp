/*
 * Runs a posted database opening: the application is fetched at execution, and a null from it or
 * from OpenDatabase becomes 0.
 */
#include "shell/docs/open_database_command.h"

#include "shell/app/vantor_app.h"

cOpenDatabaseCommand::cOpenDatabaseCommand(cVantorApp* application, const cFilePath& path)
    : cAppCommand(application), mPath(path) {}

cOpenDatabaseCommand::~cOpenDatabaseCommand() = default;

WORD cOpenDatabaseCommand::Execute() {
    cVantorApp* app = GetApp();
    if (!app)
        return 0;
    return app->OpenDatabase(mPath, 0) != nullptr ? 1 : 0;
}
