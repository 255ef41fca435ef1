/*
 * Holds the column items of a run and passes each run operation on to all of them. The constructor
 * and AddDerived fill the list, and a look-up through FindOrAddByField can still lengthen it.
 * Items are held by pointer, so sorting or growing the list leaves references to them valid.
 */
#include "reports/report_column_list.h"

#include "layout/model/display_field.h"

#include <algorithm>

cReportColumnList::cReportColumnList(const cGraphicObjectArray& fieldObjects, WORD countBlankAsZero)
    : mCountBlankAsZero(countBlankAsZero) {
    mItems.reserve(fieldObjects.size());
    for (cGraphicObject* object : fieldObjects) {
        // The cast gives null for objects of other classes, which are passed over.
        const auto* field = dynamic_cast<const cDisplayField*>(object);
        if (field && field->GetFieldKind() == kFieldKindDatabase)
            mItems.push_back(std::make_unique<cReportColumnItem>(
                0, field->GetFieldId(), field->GetFieldNumber(), countBlankAsZero));
    }
}

cReportColumnList::~cReportColumnList() = default;

cReportColumnItem& cReportColumnList::AddDerived(cDisplayField& field, WORD fieldNumber) {
    // The engine's number becomes the object's field id, while the object's own field number
    // serves as the item's column.
    field.SetFieldId(fieldNumber);
    mItems.push_back(std::make_unique<cReportColumnItem>(1, fieldNumber, field.GetFieldNumber(),
                                                         mCountBlankAsZero));
    return *mItems.back();
}

void cReportColumnList::Sort() {
    // The order lasts only until the next item is added, since new ones go to the end.
    std::sort(mItems.begin(), mItems.end(),
              [](const auto& a, const auto& b) { return a->GetColumn() < b->GetColumn(); });
}

cReportColumnItem* cReportColumnList::FindByColumn(WORD column) const {
    for (const auto& item : mItems)
        if (item->GetColumn() == column)
            return item.get();
    return nullptr;
}

cReportColumnItem& cReportColumnList::FindOrAddByField(WORD fieldId) {
    // The derived flag is not looked at, so an item from AddDerived is also found by its engine
    // number.
    for (const auto& item : mItems)
        if (item->GetFieldId() == fieldId)
            return *item;
    mItems.push_back(std::make_unique<cReportColumnItem>(0, fieldId, 0, mCountBlankAsZero));
    return *mItems.back();
}

cReportColumnItem* cReportColumnList::FindColumn(WORD column, WORD fieldId) {
    // Only the look-up by column can give null; a nonzero field id gets an item made if need be.
    return fieldId != 0 ? &FindOrAddByField(fieldId) : FindByColumn(column);
}

void cReportColumnList::SetActiveAll(WORD bit) {
    for (const auto& item : mItems)
        item->SetActive(bit);
}

void cReportColumnList::SetGrandDoneAll(WORD bit) {
    for (const auto& item : mItems)
        item->SetGrandDone(bit);
}

void cReportColumnList::SetGroupsDoneAll(WORD bit) {
    for (const auto& item : mItems)
        item->SetGroupsDone(bit);
}

void cReportColumnList::ResetCursorsAll() {
    for (const auto& item : mItems)
        item->ResetCursors();
}

void cReportColumnList::BeginGroupAll(WORD skip, DWORD key) {
    for (const auto& item : mItems)
        item->BeginGroup(skip, key);
}

void cReportColumnList::AccumulateRecordAll(WORD handle, WORD session, DWORD key, WORD skip,
                                            WORD derivedFlag) {
    // The same derivedFlag goes to every item whatever its own IsDerived says; an item stays out
    // of the call only through its flags.
    for (const auto& item : mItems)
        item->AccumulateRecord(handle, session, key, skip, derivedFlag);
}
