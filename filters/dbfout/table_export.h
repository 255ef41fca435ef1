#pragma once
// DBFOUT's export run: EXFILTERFILE's work over the engine's records.

#include "filters/common/engine_record_source.h"
#include "platform/iexdb/filter_blocks.h"

namespace dbfout {

// The record length the tables allow: longer records are refused with this
// status before anything is written.
constexpr SHORT RECORD_TOO_LONG = 17;

// Writes the whole table of the block's format (4 to 8) at the target path:
// the fields listed at offset 546 (as many as the format holds), each record
// of the record set that has a value in any of them. A first pass over the
// records finds the widths the texts need and the records to be written, so
// that the header is written once, with its counts; the table is written
// under a temporary name beside the target and put in its place only when
// the run succeeds, so that a failed run leaves no file and an earlier file
// as it was. Answers 0 (offset 8 then holds the record count + 1; fields
// beyond the format's limit, records beyond dBASE II's 65,535, values cut or
// too wide are reported in the filter's message), IEERR_CANNOT_OPEN (no
// format, or the target cannot be written), RECORD_TOO_LONG, or the engine's
// status unchanged.
SHORT RunTableExport(EXCONTROLBLOCK& block, filters::cEngineRecordSource& source);

} // namespace dbfout
