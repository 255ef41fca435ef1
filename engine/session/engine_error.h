#pragma once
// cEngineError: the exception that carries a failed database engine call. It
// is a cMessageException whose code is the engine status, so a handler that
// reads a message exception's code reads the status; it also keeps the number
// of the session whose call failed and a copy of the session's status record
// as the engine described the failure.
//
// CheckEngineStatus follows every engine call that can fail: 0 passes, any
// other status is thrown as a cEngineError.

#include "shell/core/message_exception.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/wintypes.h"

class cEngineError : public cMessageException {
    OSTREL_DECLARE_EXCEPTION()
public:
    // Keeps the status and the session, then asks the engine for the
    // session's status record (DbGetSessionStatus; its answer is not
    // checked: a record the engine cannot give stays as the engine left it).
    // The source line and the reserved word are not kept.
    cEngineError(WORD session, WORD status, WORD sourceLine = 0, WORD reserved = 0);
    ~cEngineError() override;

    static const cClassDesc* GetType() { return Type(); }

    WORD GetStatus() const { return GetCode(); }
    WORD GetSession() const { return mSession; }
    const DBSTATUSRECORD& GetStatusRecord() const { return mStatusRecord; }
    // The record's 16-bit value at offset 4 (the field whose value was
    // refused, else the number of the record the call concerned, 0 for
    // none) and its text at offset 8.
    WORD GetRecordValue() const { return mStatusRecord.subject; }
    const char* GetRecordText() const { return mStatusRecord.text; }

private:
    WORD mSession;
    DBSTATUSRECORD mStatusRecord{};
};

// Answers 0 for status 0 without asking the engine for anything; throws
// cEngineError (session, status) for any other status.
WORD CheckEngineStatus(WORD session, WORD status, WORD sourceLine, WORD reserved);

// Registers cEngineError with the exception layer (under cMessageException)
// and makes it known to the central error reporter. Runs by itself when the
// module loads; calling it again does nothing more.
void EngineErrorStartup();
