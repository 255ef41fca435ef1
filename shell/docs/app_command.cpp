/*
 * Hands the application to cCommand as target and casts it back, null when gone.
 */
#include "shell/docs/app_command.h"

#include "shell/app/vantor_app.h"

cAppCommand::cAppCommand(cVantorApp* application) : cCommand(application) {}

cAppCommand::~cAppCommand() = default;

cVantorApp* cAppCommand::GetApp() const {
    return dynamic_cast<cVantorApp*>(GetTarget());
}
