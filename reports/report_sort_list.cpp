/*
 * Keeps a report's sort entries as uniquely owned heap objects: copying clones each one, while the
 * column and field edits work on the vector in place and keep the order of what remains. Removing
 * an entry destroys it, so a pointer obtained from At must not outlive its entry.
 */
#include "reports/report_sort_list.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

cReportSortList::cReportSortList(const cReportSortList& other) {
    mEntries.reserve(other.mEntries.size());
    for (const auto& entry : other.mEntries)
        mEntries.push_back(std::make_unique<cReportSortEntry>(*entry));
}

cReportSortList& cReportSortList::operator=(const cReportSortList& other) {
    if (this != &other) {
        // The clones are made before the swap, so a failed allocation leaves this list unchanged;
        // the old entries die with the temporary.
        cReportSortList copy(other);
        mEntries.swap(copy.mEntries);
    }
    return *this;
}

cReportSortList::~cReportSortList() = default;

void cReportSortList::Append(std::unique_ptr<cReportSortEntry> entry) {
    mEntries.push_back(std::move(entry));
}

WORD cReportSortList::UsesColumn(WORD column) const {
    for (const auto& entry : mEntries)
        if (entry->mColumn == column)
            return 1;
    return 0;
}

void cReportSortList::RenumberColumn(WORD oldColumn, WORD newColumn) {
    for (const auto& entry : mEntries)
        if (entry->mColumn == oldColumn)
            entry->mColumn = newColumn;
}

void cReportSortList::RemoveColumn(WORD column) {
    for (auto at = mEntries.begin(); at != mEntries.end(); ++at)
        if ((*at)->mColumn == column) {
            // The erase invalidates the iterator, so the search ends here.
            mEntries.erase(at);
            return;
        }
}

void cReportSortList::RemoveMissingFields(cDbDatabase& database) {
    std::erase_if(mEntries, [&](const std::unique_ptr<cReportSortEntry>& entry) {
        // Testing for 0 first keeps derived columns out of the database lookup.
        return entry->mFieldId != 0 && !database.FieldExists(entry->mFieldId);
    });
}

void cReportSortList::NotifyFields(cDbSession& session) const {
    for (const auto& entry : mEntries)
        if (entry->mFieldId != 0)
            session.Op1160(entry->mFieldId);
}
