#pragma once
// Record entry's registration with the front end's registry, which the
// program makes at start-up after the engine's. Its persistable classes are
// filed by its module start-up routine (TableViewStartup), which the
// program's start-up table runs.

class cFrontEndRegistry;

void RegisterEntry(cFrontEndRegistry& registry);
