#pragma once
// The layout model's registration with the front end's registry, which the
// program makes at start-up after the engine's: the layout services that
// the subsystems below the layout model reach through the registry (what a
// stored form needs of its layout, engine/session/form_services.h), and the
// reader of pasted layout blocks.
//
// The layout model's persistable classes are filed by its module start-up
// routines (LinkListStartup, GraphicListStartup, GraphicObjectStartup),
// which the program's start-up table runs.

class cFrontEndRegistry;

void RegisterLayout(cFrontEndRegistry& registry);
