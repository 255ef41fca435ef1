#pragma once
// The persistable forms of the class library's value classes: point,
// rectangle, string, metafile picture and bitmap. Their module start-up
// routine registers the five class IDs with the persistence framework.

#include "foundation/persist/persistent_bitmap.h"
#include "foundation/persist/persistent_metafile.h"
#include "foundation/persist/persistent_point.h"
#include "foundation/persist/persistent_rect.h"
#include "foundation/persist/persistent_string.h"

// Registers the five classes; a second call registers nothing again.
void ValueTypesStartup();
