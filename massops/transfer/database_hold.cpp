/*
 * Pairs one database lock with the life of an object: Take acquires it at most once, and the
 * destructor gives back only what was acquired.
 */
#include "massops/transfer/database_hold.h"

#include "engine/document/app_session.h"
#include "engine/engine_ids.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"

cDatabaseHold::~cDatabaseHold() {
    if (!mHeld)
        return;
    // An exception leaving a destructor would end the program, so it is reported here.
    try {
        mSession->UnlockDatabase();
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

WORD cDatabaseHold::Take(WORD queryForm) {
    if (mHeld)
        return 1;
    try {
        if (mGoOn) {
            // Taken when the others have left; else the mode goes on as the
            // user chose.
            mHeld = mSession->LockDatabase() == 0;
            return 1;
        }
        const WORD answer = mSession->ShowLockHolder(queryForm);
        if (answer == 0) {
            mHeld = true;
            return 1;
        }
        // Go On counts only for the query form; the hold stays untaken, so a later Take tries the
        // lock again without a dialog.
        mGoOn = queryForm && answer == kCmdLockGoOn;
        return mGoOn ? 1 : 0;
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
}
