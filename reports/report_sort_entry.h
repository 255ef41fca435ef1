#pragma once
// cReportSortEntry: one report-level sort entry of a free-form report: the
// database field (0 for a derived column) and column number it sorts on,
// its direction and its order code. Persistable, class ID 0xEC7A; its
// stored data is 9 bytes: the version byte 1, then fieldId, column,
// ascending and orderCode as little-endian words.

#include "reports/reports_ids.h"

#include "foundation/persist/persistent.h"

class cReportColumnItem;

class cReportSortEntry : public cPersistent {
public:
    cReportSortEntry(WORD fieldId, WORD column, WORD ascending, WORD orderCode);
    explicit cReportSortEntry(cStreamInit) {}
    cReportSortEntry(const cReportSortEntry&) = default;
    cReportSortEntry& operator=(const cReportSortEntry&) = default;
    ~cReportSortEntry() override;

    // The group type the entry's order gives its column: 2 by year (8), 1
    // by month (4), else 0.
    WORD GroupType() const;

    // The stored form above. Read refuses, with a damaged-stream exception,
    // a direction other than 0 or 1 and an order code other than 0, 4, 8 or
    // 16; the version byte is not checked.
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override { return kClassIdReportSortEntry; }

    WORD mFieldId = 0;
    WORD mColumn = 0;
    WORD mAscending = 0;
    WORD mOrderCode = 0;
    // During a run, the column item of the entry's column; not owned, never
    // stored.
    cReportColumnItem* mWork = nullptr;
};
