#pragma once
// What the database document asks of add/edit mode's document, whichever
// subsystem registered that mode: the view kind it shows, to be shown again
// when the mode is entered next, whether a new record is being entered, for
// the session's answers to the engine, and its records, which a
// database-wide operation takes aside while it runs.

#include "engine/session/db_record_set.h"

#include "platform/win/wintypes.h"

#include <memory>

class cAddEditMode {
public:
    virtual ~cAddEditMode() = default;
    // The view kind shown now (1 or 0).
    virtual WORD GetPresentViewKind() const = 0;
    // Nonzero while a new record is being entered.
    virtual WORD GetAddingRecord() const = 0;
    // Before a database-wide operation: what was typed is stored and the
    // records shown are handed over (null when none were open); the views
    // show no record and the record moves are off until ReloadRecordsFrom.
    virtual std::unique_ptr<cDbRecordSet> ReleaseRecords() = 0;
    // After it: `records` shown again on the first record (null: every
    // record read anew).
    virtual void ReloadRecordsFrom(std::unique_ptr<cDbRecordSet> records) = 0;
};
