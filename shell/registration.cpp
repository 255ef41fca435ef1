/*
 * Passes the shell's one demand on to the given registry.
 */
#include "shell/registration.h"

#include "shell/app/front_end_registry.h"

void RegisterShell(cFrontEndRegistry& registry) {
    registry.RequireDatabaseServices();
}
