#pragma once
// TXTOUT's export run: the record loop of EXFILTERFILE over a narrow source of
// records, so that the loop, the quoting, the progress and the failures are
// one unit whatever reads the records.

#include "filters/common/field_delim_dialog.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>
#include <string>

namespace txtout {

// What the export reads from the database engine, in the engine's own terms.
// Every call answers the engine's status, 0 for success.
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
    // which counts as success).
    virtual SHORT FieldValue(WORD fieldId, bool plainText, char* buffer, std::size_t size,
                             bool& empty) = 0;
    // Frees the held record.
    virtual SHORT FreeRecord() = 0;
    // The plain text for a failure status this source answered (the engine's
    // own account where it has one).
    virtual std::string FailureText(SHORT status);
};

// The delimiter button, quotes flag and field-templates flag (103, 1, 0 by
// default).
using ExportOptions = filters::FieldDelimValues;

// Reads the options of the block's option string ("%d,%d,%d"); a missing,
// unlockable or too short (under 3 characters) string gives the defaults.
ExportOptions ReadExportOptions(const EXCONTROLBLOCK& block);
// Sets offsets 14, 12, 16, 6 and 4 of the block from the options.
void ApplyExportOptions(EXCONTROLBLOCK& block, const ExportOptions& options);

constexpr std::size_t VALUE_BUFFER_SIZE = 32700;
constexpr std::size_t LINE_BUFFER_SIZE = 65500;
constexpr SHORT ENGINE_EMPTY_VALUE = 0x7006;

// Writes the whole target file of the block from `source`. The file is
// written under a temporary name beside the target and put in its place only
// when the run succeeds, so that a failed or cancelled run leaves no half-
// written file (and an earlier file of that name as it was). Answers 0 (also
// after a cancel from the progress callback: offset 8 then holds the records
// written, short of the count + 1 of a complete run), IEERR_NO_MEMORY,
// IEERR_CANNOT_OPEN (target not creatable or not written),
// IEERR_RECORD_TOO_LONG (a record's line beyond the line buffer) or the
// engine's status unchanged. `source` may be null only when the block names
// no record set.
SHORT RunExport(EXCONTROLBLOCK& block, cRecordSource* source);

// The source of the engine's records for a session's record set.
std::unique_ptr<cRecordSource> MakeEngineRecordSource(WORD session, WORD recordSet);

} // namespace txtout
