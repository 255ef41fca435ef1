// A structure change as one transaction of the database file.

#include "platform/dbeng/database_file.h"
#include "platform/dbeng/database_file_internal.h"

namespace dbeng {

using detail::Guarded;

// Holds one explicit database transaction open across several calls, with mStructureChange telling
// whether it is running. Beginning twice, or ending when nothing runs, does nothing. A failed
// commit rolls back by itself before its error goes on to the caller.
void DatabaseFile::beginStructureChange() {
    if (mStructureChange)
        return;
    if (mReadOnly)
        throw EngineError(DBERR_READONLY, "The database is open for reading only.");
    if (mBulk)
        throw EngineError(DBERR_BADARGUMENT,
                          "A structure change cannot begin inside a bulk update.");
    Guarded("starting a structure change", [&] {
        mDb->beforeWrite();
        mDb->exec("BEGIN IMMEDIATE");
        // Another transaction than the last one, whatever other programs
        // committed between the two.
        mDb->noteTransactionChange();
    });
    mStructureChange = true;
}

void DatabaseFile::commitStructureChange() {
    if (!mStructureChange)
        return;
    try {
        Guarded("committing a structure change", [&] {
            mDb->exec("COMMIT");
            mDb->noteTransactionChange();
        });
    } catch (...) {
        rollbackStructureChange();
        throw;
    }
    mStructureChange = false;
}

void DatabaseFile::rollbackStructureChange() {
    if (!mStructureChange)
        return;
    // Cleared before the steps that may throw, so a later call does not roll back a second time.
    mStructureChange = false;
    mDb->execQuietly("ROLLBACK");
    mDb->noteTransactionChange();
    schemaChanged();
    // The fields in memory may already show the undone change, so they are read anew from the
    // file.
    Guarded("reading the fields again", [&] { loadDictionary(); });
}

} // namespace dbeng
