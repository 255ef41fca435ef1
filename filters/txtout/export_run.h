#pragma once
// TXTOUT's export run: the record loop of EXFILTERFILE over a narrow source of
// records, so that the loop, the quoting, the progress and the failures are
// one unit whatever reads the records.

#include "filters/common/field_delim_dialog.h"
#include "filters/common/record_source.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>

namespace txtout {

using filters::cRecordSource;

// The delimiter button, quotes flag and field-templates flag (103, 1, 0 by
// default).
using ExportOptions = filters::FieldDelimValues;

// Reads the options of the block's option string ("%d,%d,%d"); a missing,
// unlockable or too short (under 3 characters) string gives the defaults.
ExportOptions ReadExportOptions(const EXCONTROLBLOCK& block);
// Sets offsets 14, 12, 16, 6 and 4 of the block from the options.
void ApplyExportOptions(EXCONTROLBLOCK& block, const ExportOptions& options);

// Room for the longest value the engine keeps (its lengths are words) and
// the terminating zero.
constexpr std::size_t VALUE_BUFFER_SIZE = 0xFFFF + 1;
// The room a line starts with; a longer record's line grows to hold it.
constexpr std::size_t LINE_BUFFER_SIZE = 65500;
constexpr SHORT ENGINE_EMPTY_VALUE = 0x7006;
// The class words (field types) of text and keyword fields, whose values may
// hold any byte.
constexpr WORD TEXT_FIELD_CLASSES = 16 | 32;

// Writes the whole target file of the block from `source`. The file is
// written under a temporary name beside the target and put in its place only
// when the run succeeds, so that a failed or cancelled run leaves no half-
// written file (and an earlier file of that name as it was). Every value is
// written whole, however long its record's line. Answers 0 (also after a
// cancel from the progress callback: offset 8 then holds the records written,
// short of the count + 1 of a complete run), IEERR_NO_MEMORY,
// IEERR_CANNOT_OPEN (target refused, not creatable or not written, or a value
// holding a NUL byte, which no delimited text can carry) or the engine's
// status unchanged. `source` may be null only when the block names
// no record set.
SHORT RunExport(EXCONTROLBLOCK& block, cRecordSource* source);

} // namespace txtout
