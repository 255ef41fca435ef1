// The session's wrappers of the database's own texts and choices, of
// derived columns' texts and of values as output shows them.

#include "engine/session/db_session.h"

#include "engine/session/engine_block.h"

#include "platform/dbeng/dbeng.h"

#include <cstring>

namespace {

// A zero-terminated text of a buffer the engine filled, never read past it.
cString BufferText(const char* buffer, std::size_t size) {
    // A text that fills the buffer with no terminator comes out as exactly size characters,
    // because strnlen stops there.
    return cString(std::string_view(buffer, strnlen(buffer, size)));
}

} // namespace

cString cDbSession::QueryColumnsEx(LPCSTR stored, WORD* consumed, WORD* status) {
    cString text;
    WORD result = 0;
    WORD read = 0;
    {
        // The text is taken while the block still exists. The block is gone again before Check can
        // throw.
        EngineBlock block(1024);
        result = DbQueryColumns(mSessionNumber, stored, block.Value(), &read);
        ThrowIfFailed();
        if (result == 0)
            text = block.Text();
    }
    // The status goes out before Check, so a caller that catches the exception still has the
    // engine's word. The consumed count is set only once Check has passed.
    if (status)
        *status = result;
    Check(result, __LINE__);
    if (consumed)
        *consumed = read;
    return text;
}

cString cDbSession::QueryColumns(LPCSTR stored, WORD* status) {
    return QueryColumnsEx(stored, nullptr, status);
}

WORD cDbSession::Op1160(WORD fieldId) {
    // The engine fills one byte, so the high byte of the returned word is 0.
    BYTE flags = 0;
    Check(DbOp1160(mSessionNumber, fieldId, &flags), __LINE__);
    return flags;
}

// ---- the database's own texts and choices ------------------------------------------------

void cDbSession::Op1111(cString& first, cString& second) {
    // Local buffers take the engine's texts first, so a refused call leaves both of the caller's
    // strings as they were.
    char a[DB_TEXTPAIRSIZE] = {};
    char b[DB_TEXTPAIRSIZE] = {};
    Check(DbOp1111(mSessionNumber, a, b), __LINE__);
    first = BufferText(a, sizeof a);
    second = BufferText(b, sizeof b);
}

void cDbSession::Op1112(const cString& first, const cString& second) {
    Check(DbOp1112(mSessionNumber, first.Buffer(), second.Buffer()), __LINE__);
}

void cDbSession::Op1113(cString& text, DWORD* mask) {
    char buffer[DB_TEXTPAIRSIZE] = {};
    DWORD value = 0;
    Check(DbOp1113(mSessionNumber, buffer, &value), __LINE__);
    text = BufferText(buffer, sizeof buffer);
    if (mask)
        *mask = value;
}

WORD cDbSession::Op1114(const cString& text, const DWORD* mask) {
    // Without a mask the engine is not asked, and the 0 returned here looks the same as its status
    // 0.
    if (!mask)
        return 0;
    // The engine is handed an empty text where the string has no buffer.
    const WORD status = DbOp1114(mSessionNumber, text.Buffer() ? text.Buffer() : "", *mask);
    ThrowIfFailed();
    return status;
}

WORD cDbSession::CheckRestriction(const cString& password) {
    const WORD status =
        DbCheckRestriction(mSessionNumber, password.Buffer() ? password.Buffer() : "");
    ThrowIfFailed();
    // These two statuses are answers for the caller to act on and are returned. Other statuses go
    // through Check, which throws on a failure.
    if (status == DBERR_SECURITY || status == DBERR_LOGINWAIT)
        return status;
    return Check(status, __LINE__);
}

WORD cDbSession::GetOptions1124() {
    DBOPTIONS options{};
    Check(DbGetOptions1124(mSessionNumber, &options), __LINE__);
    return options.option;
}

WORD cDbSession::SetOptions1125(WORD option) {
    const WORD status = DbSetOptions1125(mSessionNumber, option);
    ThrowIfFailed();
    // A database open elsewhere is an answer the caller handles, not an error to throw.
    if (status == DBERR_OPENELSEWHERE)
        return status;
    return Check(status, __LINE__);
}

std::unique_ptr<cOrderedCollection> cDbSession::Op1159() {
    std::unique_ptr<cOrderedCollection> list;
    WORD status = 0;
    {
        // The list is built from the block only at status 0 and before the block goes out of
        // scope. On a refusal Check throws and no list is returned.
        EngineBlock block(256);
        WORD count = 0;
        status = DbOp1159(mSessionNumber, &count, block.Value());
        ThrowIfFailed();
        if (status == 0)
            list = block.CountedList(count);
    }
    Check(status, __LINE__);
    return list;
}

WORD cDbSession::Op1216() {
    WORD choice = 0;
    Check(DbOp1216(mSessionNumber, &choice), __LINE__);
    return choice;
}

void cDbSession::Op1217(WORD choice) {
    Check(DbOp1217(mSessionNumber, choice), __LINE__);
}

WORD cDbSession::Op1148(LPCSTR program, WORD value) {
    if (!program)
        return 0;
    WORD number = 0;
    const WORD status = DbOp1148(mSessionNumber, program, value, &number);
    ThrowIfFailed();
    // A refused program gives 0 just as a null one does, so callers cannot tell the two apart. A
    // failure raised by ThrowIfFailed still gets through.
    return status == 0 ? number : 0;
}

// ---- values as output shows them -------------------------------------------------------

void cDbSession::Op1165(WORD fieldId, double value, LPSTR buffer, WORD size, WORD kind, WORD code,
                        WORD a, WORD b, WORD c) {
    // The words a, b and c reach the engine packed into one flags argument. Op1166 does the same
    // for a value given as text.
    Check(DbOp1165(mSessionNumber, fieldId, value, buffer, size, kind, code,
                   PackEngineFlags(a, b, c)),
          __LINE__);
}

void cDbSession::Op1166(WORD fieldId, LPCSTR text, LPSTR buffer, WORD size, WORD kind, WORD code,
                        WORD a, WORD b, WORD c) {
    Check(
        DbOp1166(mSessionNumber, fieldId, text, buffer, size, kind, code, PackEngineFlags(a, b, c)),
        __LINE__);
}
