/*
 * Lets the engine work with a form's layout as a cPersistent, without knowing the layout classes.
 * Calls that take a layout first cast it to cGraphicList through AsLayout and then pass the work
 * to the list; for another object they do nothing or return an empty result or an error. New
 * layouts are made empty, with default field placement, or filled from a plan by AddPlanned. The
 * service object keeps no state of its own, so what is changed lives in the layout or the
 * database.
 */
#include "layout/form_layout_services.h"

#include "layout/model/display_field.h"
#include "layout/model/field_collection.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/line_shape.h"
#include "layout/model/text_shape.h"
#include "layout/stored/stored_layout.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/form_services.h"

namespace {

// The cast is done on pointers, so another kind of object gives null instead of an exception;
// callers must test the result.
cGraphicList* AsLayout(cPersistent& layout) {
    return dynamic_cast<cGraphicList*>(&layout);
}

const cGraphicList* AsLayout(const cPersistent& layout) {
    return dynamic_cast<const cGraphicList*>(&layout);
}

// An object that is not a layout gives an empty list, the same answer as a layout without fields.
// The static_cast relies on CollectFieldObjects returning nothing but cDisplayField objects.
std::vector<WORD> IdsOf(const cPersistent& layout, WORD includeHidden) {
    std::vector<WORD> ids;
    if (const cGraphicList* list = AsLayout(layout))
        for (cGraphicObject* object : list->CollectFieldObjects(includeHidden, 0))
            ids.push_back(static_cast<cDisplayField*>(object)->GetFieldId());
    return ids;
}

// Anything else than a layout is left alone.
class cGraphicListForms : public cFormLayoutServices {
public:
    // Without an open database there is nothing to compare with, and the layout stays as it is.
    void CheckFields(cPersistent& layout, cDbSession& session) override {
        cGraphicList* list = AsLayout(layout);
        if (list && session.GetDatabase())
            list->ReconcileFields(*session.GetDatabase());
    }

    std::vector<WORD> FieldIds(const cPersistent& layout) override { return IdsOf(layout, 0); }

    std::vector<WORD> AllFieldIds(const cPersistent& layout) override { return IdsOf(layout, 1); }

    std::unique_ptr<cPersistent> PlaceFieldsDefault(const std::vector<WORD>& fieldIds,
                                                    const std::vector<cString>& labels) override {
        auto layout = std::make_unique<cGraphicList>(nullptr);
        layout->PlaceFields(fieldIds, labels);
        return layout;
    }

    std::unique_ptr<cPersistent> NewLayout() override {
        return std::make_unique<cGraphicList>(nullptr);
    }

    // Objects are appended in plan order after those already in the list, so the call adds to a
    // layout and does not replace it.
    void AddPlanned(cPersistent& layout, const cFormPlan& plan) override {
        cGraphicList* layoutList = AsLayout(layout);
        if (!layoutList)
            return;
        cGraphicList& list = *layoutList;
        const cDrawingAttributes attributes = DefaultDrawingAttributes();
        // The labels made so far, by their place in the plan, for the fields
        // that follow them.
        std::vector<cTextShape*> labels(plan.objects.size(), nullptr);
        for (std::size_t i = 0; i < plan.objects.size(); ++i) {
            const cFormPlanObject& planned = plan.objects[i];
            std::unique_ptr<cGraphicObject> object;
            switch (planned.kind) {
            case cFormPlanObject::Kind::Text:
                object =
                    std::make_unique<cDisplayText>(&list, attributes, planned.frame, planned.text);
                break;
            case cFormPlanObject::Kind::Label: {
                auto label =
                    std::make_unique<cTextShape>(&list, attributes, planned.frame, planned.text);
                // The plain pointer stays valid after the moves below, because only ownership
                // passes to the list and the object itself stays where it is.
                labels[i] = label.get();
                object = std::move(label);
                break;
            }
            case cFormPlanObject::Kind::Field: {
                auto field = std::make_unique<cDisplayField>(&list, attributes, planned.frame,
                                                             planned.fieldId);
                field->SetTextFormat(planned.alignment);
                // A field can only link to a label made earlier. For the field at place 3, label 2
                // is linked if that place holds a Label; a negative number, 3 or more, or a place
                // holding a Text or Line leaves the field without one.
                if (planned.label >= 0 && static_cast<std::size_t>(planned.label) < i &&
                    labels[planned.label])
                    labels[planned.label]->LinkToField(field.get());
                object = std::move(field);
                break;
            }
            case cFormPlanObject::Kind::Line:
                // The frame's corners serve as end points, so the line runs from left/top to
                // right/bottom.
                object = std::make_unique<cLineShape>(
                    &list, attributes, cPoint{planned.frame.left, planned.frame.top},
                    cPoint{planned.frame.right, planned.frame.bottom});
                break;
            }
            // The cast below is unchecked: texts, labels and fields must all be cDisplayText
            // objects. A new kind that is not one has to be kept out here, as lines are.
            if (planned.kind != cFormPlanObject::Kind::Line) {
                if (plan.noSideMargins)
                    static_cast<cDisplayText&>(*object).SetSideMargins(0);
                if (plan.font)
                    object->SetFont(*plan.font);
            }
            list.Append(std::move(object));
        }
        if (!plan.placeIds.empty())
            list.PlaceFieldsInArea(plan.placeIds, plan.placeLabels, plan.placeArea);
    }

    void Draw(cPersistent& layout, cPane& pane) override {
        // The object answering IsLast ends the loop and is not drawn itself. Drawing follows list
        // order, so later objects cover earlier ones.
        if (cGraphicList* list = AsLayout(layout))
            for (cGraphicObject* o = list->First(); !o->IsLast(); o = o->NextObject())
                o->Draw(pane);
    }

    LONG GetBottom(const cPersistent& layout) override { return GetBounds(layout).bottom; }

    cRect GetBounds(const cPersistent& layout) override {
        const cGraphicList* list = AsLayout(layout);
        return list ? list->GetBounds() : cRect{};
    }

    cPanorama* GetPanorama(const cPersistent& layout) override {
        const cGraphicList* list = AsLayout(layout);
        return list ? list->GetView() : nullptr;
    }

    void SetPanorama(cPersistent& layout, cPanorama* panorama) override {
        // Null, or a panorama that is not a cLayoutView, leaves the list without a view.
        if (cGraphicList* list = AsLayout(layout))
            list->SetView(dynamic_cast<cLayoutView*>(panorama));
    }

    std::string WriteStoredForm(const cPersistent& layout) override {
        const cGraphicList* list = AsLayout(layout);
        return list ? WriteStoredLayout(*list) : std::string();
    }

    WORD StoreFieldPrograms(cPersistent& layout, cDbSession& session, cDbHandle& programs,
                            WORD value) override {
        cGraphicList* list = AsLayout(layout);
        if (!list || !session.GetDatabase())
            return DBERR_BADARGUMENT;
        // Hidden fields are included, so their programs are stored too. The texts must be loaded
        // into the fields before the list stores them.
        cFieldCollection fields(list->CollectFieldObjects(1, 0));
        fields.LoadFieldTexts(programs, kProgramCode1);
        const WORD status = list->StoreFieldPrograms(*session.GetDatabase(), nullptr);
        // The entry value is set only once storing has succeeded; on failure the loaded texts are
        // cleared again and the status goes to the caller.
        if (status == 0)
            list->SetOnRecordEntryValue(value);
        else
            fields.ClearProgramTexts();
        return status;
    }
};

} // namespace

std::unique_ptr<cFormLayoutServices> MakeFormLayoutServices() {
    return std::make_unique<cGraphicListForms>();
}
