#pragma once
// cEngineError: the exception that carries a failed database engine call. It
// is a cMessageException whose code is the engine status, so a handler that
// reads a message exception's code reads the status; it also keeps the number
// of the session whose call failed and a copy of the session's status record
// as the engine described the failure.
//
// CheckEngineStatus follows every engine call that can fail: 0 passes, any
// other status is thrown as a cEngineError.

#include "foundation/core/message_exception.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

class cResourceModule;

class cEngineError : public cMessageException {
    OSTREL_DECLARE_EXCEPTION()
public:
    // Keeps the status and the session, then asks the engine for the
    // session's status record (DbGetSessionStatus; its answer is not
    // checked: a record the engine cannot give stays as the engine left it)
    // and for the file the session names (DbGetSessionBlock).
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
    // The database file the session named when the call failed (empty when
    // the engine could not say).
    const cString& GetFileName() const { return mFileName; }

private:
    WORD mSession;
    cString mFileName;
    DBSTATUSRECORD mStatusRecord{};
};

// Answers 0 for status 0 without asking the engine for anything; throws
// cEngineError (session, status) for any other status.
WORD CheckEngineStatus(WORD session, WORD status, WORD sourceLine, WORD reserved);

// The line the user reads under the engine-failure message (message 14 of
// the error reporter) for a failed engine call with `status`: for one of the
// engine's own statuses (0x7F01 to 0x7F12) the front end's words for it
// ("%%1" the database file `path`, "The database" when it is not known),
// followed by the engine's own text where
// those words are general; for any other status the engine's own text; the
// status in hexadecimal digits when there is no text at all. Without
// `resources` the engine's text stands alone.
cString EngineFailureDetail(const cResourceModule* resources, WORD status, const cString& path,
                            const cString& engineText);
// The same for a caught cEngineError, with the file its session names and
// the program's resources; what the error reporter shows under message 14.
cString EngineFailureDetail(const cException& error);

// Registers cEngineError with the exception layer (under cMessageException)
// and makes it known to the central error reporter, with its line of detail.
// Runs by itself when the module loads; calling it again does nothing more.
void EngineErrorStartup();
