/*
 * Keeps the mode managers, the database services and the script menu hook that are registered with
 * it, and tells through Missing whether the required ones are there.
 */
#include "shell/app/front_end_registry.h"

#include "shell/docs/file_commands.h"

#include <utility>

cModeManager::~cModeManager() = default;

cFrontEndRegistry::cFrontEndRegistry() = default;

cFrontEndRegistry::~cFrontEndRegistry() = default;

// Takes ownership and destroys the manager the mode had before; null removes the mode.
void cFrontEndRegistry::SetModeManager(WORD mode, std::unique_ptr<cModeManager> manager) {
    if (manager)
        mModes[mode] = std::move(manager);
    else
        mModes.erase(mode);
}

const cModeManager* cFrontEndRegistry::FindModeManager(WORD mode) const {
    auto found = mModes.find(mode);
    // The registry keeps ownership, so the pointer is good only until the mode is set again.
    return found != mModes.end() ? found->second.get() : nullptr;
}

void cFrontEndRegistry::SetDatabaseServices(std::unique_ptr<cDatabaseServices> services) {
    mDatabaseServices = std::move(services);
}

void cFrontEndRegistry::BuildScriptMenu(cDatabaseDocBase* database, cDbAppSession* session,
                                        cMenuTable& table) const {
    if (mScriptMenu)
        mScriptMenu(database, session, table);
}

// An empty answer means nothing required is missing; otherwise only the first gap is named,
// services before modes.
std::string cFrontEndRegistry::Missing() const {
    if (mServicesRequired && !mDatabaseServices)
        return "No database services are registered.";
    for (WORD mode : mRequiredModes)
        if (!FindModeManager(mode))
            return "No manager is registered for mode " + std::to_string(mode) + ".";
    return {};
}
