#pragma once
// The layout designer's registration: form design as the database's mode 2.

class cFrontEndRegistry;

void RegisterDesigner(cFrontEndRegistry& registry);
