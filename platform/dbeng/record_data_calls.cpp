// Record data handed over as one block: what a handle holds, its bytes, and
// filling a new record's handle with them; and the writes and texts of
// stored objects and reports that come later.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include <cstring>

using namespace dbeng;

namespace {

// The block behind a handle: DBERR_BADHANDLE for one that holds values.
RecordObject& DataOf(EngineSession& s, WORD handle) {
    RecordObject& r = s.record(handle);
    // Lists of field texts are refused here as well as records: only the kind Data passes.
    if (r.kind != RecordObject::Kind::Data)
        throw EngineError(DBERR_BADHANDLE, "The handle holds field values, not a block of data.");
    return r;
}

} // namespace

extern "C" {

// Answers 1 for a block and 0 for a record or a list of texts; the 0 is set before the call, so a
// handle that is refused leaves 0 too.
DBSTATUS DbGetDataKind(WORD session, WORD handle, WORD* kind) {
    if (kind)
        *kind = 0;
    return Call(session, [&](EngineSession& s) {
        Require(kind != nullptr, "No place for the kind was given.");
        *kind = s.record(handle).kind == RecordObject::Kind::Data ? 1 : 0;
    });
}

// The caller gets a pointer into the handle's own block, not a copy, so it must not be used once
// DbSetData has replaced that block. `size` may be null, `data` may not.
DBSTATUS DbGetData(WORD session, WORD handle, const void** data, DWORD* size) {
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    return Call(session, [&](EngineSession& s) {
        Require(data != nullptr, "No place for the data was given.");
        RecordObject& r = DataOf(s, handle);
        *data = r.data.data();
        if (size)
            *size = static_cast<DWORD>(r.data.size());
    });
}

DBSTATUS DbGetDataSize(WORD session, WORD handle, DWORD* size) {
    if (size)
        *size = 0;
    return Call(session, [&](EngineSession& s) {
        Require(size != nullptr, "No place for the size was given.");
        *size = static_cast<DWORD>(DataOf(s, handle).data.size());
    });
}

DBSTATUS DbSetData(WORD session, WORD handle, const void* data, DWORD size) {
    return Call(session, [&](EngineSession& s) {
        // A null pointer with size 0 is accepted and makes an empty block.
        Require(data != nullptr || size == 0, "No data was given.");
        if (size > DB_MAXDATA)
            throw EngineError(DBERR_BADARGUMENT, "A block of data can hold at most 16 MB.");
        RecordObject& r = s.record(handle);
        // A rid of 0 means not stored; DbDeleteRecord sets it back to 0, so the handle of a
        // deleted record can take a block too.
        const bool newRecord = r.kind == RecordObject::Kind::Record && r.rid == 0;
        if (!newRecord && r.kind != RecordObject::Kind::Data)
            throw EngineError(DBERR_BADHANDLE,
                              "Only a new record's handle or a block takes a block of data.");
        // Copied before the handle is touched: `data` may point into the very block being
        // replaced, as DbGetData hands it out.
        std::string bytes = size ? std::string(static_cast<const char*>(data), size) : "";
        // From here on the handle takes no field texts: DbPutFieldText answers it with
        // DBERR_BADHANDLE.
        r.kind = RecordObject::Kind::Data;
        r.setValues({});
        r.changed.clear();
        r.data = std::move(bytes);
    });
}

DBSTATUS DbOp1136(WORD session, WORD, DWORD) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        throw EngineError(DBERR_NOTYET, "The texts a record set gives a report come with "
                                        "reports, which this version does not have yet.");
    });
}

} // extern "C"
