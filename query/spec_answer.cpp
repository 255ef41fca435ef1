/*
 * Turns one answer record into typed values for its callers. Each method reads mRecord afresh and
 * keeps no result, so the calls can come in any order. A part that is absent shows as an empty
 * string, a null pointer or 0, depending on the type returned.
 */
#include "query/spec_answer.h"

#include "platform/ostrel/ordered_collection.h"

WORD cSpecAnswer::GetActionCode() const {
    return GetSpecRecordHeaderWord(mRecord);
}

SHORT cSpecAnswer::GetTaskKind() const {
    return GetSpecItem9Char1(mRecord);
}

cString cSpecAnswer::GetTaskName() const {
    // The text may be null, and the caller then gets an empty name.
    const std::unique_ptr<cString> name = GetSpecItem9Text(mRecord);
    return name ? *name : cString();
}

WORD cSpecAnswer::HasMark() const {
    return HasSpecItem8(mRecord);
}

std::unique_ptr<cDbRetrieveSpec> cSpecAnswer::MakeRetrieveSpec() const {
    return BuildSpecList1(mRecord);
}

std::unique_ptr<cDbSortSpec> cSpecAnswer::MakeSortSpec() const {
    return BuildSpecList3(mRecord);
}

SHORT cSpecAnswer::GetTaskSecondCode() const {
    return GetSpecItem9Char2(mRecord);
}

cString cSpecAnswer::GetFormName() const {
    const std::unique_ptr<cString> name = GetSpecItem7Text(mRecord);
    return name ? *name : cString();
}

std::unique_ptr<cDbHandle> cSpecAnswer::MakeFieldValues() const {
    // The item is looked up first, so null means that the record has none of this kind.
    if (GetSpecItem(mRecord, kSpecItemKind4).empty())
        return nullptr;
    return BuildSpecList4(mRecord);
}

std::unique_ptr<cDbStoredKind4> cSpecAnswer::MakeUpdateSpec() const {
    // Reads the same item through the same builder as MakeFieldValues, and the caller owns the
    // separate object it gets.
    if (GetSpecItem(mRecord, kSpecItemKind4).empty())
        return nullptr;
    return BuildSpecList4(mRecord);
}

// Only the first column counts; 0 stands for no columns.
WORD cSpecAnswer::GetColumnFieldNumber() const {
    const std::unique_ptr<cOrderedCollection> columns = ParseColumnSpecCodes(mRecord);
    if (!columns || columns->Count() == 0)
        return 0;
    const auto* first = columns->AtAs<cColumnSpecEntry>(0);
    return first ? first->mFieldNumber : WORD{0};
}
