#pragma once
// DBFIN's import run: recognising a table, opening its reader and delivering
// its records into the import block's record buffer, as the filter's exports
// do; and the same reading over bytes in memory, for fuzzing.

#include "filters/dbfin/table_reader.h"
#include "platform/iexdb/filter_blocks.h"

#include <memory>
#include <span>

namespace dbfin {

// Whether the file at offset 301 is a table of the format at offset 14 (its
// reader opens it without a refusal). Keeps nothing open.
bool RecognizeTable(const IMCONTROLBLOCK& block);

// Makes the reader of the format at offset 14 on the file at offset 301 into
// `reader`: 0, or IEERR_CANNOT_OPEN with the reason as the filter's message.
// Sets offset 8 to the record count, offset 23 to 1 and offset 18,201 to the
// position of the first record.
SHORT OpenTable(IMCONTROLBLOCK& block, std::unique_ptr<cTableReader>& reader);

// One record into the block's record buffer (allocated when offset 27 is 0):
// with the restart flag set, record 0 (the field names, and the type codes at
// offset 4,957); else the record wanted at offset 2 (records marked deleted
// are not counted), reading forward from the reader's place or from the start
// when it lies behind. Answers 0, 1 at the end of the source ("EOF" in the
// buffer, which is then freed outside a restart), 8 when the buffer cannot be
// had, or the reader's status (which stays). Warnings and refusals are the
// filter's message.
SHORT DeliverRecord(IMCONTROLBLOCK& block, cTableReader* reader);

// Reads a table held in memory as an import of `formatId` would: record 0,
// then every record. `memo` is the memo file beside a dBASE table (empty for
// none). The number and date texts of Paradox tables come from `session`, a
// session with an open database. Answers the reader's final status. The
// bytes are written to a private temporary directory, removed afterwards.
WORD ReadTableBytes(WORD formatId, std::span<const BYTE> table, std::span<const BYTE> memo,
                    WORD session);

} // namespace dbfin
