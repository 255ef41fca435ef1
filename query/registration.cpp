#include "query/registration.h"

#include "shell/app/front_end_registry.h"

void RegisterQuery(cFrontEndRegistry&) {
    // Nothing of search and sort is offered through the registry yet: the
    // spec document and the retrieve managers register here when the modes
    // that run them do.
}
