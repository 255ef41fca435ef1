#include "layout/registration.h"

#include "shell/app/front_end_registry.h"

void RegisterLayout(cFrontEndRegistry& registry) {
    (void)registry;
}
