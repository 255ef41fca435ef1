#pragma once
// cRecordSetText: the current record set of an open database as the view
// documents write it out as text (the render request of kind 3): the
// database's fields by index and id, and the set's records from its first.
// The set is shared with whoever opened it (record entry steps through it
// from where it stands), so a pass gives the set its place back when it
// ends.

#include "shell/docs/record_text_source.h"

#include <memory>

class cDbHandle;
class cDbRecordSet;
class cDbSession;

class cRecordSetText : public cRecordTextSource {
public:
    // Both borrowed; they outlive the source.
    cRecordSetText(cDbSession& session, cDbRecordSet& records);
    ~cRecordSetText() override;

    WORD GetFieldCount() override;
    WORD GetFieldId(WORD index) override;
    // The first record of the set on the first call of a pass, then the
    // next one each time; the texts as typed. An engine failure throws.
    bool NextRecord(const std::vector<WORD>& fieldIds, std::vector<std::string>& texts) override;
    // Ends the pass: the set stands again where it stood before it (on its
    // first record when it stood on none).
    void Rewind() override;

private:
    cDbSession& mSession;
    cDbRecordSet& mRecords;
    bool mStarted = false;
    // The record the set stood on when the pass began, or null.
    std::unique_ptr<cDbHandle> mStoodOn;
};
