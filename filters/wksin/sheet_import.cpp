/*
 * Turns a format id and a source into a scanned reader and delivers the sheet one record at a
 * time. OpenSheet makes the reader; after it FilterRecord is called first with the restart flag
 * for the column names, then with record numbers from 1 on. The block carries the place between
 * calls, so that records asked for in order are read without starting over. ReadSheetBytes drives
 * the same steps over bytes in memory.
 */
#include "filters/wksin/sheet_import.h"

#include "filters/common/block_paths.h"
#include "filters/common/filter_message.h"
#include "filters/common/record_buffer.h"
#include "filters/wksin/sheet_kind.h"
#include "filters/wksin/wk3_reader.h"
#include "filters/wksin/wks_reader.h"
#include "filters/wksin/xls3_reader.h"
#include "platform/win/kernel.h"


namespace wksin {

std::unique_ptr<cSheetReader> MakeSheetReader(WORD formatId, std::unique_ptr<cSheetBytes> bytes) {
    std::unique_ptr<cSheetReader> reader;
    switch (formatId) {
    case 10:
        reader = std::make_unique<cWksReader>(std::move(bytes));
        break;
    case 11:
        reader = std::make_unique<cWk3Reader>(std::move(bytes));
        break;
    case 12:
        reader = std::make_unique<cXlsReader>(std::move(bytes));
        break;
    case 13:
        reader = std::make_unique<cXls3Reader>(std::move(bytes));
        break;
    case 14:
        reader = std::make_unique<cXls4Reader>(std::move(bytes));
        break;
    default:
        return nullptr;
    }
    // Status, row count and columns stand only after the scan. A file that fails it still yields a
    // reader, so callers look at the status as well as for null.
    reader->Scan();
    return reader;
}

bool RecognizeSheet(const IMCONTROLBLOCK& block) {
    const SheetKind kind = KindOfFormat(block.formatId);
    std::string path;
    // An unknown format must be refused here: IdentifySheet also answers Unknown for a file that
    // is no worksheet, and the two would compare equal.
    if (kind == SheetKind::Unknown || !filters::SourcePathOf(block, path))
        return false;
    cFileBytes file(path);
    return file.status() == 0 && IdentifySheet(file).kind == kind;
}

SHORT OpenSheet(IMCONTROLBLOCK& block, std::unique_ptr<cSheetReader>& reader) {
    // Cleared first and set as the last step, so the caller holds a reader only when 0 is
    // returned.
    reader.reset();
    if (KindOfFormat(block.formatId) == SheetKind::Unknown) {
        filters::SetFilterMessage("The worksheet import does not handle format " +
                                  std::to_string(block.formatId) + ".");
        return IEERR_CANNOT_OPEN;
    }
    std::string path;
    if (!filters::SourcePathOf(block, path))
        return IEERR_CANNOT_OPEN;
    auto file = std::make_unique<cFileBytes>(path);
    if (file->status() != 0) {
        filters::SetFilterMessage("Can't open \"" + path + "\" for reading.");
        return IEERR_CANNOT_OPEN;
    }
    // Not tested for null, because KindOfFormat above let through just the ids 10 to 14, for which
    // a reader is made.
    auto made = MakeSheetReader(block.formatId, std::move(file));
    if (made->status() != 0) {
        filters::SetFilterMessage("\"" + path + "\": " + made->message());
        return IEERR_CANNOT_OPEN;
    }
    made->SetEngine(block.session);
    block.sourceRecords = static_cast<LONG>(made->GetRowCount());
    // Taking the warnings of the scan empties the reader's store, so they are not passed again
    // with the first record.
    const std::string warnings = made->TakeWarnings();
    if (!warnings.empty())
        filters::SetFilterMessage(warnings);
    reader = std::move(made);
    return 0;
}

namespace {

void PassWarnings(cSheetReader& reader) {
    const std::string warnings = reader.TakeWarnings();
    if (!warnings.empty())
        filters::SetFilterMessage(warnings);
}

} // namespace

SHORT FilterRecord(cSheetReader& reader, IMCONTROLBLOCK& block) {
    filters::cRecordBuffer buffer(block);
    if (!buffer.ok())
        return IEERR_NO_MEMORY;
    std::string text;
    try {
        // Record 0, the column names. The flag is not cleared here; the caller has to do that
        // before asking for rows.
        if (block.restart != 0) {
            text = reader.GetFieldNames();
            const WORD columns = reader.columnCount();
            // The bound keeps the loop inside the block's array of field types; columns past it
            // get no entry.
            for (WORD c = 0; c < columns && c < IE_FIELD_TYPE_BYTES; ++c)
                block.fieldTypes[c] = IE_FIELD_TEXT;
            reader.Rewind();
            reader.RenewSettings();
            block.resumeOffset = 0;
            block.recordWanted = 0;
            block.filterPosition = 0;
            buffer.Put(text);
            PassWarnings(reader);
            return IE_OK;
        }
        const LONG wanted = block.recordWanted;
        // Records count from 1 and rows from 0, so record 1 is row 0 and the last record equals
        // the row count.
        if (wanted < 1 || static_cast<DWORD>(wanted) > reader.GetRowCount()) {
            buffer.FreeAfter();
            return IE_END_OF_SOURCE;
        }
        DWORD row = 0;
        // filterPosition is the number of the last record delivered and so also the index of the
        // row after it. After record 5, a request for 6 seeks to the kept offset and reads row 5
        // alone. A request for 5 again, or for 3, starts from the top.
        if (block.filterPosition > 0 && block.filterPosition < wanted && block.resumeOffset >= 0) {
            reader.Seek(static_cast<DWORD>(block.resumeOffset));
            row = static_cast<DWORD>(block.filterPosition);
        } else {
            reader.Rewind();
        }
        bool ended = false;
        for (; row < static_cast<DWORD>(wanted); ++row) {
            // Rows passed on the way get no text, so their cells are not decoded.
            const bool last = row + 1 == static_cast<DWORD>(wanted);
            if (reader.GetRowText(row, last ? &text : nullptr) != 0) {
                ended = true;
                break;
            }
        }
        PassWarnings(reader);
        if (ended) {
            // Fewer rows than the range said: the count is what was there.
            reader.SetLastRow(row);
            // row is the index of the first row not found and so the number of rows there: when
            // row 7 is missing, the count becomes 7.
            block.sourceRecords = static_cast<LONG>(row);
            reader.Rewind();
            block.resumeOffset = 0;
            block.filterPosition = 0;
            buffer.FreeAfter();
            return IE_END_OF_SOURCE;
        }
        // Kept before the record is put into the buffer, so after a row that is too long the next
        // request goes on behind it.
        block.resumeOffset = static_cast<LONG>(reader.Tell());
        block.filterPosition = wanted;
        if (!buffer.Put(text)) {
            filters::SetFilterMessage("Row " + std::to_string(wanted) +
                                      " is longer than 65,499 bytes and cannot be imported.");
            buffer.FreeAfter();
            return IEERR_RECORD_TOO_LONG;
        }
        return IE_OK;
    } catch (const cSheetDamage& damage) {
        filters::SetFilterMessage(std::string("The file is damaged: ") + damage.what());
        return kDamagedSource;
    }
}

SHORT ReadSheetBytes(WORD formatId, std::span<const BYTE> bytes, WORD session) {
    auto reader = MakeSheetReader(formatId, std::make_unique<cMemoryBytes>(bytes));
    if (!reader)
        return IEERR_CANNOT_OPEN;
    if (reader->status() != 0)
        return IEERR_CANNOT_OPEN;
    reader->SetEngine(session);
    auto block = std::make_unique<IMCONTROLBLOCK>();
    block->restart = 1;
    SHORT status = FilterRecord(*reader, *block);
    block->restart = 0;
    // Asks for one record after another until a status other than IE_OK comes; past the last row
    // that is IE_END_OF_SOURCE, the regular end.
    for (LONG n = 1; status == IE_OK; ++n) {
        block->recordWanted = n;
        status = FilterRecord(*reader, *block);
    }
    // The damage path of FilterRecord returns without FreeAfter, so a buffer can still be held
    // here.
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return status == IE_END_OF_SOURCE ? IE_OK : status;
}

} // namespace wksin
