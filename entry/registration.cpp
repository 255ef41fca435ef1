/*
 * Hands the registry a new cEntryTableViewServices as its cTableViewServices, ownership included.
 */
#include "entry/registration.h"

#include "entry/table/table_view_services.h"

#include "shell/app/front_end_registry.h"

#include <memory>

void RegisterEntry(cFrontEndRegistry& registry) {
    registry.SetService<cTableViewServices>(std::make_unique<cEntryTableViewServices>());
}
