#pragma once
// cReportSortList: a free-form report's sort entries in sort order, owned.
// Copies are deep. The report keeps it in step with its layout as columns
// are renumbered or deleted and fields disappear from the database.

#include "reports/report_sort_entry.h"

#include <cstddef>
#include <memory>
#include <vector>

class cDbDatabase;
class cDbSession;

class cReportSortList {
public:
    cReportSortList() = default;
    cReportSortList(const cReportSortList& other);
    cReportSortList& operator=(const cReportSortList& other);
    ~cReportSortList();

    std::size_t Count() const { return mEntries.size(); }
    cReportSortEntry* At(std::size_t index) const { return mEntries[index].get(); }
    void Append(std::unique_ptr<cReportSortEntry> entry);
    void Reserve(std::size_t count) { mEntries.reserve(count); }

    WORD UsesColumn(WORD column) const;
    void RenumberColumn(WORD oldColumn, WORD newColumn);
    // Removes and destroys the first entry on the column.
    void RemoveColumn(WORD column);
    // Removes and destroys every entry on a database field the database no
    // longer has; entries on derived columns (field 0) stay.
    void RemoveMissingFields(cDbDatabase& database);
    // Tells the session of each entry's database field, in order.
    void NotifyFields(cDbSession& session) const;

private:
    std::vector<std::unique_ptr<cReportSortEntry>> mEntries;
};
