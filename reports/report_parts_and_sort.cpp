/*
 * Stores a report's parts and sort entries as two counted runs of object records and builds both
 * lists again on reading. Write and Read must keep the same order, parts first, since nothing in
 * the data tells the runs apart but their place. FreeFormReportsStartup registers the factories
 * for these record classes.
 */
#include "reports/report_parts_and_sort.h"

#include "reports/report_options.h"

#include "foundation/persist/object_stream.h"

namespace {

// The fewest bytes an object record takes: start byte, class ID, index,
// end byte.
constexpr DWORD kSmallestRecord = 7;

// Divides the bytes left rather than multiplying the count, which could overflow. With 70 bytes
// left a count of 10 passes and 11 is refused, before memory is reserved for it.
DWORD ReadCount(cObjectStream& stream, const char* what) {
    const DWORD count = stream.ReadDword();
    if (count > stream.BytesLeft() / kSmallestRecord)
        stream.Refuse(std::string("the report's ") + what + " count is larger than its records");
    return count;
}

} // namespace

cReportPartsAndSort::cReportPartsAndSort(const cReportPartList* parts,
                                         const cReportSortList* sortList)
    : mParts(parts), mSortList(sortList) {}

cReportPartsAndSort::~cReportPartsAndSort() = default;

// A null list is written as a count of 0 and so comes back as an empty list.
void cReportPartsAndSort::Write(cObjectStream& stream) const {
    const DWORD parts = mParts ? static_cast<DWORD>(mParts->Count()) : 0;
    stream.WriteDword(parts);
    for (DWORD i = 0; i < parts; ++i)
        stream.WriteObject(mParts->At(i), true);
    const DWORD entries = mSortList ? static_cast<DWORD>(mSortList->Count()) : 0;
    stream.WriteDword(entries);
    for (DWORD i = 0; i < entries; ++i)
        stream.WriteObject(mSortList->At(i), true);
}

void cReportPartsAndSort::Read(cObjectStream& stream) {
    auto parts = std::make_unique<cReportPartList>();
    auto sortList = std::make_unique<cReportSortList>();
    const DWORD partCount = ReadCount(stream, "part");
    parts->Reserve(partCount);
    // Lies below the lowest kind, so the first part passes. Equal kinds pass as well: 4, 4, 5 is
    // accepted, 5, 4 refused.
    WORD lastKind = 0;
    for (DWORD i = 0; i < partCount; ++i) {
        std::unique_ptr<cReportPart> part;
        stream.ReadObject(part);
        if (!part)
            stream.Refuse("a report part is missing");
        // The list's operations find their places by ascending kinds.
        if (part->GetKind() < lastKind)
            stream.Refuse("the report's parts are not in kind order");
        lastKind = part->GetKind();
        parts->Append(std::move(part));
    }
    const DWORD entryCount = ReadCount(stream, "sort entry");
    sortList->Reserve(entryCount);
    for (DWORD i = 0; i < entryCount; ++i) {
        std::unique_ptr<cReportSortEntry> entry;
        stream.ReadObject(entry);
        if (!entry)
            stream.Refuse("a report sort entry is missing");
        sortList->Append(std::move(entry));
    }
    // Reached only when both runs were read whole; a refusal before this point leaves the members
    // as they were.
    mReadParts = std::move(parts);
    mReadSortList = std::move(sortList);
}

void FreeFormReportsStartup() {
    // The static runs the chain once. A result other than 0 ends it, and later calls do not try
    // again.
    static const bool registered =
        RegisterClassFactory(kClassIdReportPart, &MakeForReading<cReportPart>) == 0 &&
        RegisterClassFactory(kClassIdReportPartsAndSort, &MakeForReading<cReportPartsAndSort>) ==
            0 &&
        RegisterClassFactory(kClassIdReportSortEntry, &MakeForReading<cReportSortEntry>) == 0 &&
        RegisterClassFactory(kClassIdReportOptions, &MakeForReading<cReportOptions>) == 0;
    (void)registered;
}
