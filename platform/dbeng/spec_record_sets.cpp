// Record sets opened from the data of retrieve and sort specs, and
// whether a set is narrowed.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

using namespace dbeng;

namespace {

// The entries a spec's data holds, read from the 16-bit count behind
// its header bytes; a null pointer holds none.
WORD EntryCount(const void* data, std::size_t headerSize) {
    if (!data)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data) + headerSize;
    return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
}

DBSTATUS Open(WORD session, const void* retrieveData, const void* sortData, WORD* recordSet) {
    if (recordSet)
        *recordSet = 0;
    return Call(session, [&](EngineSession& s) {
        Require(recordSet != nullptr, "No place for the handle was given.");
        DatabaseFile& db = s.database();
        if (EntryCount(retrieveData, DB_RETRIEVEHEADERSIZE) != 0)
            throw EngineError(DBERR_BADARGUMENT,
                              "Retrieve criteria cannot be used to choose records yet.");
        if (EntryCount(sortData, DB_SORTHEADERSIZE) != 0)
            throw EngineError(DBERR_BADARGUMENT,
                              "Sort levels cannot be used to order records yet.");
        *recordSet = s.addRecordSet(std::make_unique<RecordSet>(db));
    });
}

} // namespace

extern "C" {

DBSTATUS DbOpenRecordSet(WORD session, const void* retrieveData, const void* sortData,
                         WORD* recordSet) {
    return Open(session, retrieveData, sortData, recordSet);
}

DBSTATUS DbOpenRecordSetFromSpec(WORD session, const void* retrieveData, WORD* recordSet) {
    return Open(session, retrieveData, nullptr, recordSet);
}

DBSTATUS DbIsRestricted(WORD session, WORD recordSet, BYTE* restricted) {
    if (restricted)
        *restricted = 0;
    return Call(session, [&](EngineSession& s) {
        Require(restricted != nullptr, "No place for the answer was given.");
        *restricted = s.recordSet(recordSet).restricted() ? 1 : 0;
    });
}

} // extern "C"
