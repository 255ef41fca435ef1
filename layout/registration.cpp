#include "layout/registration.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/stored/stored_layout.h"

#include "engine/session/db_session.h"
#include "engine/session/form_services.h"

#include "controls/clipboard/clip_data.h"

#include "shell/app/front_end_registry.h"

#include <memory>

namespace {

// A stored form's layout as the layout model knows it.
class cLayoutOfForms : public cFormLayoutServices {
public:
    void CheckFields(cPersistent& layout, cDbSession& session) override {
        auto* list = dynamic_cast<cGraphicList*>(&layout);
        if (list && session.GetDatabase())
            list->ReconcileFields(*session.GetDatabase());
    }
    std::vector<WORD> FieldIds(const cPersistent& layout) override {
        std::vector<WORD> ids;
        if (const auto* list = dynamic_cast<const cGraphicList*>(&layout))
            for (cGraphicObject* object : list->CollectFieldObjects(0, 0))
                if (const auto* field = dynamic_cast<const cDisplayField*>(object))
                    ids.push_back(field->GetFieldId());
        return ids;
    }
    std::unique_ptr<cPersistent> PlaceFieldsDefault(const std::vector<WORD>& fieldIds,
                                                    const std::vector<cString>& labels) override {
        auto layout = std::make_unique<cGraphicList>(nullptr);
        layout->PlaceFields(fieldIds, labels);
        return layout;
    }
};

} // namespace

void RegisterLayout(cFrontEndRegistry& registry) {
    registry.SetService<cFormLayoutServices>(std::make_unique<cLayoutOfForms>());
    // Pasted layout blocks are read as stored layouts: only a layout's
    // classes, every reference checked.
    SetLayoutBlockReader(&ReadLayoutBlock);
}
