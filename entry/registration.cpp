#include "entry/registration.h"

#include "shell/app/front_end_registry.h"

void RegisterEntry(cFrontEndRegistry& registry) {
    (void)registry;
}
