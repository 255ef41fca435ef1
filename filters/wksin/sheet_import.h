#pragma once
// The import run of WKSIN over a worksheet reader: the reader of a format,
// and the delivery of one record into the import block's record buffer.

#include "filters/wksin/sheet_reader.h"
#include "platform/iexdb/filter_blocks.h"

#include <memory>
#include <span>

namespace wksin {

// The status IMFILTERFILE answers for a file found damaged while reading.
inline constexpr SHORT kDamagedSource = kReaderNotItsFormat;

// The reader of format `formatId` (10 WKS/WK1, 11 WK3, 12 BIFF2, 13 BIFF3,
// 14 BIFF4) over `bytes`, scanned: its status says whether the file can be
// read. Null for any other id.
std::unique_ptr<cSheetReader> MakeSheetReader(WORD formatId, std::unique_ptr<cSheetBytes> bytes);

// Whether the file at offset 301 is a worksheet of the kind of the format at
// offset 14. Keeps nothing open.
bool RecognizeSheet(const IMCONTROLBLOCK& block);

// Makes the reader of the format at offset 14 on the file at offset 301 into
// `reader`, scanned and on the block's session: 0 with offset 8 the row
// count (warnings as the filter's message), or IEERR_CANNOT_OPEN with the
// reason as the filter's message.
SHORT OpenSheet(IMCONTROLBLOCK& block, std::unique_ptr<cSheetReader>& reader);

// Delivers the record the block wants (offset 2; record 0, the column names,
// after a restart) into its record buffer, allocating the buffer when offset
// 27 is 0. Answers 0 with the record there; -1 (the buffer freed) when the
// sheet has no such record; IEERR_NO_MEMORY when the buffer cannot be had;
// IEERR_RECORD_TOO_LONG (the buffer freed) for a row of more than 65,499
// bytes; kDamagedSource for a file found damaged. The reason of a failure
// and any warning go to the library's message.
SHORT FilterRecord(cSheetReader& reader, IMCONTROLBLOCK& block);

// Reads every record of `bytes` as format `formatId`, as an import would,
// the numbers by the settings of `session`'s database (0 for none: then in
// their shortest exact form): 0 when the whole sheet was read, else the
// status that stopped it. For the fuzz targets and for checking a file's
// image whole.
SHORT ReadSheetBytes(WORD formatId, std::span<const BYTE> bytes, WORD session);

} // namespace wksin
