#pragma once
// The mass operations' registration with the front end's registry, which
// the program makes at start-up after search and sort's.

class cFrontEndRegistry;

void RegisterMassOps(cFrontEndRegistry& registry);
