/*
 * Runs a posted recent-file opening: only the index is kept, so the application resolves the entry
 * when the command executes.
 */
#include "shell/docs/open_recent_command.h"

#include "shell/app/vantor_app.h"

cOpenRecentCommand::cOpenRecentCommand(cVantorApp* application, WORD index)
    : cAppCommand(application), mIndex(index) {}

cOpenRecentCommand::~cOpenRecentCommand() = default;

WORD cOpenRecentCommand::Execute() {
    cVantorApp* app = GetApp();
    if (!app)
        return 0;
    return app->OpenRecentFile(mIndex) != nullptr ? 1 : 0;
}
