#pragma once
// Search and sort's registration with the front end's registry, which the
// program makes at start-up after record entry's.

class cFrontEndRegistry;

void RegisterQuery(cFrontEndRegistry& registry);
