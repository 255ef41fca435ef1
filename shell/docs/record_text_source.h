#pragma once
// cRecordTextSource: the current record set of an open database as a view
// document writes it out as text: the database's fields by index and id,
// and the set's records one after another. The database document hands one
// out (it knows the engine's record set; the document bases do not).

#include "platform/win/wintypes.h"

#include <string>
#include <vector>

class cRecordTextSource {
public:
    virtual ~cRecordTextSource() = default;

    // The number of fields of the database, and the id of field `index`.
    virtual WORD GetFieldCount() = 0;
    virtual WORD GetFieldId(WORD index) = 0;
    // The next record: the text of each field of `fieldIds`, in that order,
    // into `texts`. False when there is no further record. An engine
    // failure throws.
    virtual bool NextRecord(const std::vector<WORD>& fieldIds, std::vector<std::string>& texts) = 0;
    // The pass has ended: the set is put back (the next pass starts again).
    virtual void Rewind() = 0;
};
