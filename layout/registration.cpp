#include "layout/registration.h"

#include "layout/collections/layout_collection.h"
#include "layout/form_layout_services.h"
#include "layout/stored/stored_layout.h"

#include "engine/session/form_services.h"

#include "controls/clipboard/clip_data.h"

#include "shell/app/front_end_registry.h"

#include <memory>

void RegisterLayout(cFrontEndRegistry& registry) {
    registry.SetService<cFormLayoutServices>(MakeFormLayoutServices());
    registry.SetService<cLayoutListServices>(MakeLayoutListServices());
    registry.SetService<cLayoutListPictures>(MakeLayoutListPictures());
    // Pasted layout blocks are read as stored layouts: only a layout's
    // classes, every reference checked.
    SetLayoutBlockReader(&ReadLayoutBlock);
}
