#pragma once
// WKSOUT's export run: every record of the record set becomes a worksheet
// row and every listed field a cell of it, in the kind the export block's
// format id names. Numbers, money and dates are written from their values
// (the engine's DbTextToNumber of the field's text), texts as they are.

#include "filters/common/record_source.h"
#include "filters/wksout/sheet_writer.h"
#include "platform/iexdb/filter_blocks.h"

#include <memory>

namespace wksout {

// The writer of format `formatId` (10 WKS, 11 WK3, 12 BIFF2, 13 BIFF3, 14
// BIFF4) for fields of the class words `classes`; null for any other id.
std::unique_ptr<cSheetWriter> MakeSheetWriter(WORD formatId, std::vector<WORD> classes);

// Writes the whole target of the block from `source`. The file is written
// beside the target and put in its place when every record was written and
// the file closed: a failed run leaves no file (and an earlier file of that
// name as it was). Answers 0 (offset 8: records + 1); IEERR_NO_MEMORY for a
// format id other than 10 to 14 (nothing done); IEERR_CANNOT_OPEN when the
// record set has more rows or fields than the kind holds (refused before
// anything is written) or the target cannot be created or written; or the
// engine's status unchanged. After a failure offset 8 is 0. The reason, and
// any warning, go to the library's message.
SHORT RunExport(EXCONTROLBLOCK& block, filters::cRecordSource& source);

} // namespace wksout
