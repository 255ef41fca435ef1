/*
 * Stores one sort entry as a version byte and four words, 9 bytes in all, and derives its group
 * type from the order code. Read checks the values in locals first, so a refused record leaves the
 * entry unchanged.
 */
#include "reports/report_sort_entry.h"

#include "foundation/persist/object_stream.h"

cReportSortEntry::cReportSortEntry(WORD fieldId, WORD column, WORD ascending, WORD orderCode)
    : mFieldId(fieldId), mColumn(column), mAscending(ascending), mOrderCode(orderCode) {}

cReportSortEntry::~cReportSortEntry() = default;

// Only the year and month codes have a group type of their own; the keyword code counts as plain.
WORD cReportSortEntry::GroupType() const {
    if (mOrderCode == kSortOrderYear)
        return kGroupTypeYear;
    if (mOrderCode == kSortOrderMonth)
        return kGroupTypeMonth;
    return kGroupTypePlain;
}

void cReportSortEntry::Write(cObjectStream& stream) const {
    stream.WriteByte(kReportSortEntryVersion);
    for (WORD word : {mFieldId, mColumn, mAscending, mOrderCode})
        stream.WriteWord(word);
}

void cReportSortEntry::Read(cObjectStream& stream) {
    // Read only to get past it; the value is not checked.
    stream.ReadByte(); // the version
    const WORD fieldId = stream.ReadWord();
    const WORD column = stream.ReadWord();
    const WORD ascending = stream.ReadWord();
    const WORD orderCode = stream.ReadWord();
    if (ascending > 1)
        stream.Refuse("the report sort entry's direction is not 0 or 1");
    if (orderCode != kSortOrderPlain && orderCode != kSortOrderMonth &&
        orderCode != kSortOrderYear && orderCode != kSortOrderKeyword)
        stream.Refuse("the report sort entry's order code is not 0, 4, 8 or 16");
    mFieldId = fieldId;
    mColumn = column;
    mAscending = ascending;
    mOrderCode = orderCode;
    mWork = nullptr;
}
