#include "platform/ostrel/out_of_memory.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

std::vector<cOutOfMemoryHandler*>& Handlers() {
    static std::vector<cOutOfMemoryHandler*> handlers;
    return handlers;
}

// The new-handler while any handler lives. A handler that frees memory
// lets operator new try again; one that frees nothing must not be asked
// for ever, so without a freeing handler the allocation fails.
void AskHandlers() {
    // A copy: a handler may be destroyed by what another one frees.
    const std::vector<cOutOfMemoryHandler*> handlers = Handlers();
    for (auto at = handlers.rbegin(); at != handlers.rend(); ++at) {
        const auto& live = Handlers();
        if (std::find(live.begin(), live.end(), *at) == live.end())
            continue;
        if ((*at)->HandleOutOfMemory() == 1)
            return;
    }
    throw std::bad_alloc();
}

} // namespace

cOutOfMemoryHandler::cOutOfMemoryHandler() {
    Handlers().push_back(this);
    std::set_new_handler(&AskHandlers);
}

cOutOfMemoryHandler::~cOutOfMemoryHandler() {
    auto& handlers = Handlers();
    handlers.erase(std::remove(handlers.begin(), handlers.end(), this), handlers.end());
    if (handlers.empty())
        std::set_new_handler(nullptr);
}
