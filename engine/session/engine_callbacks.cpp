/*
 * Gives the engine C functions to call back while it works, and routes them to the session they
 * concern. Apart from _EXPANDHANDLE, which works on a memory block and involves no session, the
 * functions go through Dispatch: it finds the session by its number, runs one of its methods and
 * returns the method's result to the engine unchanged. If the method throws, the exception is
 * recorded in the session and the engine gets kCallbackStop instead. FillEngineCallbacks writes
 * the function addresses into a DBCALLBACKS table.
 */
#include "engine/session/engine_callbacks.h"
#include "engine/session/engine_block.h"

#include "engine/session/db_session.h"

#include <exception>

namespace {

// Runs one session operation for the engine. Nothing may be thrown back into
// the engine's frames, so every exception is kept for the wrapper to rethrow
// once the engine call has returned.
template <class F> WORD Dispatch(WORD number, F&& operation) noexcept {
    // The lookup stands outside the try block of a noexcept function, so it must not throw: an
    // exception here would end the program. An unknown number answers kCallbackStop with nothing
    // recorded, as there is no session to keep a failure.
    cDbSession* session = cDbSession::FromNumber(number);
    if (!session)
        return cDbSession::kCallbackStop;
    try {
        return operation(*session);
    } catch (...) {
        // This call must not throw either, since an exception leaving the handler would meet the
        // noexcept and terminate the program.
        session->RecordCallbackFailure(std::current_exception());
        return cDbSession::kCallbackStop;
    }
}

} // namespace

extern "C" {

// Capturing by reference is enough here and in the functions below, because Dispatch runs the
// lambda before it returns. An operation kept for later would refer to parameters that are gone.
WORD _PERCENTINDEX(WORD session, SHORT value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPercentIndex(value); });
}

WORD _PERCENTSEARCH(WORD session, SHORT value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPercentSearch(value); });
}

WORD _PERCENTSORT(WORD session, SHORT value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPercentSort(value); });
}

WORD _PERCENTLEX(WORD session, SHORT value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPercentLex(value); });
}

WORD _PERCENTRECOVERY(WORD session, SHORT value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPercentRecovery(value); });
}

WORD _CHECKFORUSERABORT(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.CheckForUserAbort(); });
}

WORD _PROGASSIGN(WORD session, WORD a, WORD b, WORD c, void* p) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnProgAssign(a, b, c, p); });
}

WORD _AGGRCELL(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6, WORD v7,
               void* p) {
    // The session number serves twice: Dispatch finds the session with it, and OnAggrCell receives
    // it again as its first argument.
    return Dispatch(session, [&](cDbSession& s) {
        return s.OnAggrCell(session, v1, v2, v3, v4, v5, v6, v7, p);
    });
}

WORD _EXPANDHANDLE(DWORD block, WORD wanted, void** address) {
    // The engine holds the block locked while it writes; it is unlocked so
    // that it may move, grown, and locked again at its (possibly new) place.
    UnlockEngineBlock(block);
    DWORD grown = block;
    // The block is never shrunk. With 100 bytes allocated, a request for 300 reallocates, while a
    // request for 80 goes straight on to the new lock.
    if (EngineBlockSize(block) < wanted)
        grown = ReAllocEngineBlock(block, wanted);
    // Runs after a failed growth too: the old block still exists then, and since it was unlocked
    // it may have moved, so the engine needs a fresh lock and address either way.
    void* p = LockEngineBlock(block);
    if (address)
        *address = p;
    // 0 means the block is large enough, locked and still known by the same value. A failed growth
    // gives 1 because grown is then 0. For block 0, grown equals block, and only the null address
    // turns the answer into 1.
    return (grown == block && p) ? 0 : 1;
}

// The buffers and changeRequest reach the session as the engine passed them. For an unknown
// session Dispatch answers before anything is written to them, so the return value has to be
// looked at first.
WORD _GETPASSWORD(WORD session, LPSTR user, LPSTR password, WORD kind, WORD* changeRequest) {
    return Dispatch(
        session, [&](cDbSession& s) { return s.GetPassword(user, password, kind, changeRequest); });
}

WORD _GETNEWPASSWORD(WORD session, LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                     WORD* flag) {
    return Dispatch(session, [&](cDbSession& s) {
        return s.GetNewPassword(user, password, newPassword, kind, flag);
    });
}

WORD _CHANGEDRIGHTS(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnChangedRights(); });
}

WORD _REMOVEPASSWORDPROMPT(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.RemovePasswordPrompt(); });
}

