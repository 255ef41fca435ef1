// The graphic list's field objects and automatic form layout. Until the
// field objects join the layout model, a layout holds none: the searches
// find nothing, and building or placing fields places nothing.

#include "layout/model/graphic_list.h"

void cGraphicList::PlaceFields(const std::vector<WORD>& fieldIds,
                               const std::vector<cString>& fieldNames) {
    PlaceFieldsInArea(fieldIds, fieldNames, cRect{0, 0, 1000, 0});
}

void cGraphicList::PlaceFieldsInArea(const std::vector<WORD>&, const std::vector<cString>&,
                                     const cRect&) {}

void cGraphicList::BuildDefaultForm(const std::vector<WORD>& fieldIds, const cFont* font,
                                    cDbSession* session, WORD withLabels, WORD fixedPosition) {
    BuildDefaultFormInArea(fieldIds, font, session, cRect{0, 0, 2000, 0}, withLabels,
                           fixedPosition);
}

void cGraphicList::BuildDefaultFormInArea(const std::vector<WORD>&, const cFont*, cDbSession*,
                                          const cRect&, WORD, WORD) {}

void cGraphicList::ReconcileFields(cDbDatabase&) {}

cGraphicObject* cGraphicList::FindUnboundFieldObject() const {
    return nullptr;
}

void cGraphicList::ClearTabOrders() {}

void cGraphicList::AddFieldLabel(cGraphicObject&) {}

void cGraphicList::AddFieldLabelText(const cString&, cGraphicObject&) {}

cGraphicObjectArray cGraphicList::CollectFieldObjects(WORD, WORD) const {
    return {};
}

WORD cGraphicList::NextFieldInTabOrder(const cGraphicObject*) const {
    return 0x8000;
}

cGraphicObjectArray cGraphicList::CollectScriptObjects() const {
    return {};
}

WORD cGraphicList::QueryFieldStates(cDbSession&) const {
    return 0;
}

WORD cGraphicList::StoreFieldPrograms(cDbDatabase&, cGraphicList*) {
    return 0;
}

void cGraphicList::DescribeObjects(cString&) const {}
