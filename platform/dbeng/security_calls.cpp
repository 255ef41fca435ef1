// The request rounds.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/object_data.h"

using namespace dbeng;

extern "C" {

DBSTATUS DbRequest(WORD session, BYTE* block) {
    return Call(session, [&](EngineSession& s) {
        Require(block != nullptr, "No request block was given.");
        DatabaseFile& db = s.database();
        const WORD code = static_cast<WORD>(GetLe16(block + DBREQ_CODE));
        switch (code) {
        case DBREQ_BEGIN:
            db.hold(DatabaseFile::Hold::Security, 0);
            return;
        case DBREQ_END:
            db.release(DatabaseFile::Hold::Security, 0);
            return;
        case DBREQ_COMMIT:
            if (!db.holds(DatabaseFile::Hold::Security, 0))
                throw EngineError(DBERR_BADARGUMENT, "No request round of this session is open.");
            db.release(DatabaseFile::Hold::Security, 0);
            return;
        default:
            throw EngineError(DBERR_NOTYET, "Requests about users and groups come with the "
                                            "security of databases, which this version does "
                                            "not have yet.");
        }
    });
}

DBSTATUS DbOp1109(WORD session, DWORD, WORD* count, WORD* second) {
    if (count)
        *count = 0;
    if (second)
        *second = 0;
    return Call(session, [&](EngineSession& s) {
        s.database();
        throw EngineError(DBERR_NOTYET, "The users of a database come with the security of "
                                        "databases, which this version does not have yet.");
    });
}

} // extern "C"
