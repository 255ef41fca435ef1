#include "engine/registration.h"

#include "engine/document/about_box.h"
#include "engine/document/file_services.h"
#include "engine/document/stand_in_modes.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include <memory>

void RegisterEngine(cFrontEndRegistry& registry) {
    registry.SetDatabaseServices(std::make_unique<cFileServices>());
    registry.SetAboutBox(ABOUTDLGPROC);
    RegisterStandInModes(registry);
    for (WORD mode = kModeAddEdit; mode <= kModeMassDelete; ++mode)
        registry.RequireMode(mode);
}