WORD _UPGRADEPROMPT(WORD session, void* answer) {
    return Dispatch(session, [&](cDbSession& s) { return s.UpgradePrompt(answer); });
}

WORD _RECALCSECURITY(WORD session, WORD value) {
    return Dispatch(session, [&](cDbSession& s) { return s.RecalcSecurity(value); });
}

WORD _ALERTMESSAGE(WORD session, WORD code) {
    return Dispatch(session, [&](cDbSession& s) { return s.AlertMessage(code); });
}

// The argument is forwarded to OnPreReport in spite of its name.
WORD _PREREPORT(WORD session, WORD unused) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnPreReport(unused); });
}

WORD _RECOVERWARNING(WORD session, WORD records) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnRecoverWarning(records); });
}

WORD _RECOVERPHASE(WORD session, WORD phase) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnRecoverPhase(phase); });
}

WORD _FATALERROR(WORD session, WORD code) {
    // The front end's answer to a fatal error throws; like every other
    // exception it is carried past the engine and rethrown by the wrapper.
    return Dispatch(session, [&](cDbSession& s) { return s.OnFatalError(code); });
}

WORD _RPLRF(WORD session, WORD a, WORD b) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnRplrf(a, b); });
}

// The engine's second argument is dropped; the session method gets the session number and the
// pointer for its answer.
WORD _ISFIELDINLAYOUT(WORD session, WORD, WORD* answer) {
    return Dispatch(session, [&](cDbSession& s) { return s.IsFieldInLayout(session, answer); });
}

// The text is passed on as the engine's own pointer, with no copy made here.
WORD _ATMESSAGE(WORD session, LPCSTR text) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnAtMessage(text); });
}

WORD _ATHELP(WORD session, LPCSTR text, WORD value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnAtHelp(text, value); });
}

WORD _DITTO(WORD session, WORD value) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnDitto(value); });
}

WORD _INADD(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.InAdd(); });
}

WORD _INUPDATE(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.InUpdate(); });
}

WORD _XLOOKUPERRMSG(WORD session, LPCSTR text) {
    return Dispatch(session, [&](cDbSession& s) { return s.LookupErrorMessage(text); });
}

WORD _ATLAYOUT(WORD session, void* p) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnAtLayout(p); });
}

WORD _COPYDESIGNPHASE(WORD session, WORD phase) {
    return Dispatch(session, [&](cDbSession& s) { return s.OnCopyDesignPhase(phase); });
}

WORD _ALERTBADINDEX(WORD session) {
    return Dispatch(session, [&](cDbSession& s) { return s.AlertBadIndex(); });
}

} // extern "C"

// The table is not cleared first, so a member that is not assigned here keeps the value the caller
// gave it.
void FillEngineCallbacks(DBCALLBACKS& c) {
    c.percentIndex = _PERCENTINDEX;
    c.percentSearch = _PERCENTSEARCH;
    c.percentSort = _PERCENTSORT;
    c.percentLex = _PERCENTLEX;
    c.percentRecovery = _PERCENTRECOVERY;
    c.checkForUserAbort = _CHECKFORUSERABORT;
    c.progAssign = _PROGASSIGN;
    c.aggrCell = _AGGRCELL;
    c.expandHandle = _EXPANDHANDLE;
    c.getPassword = _GETPASSWORD;
    c.getNewPassword = _GETNEWPASSWORD;
    c.changedRights = _CHANGEDRIGHTS;
    c.removePasswordPrompt = _REMOVEPASSWORDPROMPT;
    c.upgradePrompt = _UPGRADEPROMPT;
    c.recalcSecurity = _RECALCSECURITY;
    c.alertMessage = _ALERTMESSAGE;
    c.preReport = _PREREPORT;
    c.recoverWarning = _RECOVERWARNING;
    c.recoverPhase = _RECOVERPHASE;
    // Set to null explicitly, so the slot does not depend on how the caller initialised the table.
    c.reserved = nullptr;
    c.fatalError = _FATALERROR;
    c.rplrf = _RPLRF;
    c.isFieldInLayout = _ISFIELDINLAYOUT;
    c.atMessage = _ATMESSAGE;
    c.atHelp = _ATHELP;
    c.ditto = _DITTO;
    c.inAdd = _INADD;
    c.inUpdate = _INUPDATE;
    c.lookupErrorMessage = _XLOOKUPERRMSG;
    c.atLayout = _ATLAYOUT;
    c.copyDesignPhase = _COPYDESIGNPHASE;
}
