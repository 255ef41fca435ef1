#pragma once
// The engine interface's registration with the front end's registry, which
// the program makes at start-up after the shell's: the database services
// behind the file commands and the stand-ins of the database document's six
// modes, which the database document needs before it can enter any of them.

class cFrontEndRegistry;

void RegisterEngine(cFrontEndRegistry& registry);
