#pragma once
// The shell's registration with the front end's registry, which the
// program makes at start-up before the registrations of the subsystems
// above the shell: it names what the shell needs them to register, so that
// a program built without it refuses to start rather than failing later.

class cFrontEndRegistry;

// The file commands need the database services.
void RegisterShell(cFrontEndRegistry& registry);
