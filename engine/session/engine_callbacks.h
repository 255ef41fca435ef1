#pragma once
// The front end's exported engine callbacks. The engine calls them through
// the entries of a session's start block, on the program's own thread,
// during a call the front end made.
//
// Each finds its session in the session table (engine session numbers 0 to
// 10) and calls one virtual operation of it. A number outside the table or a
// session that has ended is refused: nothing runs and the answer is "stop"
// (2). An exception from the operation never reaches the engine: it is kept
// in the session, the answer is "stop", and the wrapper that made the engine
// call rethrows it when the call returns.

#include "platform/dbeng/dbeng.h"

extern "C" {
WORD _PERCENTINDEX(WORD session, SHORT value);
WORD _PERCENTSEARCH(WORD session, SHORT value);
WORD _PERCENTSORT(WORD session, SHORT value);
WORD _PERCENTLEX(WORD session, SHORT value);
WORD _PERCENTRECOVERY(WORD session, SHORT value);
WORD _CHECKFORUSERABORT(WORD session);
WORD _PROGASSIGN(WORD session, WORD a, WORD b, WORD c, void* p);
WORD _AGGRCELL(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6, WORD v7,
               void* p);
// Grows a block to at least `wanted` bytes and stores its locked address
// through `address`. Answers 0 when the block kept its handle and the lock
// gave a pointer, else 1 (the block then keeps its size and contents).
WORD _EXPANDHANDLE(DWORD block, WORD wanted, void** address);
WORD _GETPASSWORD(WORD session, LPSTR user, LPSTR password, WORD kind, WORD* changeRequest);
WORD _GETNEWPASSWORD(WORD session, LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                     WORD* flag);
WORD _CHANGEDRIGHTS(WORD session);
WORD _REMOVEPASSWORDPROMPT(WORD session);
WORD _UPGRADEPROMPT(WORD session, void* answer);
WORD _RECALCSECURITY(WORD session, WORD value);
WORD _ALERTMESSAGE(WORD session, WORD code);
WORD _PREREPORT(WORD session, WORD unused);
WORD _RECOVERWARNING(WORD session, WORD records);
WORD _RECOVERPHASE(WORD session, WORD phase);
WORD _FATALERROR(WORD session, WORD code);
WORD _RPLRF(WORD session, WORD a, WORD b);
WORD _ISFIELDINLAYOUT(WORD session, WORD unused, WORD* answer);
WORD _ATMESSAGE(WORD session, LPCSTR text);
WORD _ATHELP(WORD session, LPCSTR text, WORD value);
WORD _DITTO(WORD session, WORD value);
WORD _INADD(WORD session);
WORD _INUPDATE(WORD session);
WORD _XLOOKUPERRMSG(WORD session, LPCSTR text);
WORD _ATLAYOUT(WORD session, void* p);
WORD _COPYDESIGNPHASE(WORD session, WORD phase);
// Exported but given no entry of the start block.
WORD _ALERTBADINDEX(WORD session);
}

// Puts the 30 placed callbacks into their entries of `callbacks`.
void FillEngineCallbacks(DBCALLBACKS& callbacks);
