/*
 * Reads the fields of the session's database and walks a borrowed record set, one record's texts
 * per call. A pass starts with the first NextRecord and must be closed with Rewind, which restores
 * the set's place.
 */
#include "engine/document/record_set_text.h"

#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_session.h"

cRecordSetText::cRecordSetText(cDbSession& session, cDbRecordSet& records)
    : mSession(session), mRecords(records) {}

cRecordSetText::~cRecordSetText() = default;

WORD cRecordSetText::GetFieldCount() {
    cDbDatabase* database = mSession.GetDatabase();
    return database ? database->GetFieldCount() : 0;
}

WORD cRecordSetText::GetFieldId(WORD index) {
    cDbDatabase* database = mSession.GetDatabase();
    return database ? database->GetFieldIdByIndex(index) : 0;
}

bool cRecordSetText::NextRecord(const std::vector<WORD>& fieldIds,
                                std::vector<std::string>& texts) {
    std::unique_ptr<cDbHandle> record;
    if (!mStarted) {
        mStarted = true;
        // Must be taken before GotoRecord(0) moves the set, or Rewind would have no place to
        // return to.
        mStoodOn = mRecords.CurrentRecord();
        record = mRecords.GotoRecord(0);
    } else {
        record = mRecords.NextRecord();
    }
    // The texts of the previous record stay in place, and the pass remains open until Rewind.
    if (!record)
        return false;
    texts.clear();
    for (WORD id : fieldIds)
        texts.push_back(record->GetFieldText(id).Str());
    return true;
}

void cRecordSetText::Rewind() {
    // Record entry steps on from where the set stands: it is put back.
    if (!mStoodOn || mRecords.StandOn(*mStoodOn) != 0)
        mRecords.GotoRecord(0);
    mStoodOn.reset();
    mStarted = false;
}
