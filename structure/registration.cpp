/*
 * Gives the registry the start function for a new database and a newly made manager for structure
 * mode.
 */
#include "structure/registration.h"

#include "structure/document/structure_start.h"

#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

void RegisterStructure(cFrontEndRegistry& registry) {
    registry.SetStructureEditorStart(&StartNewDatabase);
    registry.SetModeManager(kModeStructure, MakeStructureModeManager());
}
