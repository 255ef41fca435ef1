#include "shell/docs/app_command.h"

#include "shell/app/vantor_app.h"

cAppCommand::cAppCommand(cVantorApp* application) : cCommand(nullptr), mApplication(application) {}

cAppCommand::~cAppCommand() = default;

cVantorApp* cAppCommand::GetApp() const {
    return static_cast<cVantorApp*>(mApplication.Get());
}
