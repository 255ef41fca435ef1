#pragma once
// cReportPartsAndSort: the record that carries a free-form report's parts
// and sort entries in its stored task. Persistable, class ID 0xEC79; its
// stored data has no version byte: the part count (32-bit), each part as
// an object record (0xEC78), the sort-entry count (32-bit), each sort entry
// as an object record (0xEC7A).
//
// It lives for one write or one read: a holder made to write points to the
// task's lists (not owned); one made to read owns the lists it read until
// the task takes them.

#include "reports/report_part_list.h"
#include "reports/report_sort_list.h"
#include "reports/reports_ids.h"

#include "foundation/persist/persistent.h"

#include <memory>

class cReportPartsAndSort : public cPersistent {
public:
    // For writing the two lists, which must outlive the holder.
    cReportPartsAndSort(const cReportPartList* parts, const cReportSortList* sortList);
    explicit cReportPartsAndSort(cStreamInit) {}
    ~cReportPartsAndSort() override;

    // Read refuses, with a damaged-stream exception, a count larger than
    // the records the bytes left could hold, a null record where a part or
    // an entry belongs and a part out of kind order; nothing read is kept.
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override { return kClassIdReportPartsAndSort; }

    // The lists a read made, given to the caller (null before a read).
    std::unique_ptr<cReportPartList> TakeParts() { return std::move(mReadParts); }
    std::unique_ptr<cReportSortList> TakeSortList() { return std::move(mReadSortList); }

private:
    const cReportPartList* mParts = nullptr;
    const cReportSortList* mSortList = nullptr;
    std::unique_ptr<cReportPartList> mReadParts;
    std::unique_ptr<cReportSortList> mReadSortList;
};

// Registers the classes of the free-form reports' stored records (parts,
// the parts-and-sort holder, sort entries, options) with the class
// registry; a second call registers nothing again.
void FreeFormReportsStartup();
