#pragma once
// What an export filter reads from the database engine, in the engine's own
// terms, behind a narrow interface so that an export's record loop can be run
// over a table of its own in tests. Every call answers the engine's status, 0
// for success.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>
#include <string>

namespace filters {

class cRecordSource {
public:
    virtual ~cRecordSource() = default;
    // The number of records of the export's record set.
    virtual SHORT RecordCount(LONG& count) = 0;
    // The class word (type) of a field.
    virtual SHORT FieldClass(WORD fieldId, WORD& classWord) = 0;
    // Positions the set on its first record (and frees the handle it gives);
    // `any` says whether there was one.
    virtual SHORT FirstRecord(bool& any) = 0;
    // Moves by `step` (0 for the first record) and holds the record reached.
    virtual SHORT MoveRecord(LONG step) = 0;
    // The held record's value of a field into `buffer` (`size` bytes), NUL-
    // terminated: plain text when `plainText`, else formatted for output.
    // `empty` is set when the engine has no value to give (its status 0x7006,
    // which counts as success). A value that does not fit answers the
    // engine's failure; it is never cut.
    virtual SHORT FieldValue(WORD fieldId, bool plainText, char* buffer, std::size_t size,
                             bool& empty) = 0;
    // The length in bytes of the held record's value of a text or keyword
    // field, whose plain and output forms are the same: with it a caller
    // finds a NUL byte inside the value, which the NUL-terminated text of
    // FieldValue would silently end at.
    virtual SHORT TextLength(WORD fieldId, std::size_t& length) = 0;
    // Frees the held record.
    virtual SHORT FreeRecord() = 0;
    // The plain text for a failure status this source answered (the engine's
    // own account where it has one).
    virtual std::string FailureText(SHORT status);
};

// The source of the engine's records for a session's record set.
std::unique_ptr<cRecordSource> MakeEngineRecordSource(WORD session, WORD recordSet);

} // namespace filters
