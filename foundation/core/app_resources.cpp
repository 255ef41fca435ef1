/*
 * Keeps one borrowed pointer for the whole program; setting it neither copies nor frees a module,
 * and the two readers differ only in answering null or throwing when it is unset.
 */
#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"

namespace {
const cResourceModule* gModule = nullptr;
} // namespace

void SetAppResourceModule(const cResourceModule* module) {
    gModule = module;
}

const cResourceModule* GetAppResourceModule() {
    return gModule;
}

const cResourceModule& AppResourceModule() {
    if (!gModule)
        throw cResourceException(cResourceException::Cause::LibraryMissing,
                                 "the program's resource module is not set");
    return *gModule;
}
