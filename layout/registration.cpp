#include "layout/registration.h"

#include "layout/form_layout_services.h"
#include "layout/model/graphic_list.h"
#include "layout/stored/stored_layout.h"

#include "controls/clipboard/clip_data.h"

#include "engine/session/form_services.h"

#include "shell/app/front_end_registry.h"
#include "shell/docs/layout_services.h"

#include "platform/ostrel/exception.h"

#include <memory>

namespace {

class cStoredLayouts : public cLayoutServices {
public:
    std::unique_ptr<cObject> ReadLayout(std::string_view bytes) const override {
        return ReadStoredLayout(bytes);
    }
    std::string WriteLayout(const cObject& layout) const override {
        const auto* list = dynamic_cast<const cGraphicList*>(&layout);
        if (!list)
            throw cException("the object is not a layout");
        return WriteStoredLayout(*list);
    }
};

} // namespace

void RegisterLayout(cFrontEndRegistry& registry) {
    registry.SetService<cLayoutServices>(std::make_unique<cStoredLayouts>());
    registry.SetService<cFormLayoutServices>(MakeFormLayoutServices());
    // Pasted layout blocks are read as stored layouts: only a layout's
    // classes, every reference checked.
    SetLayoutBlockReader(&ReadLayoutBlock);
}
