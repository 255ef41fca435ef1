#pragma once
// The import/export engine: finds the filter libraries in the directory its
// caller names, loads them and drives their exports with the caller's control
// blocks. The front end never calls a filter itself.
//
// Libraries are loaded by their known names only (WKSIN, DBFIN, TXTIN for
// import; WKSOUT, DBFOUT, TXTOUT for export), from the named directory and
// nowhere else; a library that is not there is skipped. A loaded library stays
// loaded while the process runs. Every call answers a 16-bit status, compared
// as a signed number (-1 and 37122 to 37127 are negative), and lets no
// exception out. Single-threaded, as the filters are.

#include "platform/iexdb/filter_blocks.h"
#include "platform/win/wintypes.h"

#include <string>

// Fills `table` (room for IE_MAX_FORMATS records) with the formats of the
// filters of this kind (IE_KIND_IMPORT, IE_KIND_EXPORT) found in `directory`,
// library by library in the order above; answers how many (0 = none).
SHORT IexGetFormats(WORD kind, LPCSTR directory, IEFORMATINFO* table);

// Recognises the source at offset 301: asks the import formats in the order
// of IexGetFormats whether the file is theirs (the text formats, which take any
// file that opens, come last) and leaves the first that answers yes at offset
// 14, or 0. The result says nothing; offset 14 does.
SHORT IexIdentifySource(IMCONTROLBLOCK* block);

// Runs the options prompt of the format at offset 14 (for a format that has
// one) and opens the source. A source this block already has open is closed
// first, so calling it again re-runs the prompt (the options at offsets 18,191
// and 18,195 may change). Answers 0 when opened, the prompt's failure (-1, or
// IEERR_NO_MEMORY) or the filter's status.
SHORT IexOpenSource(IMCONTROLBLOCK* block);

// Readies the run: the next read starts over from the source's beginning.
SHORT IexStartImport(IMCONTROLBLOCK* block);
// Non-zero when the block has no usable open source.
SHORT IexCheckSource(IMCONTROLBLOCK* block);
// One record (offset 2 wanted, offset 20 restart) into the block's record
// buffer: the filter's status. The restart flag is cleared afterwards.
SHORT IexReadRecord(IMCONTROLBLOCK* block);
// The next record of the run, as IexReadRecord.
SHORT IexImportNext(IMCONTROLBLOCK* block);
// Closes the block's source (nothing when none is open).
SHORT IexCloseSource(IMCONTROLBLOCK* block);
// Ends the import; the record buffer and option string stay the caller's to free.
SHORT IexEndImport(IMCONTROLBLOCK* block);

// Finds the export filter of the format at offset 2 in the directory at offset
// 34 and runs its options prompt; 0 when found and the prompt has run.
SHORT IexOpenExportFilter(EXCONTROLBLOCK* block);
// Writes the target through the format's filter: its status.
SHORT IexRunExport(EXCONTROLBLOCK* block);

namespace iexdb {

// The plain reason for the last call's refusal or warning: the filter's own
// message when it gave one, else the engine's ("" when there was none).
std::string LastMessage();

// As IexOpenSource, but without the options prompt: the options already in the
// block (offsets 18,191, 18,195 and the option string) stand. For tools and
// tests that set the options directly.
SHORT OpenSourceWithoutPrompt(IMCONTROLBLOCK* block);

// The formats of one filter library of the directory (its file name, as
// "txtin.so" or "TXTIN.DLL", one of the known names): how many were written to
// `table` (room for IE_MAX_FORMATS); 0 when the library is not there, -1 when
// the name is not one of the known filters. `kind` answers import or export.
SHORT GetLibraryFormats(LPCSTR directory, LPCSTR libraryName, IEFORMATINFO* table, WORD& kind);

// As IexOpenExportFilter, but without the options prompt: 0 when the format's
// filter is there.
SHORT FindExportFilter(EXCONTROLBLOCK* block);

} // namespace iexdb
