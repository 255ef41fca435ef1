#pragma once
// The structure editor's registration with the front end's registry, which
// the program makes after the other subsystems': the start of a new
// database's structure (its first fields) and the manager of structure
// mode. Its persistable class (the view settings) is filed by its module
// start-up routine (StructureStartup), which the program's start-up table
// runs.

class cFrontEndRegistry;

void RegisterStructure(cFrontEndRegistry& registry);
