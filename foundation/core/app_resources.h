#pragma once
// The program-wide resource module: the resource library's module, which the
// application makes known once at start-up and every part of the front end
// then uses to load its texts and message groups by number.

class cResourceModule;

// Makes `module` the program's resource module (null: none). The caller
// keeps it alive for as long as it is set.
void SetAppResourceModule(const cResourceModule* module);
// The program's resource module, or null before the application set one.
const cResourceModule* GetAppResourceModule();
// The program's resource module; throws cResourceException (LibraryMissing)
// when the application has not set one, so a caller never loads from null.
const cResourceModule& AppResourceModule();
