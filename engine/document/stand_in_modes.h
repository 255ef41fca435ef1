#pragma once
// The database document's six modes as they stand until the subsystem of
// each arrives: documents that are the least of themselves, with their
// menus and the rights they need. The engine registers them as the
// defaults; a subsystem that brings a mode of its own registers it after
// the engine and so takes its place.

class cFrontEndRegistry;

// Registers the stand-ins of modes 1 to 6.
void RegisterStandInModes(cFrontEndRegistry& registry);
