#pragma once
// The classes a stored layout may hold. The layout model's modules file
// their classes' factories here, which registers them with the class
// registry as RegisterClassFactory does and marks them as layout classes;
// a module whose objects store a value of another module's class (a text,
// a picture, a font) marks that class too. The stored-layout reader refuses
// every other class.

#include "foundation/persist/persistent.h"

#include "platform/win/wintypes.h"

// Registers the factory and marks the class; answers what
// RegisterClassFactory answers.
int FileLayoutClass(WORD classID, ClassFactory factory);
// Marks a class registered elsewhere as one a layout may hold.
void AcceptInLayouts(WORD classID);
// Whether a stored layout may hold an object of the class.
bool IsLayoutClass(WORD classID);
