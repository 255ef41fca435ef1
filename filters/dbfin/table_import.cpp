/*
 * Carries an import from a control block to record text. OpenTable makes the reader and fills in
 * the block's counts; DeliverRecord then takes that reader on each call and either writes the
 * field names, on a restart, or reads forward to the wanted record. The place in the table lives
 * in the reader, and the block gets a copy of it after each read. ReadTableBytes drives the same
 * readers without a control block, through temporary files.
 */
#include "filters/dbfin/table_import.h"

#include "filters/common/block_paths.h"
#include "filters/common/filter_message.h"
#include "filters/common/record_buffer.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace dbfin {

namespace {

void GiveWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings)
        filters::SetFilterMessage(w);
}

} // namespace

bool RecognizeTable(const IMCONTROLBLOCK& block) {
    std::string path;
    if (!filters::SourcePathOf(block, path))
        return false;
    const auto reader = MakeTableReader(block.formatId, path);
    // The header is read while the reader is made, so its status already answers the question; the
    // reader is destroyed on return.
    return reader != nullptr && reader->status() == READER_OK;
}

SHORT OpenTable(IMCONTROLBLOCK& block, std::unique_ptr<cTableReader>& reader) {
    // Cleared first, so a failed open leaves no reader of an earlier table behind; DeliverRecord
    // answers the null with a message.
    reader.reset();
    std::string path;
    if (!filters::SourcePathOf(block, path))
        return IEERR_CANNOT_OPEN;
    auto made = MakeTableReader(block.formatId, path);
    if (made == nullptr) {
        filters::SetFilterMessage("The dBASE and Paradox import does not handle format " +
                                  std::to_string(block.formatId) + ".");
        return IEERR_CANNOT_OPEN;
    }
    if (made->status() != READER_OK) {
        filters::SetFilterMessage(made->problem() + ".");
        // Only lack of memory keeps a code of its own; a bad format and an unsupported table
        // differ just in the message.
        return made->status() == READER_NO_MEMORY ? IEERR_NO_MEMORY : IEERR_CANNOT_OPEN;
    }
    block.filterPosition = 1;
    block.sourceRecords = made->recordCount();
    block.resumeOffset = made->filePosition();
    reader = std::move(made);
    return 0;
}

SHORT DeliverRecord(IMCONTROLBLOCK& block, cTableReader* reader) {
    if (reader == nullptr) {
        filters::SetFilterMessage("No source file is open.");
        return IEERR_CANNOT_OPEN;
    }
    // Refuse keeps the first status, so a reader that has failed gives this same answer on every
    // later call.
    if (reader->status() != READER_OK) {
        filters::SetFilterMessage(reader->problem() + ".");
        return static_cast<SHORT>(reader->status());
    }
    filters::cRecordBuffer buffer(block);
    if (!buffer.ok())
        return IE_NO_RECORD_BUFFER;
    cRecordText text(buffer.text(), buffer.capacity());

    const bool restart = block.restart != 0;
    bool ended = false;
    if (restart) {
        reader->GetHeaderText(text, block.fieldTypes, IE_FIELD_TYPE_BYTES);
        block.recordWanted = 0;
        GiveWarnings(reader->tableWarnings());
    } else {
        const LONG wanted = block.recordWanted < 1 ? 1 : block.recordWanted;
        if (wanted > reader->recordCount()) {
            ended = true;
        } else {
            // Readers only move forward. With nextRecord at 6 and record 4 wanted, the reader
            // restarts and the loop below reads records 1 to 4, leaving the fourth in the text;
            // with 6 wanted it reads once.
            if (wanted < reader->nextRecord()) {
                reader->Restart();
                block.resumeOffset = reader->filePosition();
            }
            const ReadContext context{block.session, block.fieldMap, IE_MAX_FIELDS};
            while (!ended && reader->status() == READER_OK && reader->nextRecord() <= wanted) {
                ended = !reader->ReadRecordText(text, context);
                block.resumeOffset = reader->filePosition();
            }
        }
        block.filterPosition = reader->nextRecord();
        GiveWarnings(reader->TakeWarnings());
        // A read also returns false when it fails, so "EOF" is written only while the status is
        // still good; a failure is answered with its status below.
        if (ended && reader->status() == READER_OK)
            text.Assign("EOF");
    }
    if (reader->status() != READER_OK) {
        filters::SetFilterMessage(reader->problem() + ".");
        return static_cast<SHORT>(reader->status());
    }
    // A restart never sets `ended`, so the buffer holding record 0 is kept even for a table with
    // no records.
    if (ended) {
        buffer.FreeAfter();
        return IE_DBF_END_OF_SOURCE;
    }
    return IE_OK;
}

WORD ReadTableBytes(WORD formatId, std::span<const BYTE> table, std::span<const BYTE> memo,
                    WORD session) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string; it then holds
    // the directory's name.
    std::string pattern = (fs::temp_directory_path() / "dbfin.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return READER_CANNOT_OPEN;
    const fs::path dir = pattern;
    const bool paradox = formatId == IE_FORMAT_PARADOX2 || formatId == IE_FORMAT_PARADOX3;
    const fs::path tablePath = dir / (paradox ? "table.db" : "table.dbf");
    {
        std::ofstream out(tablePath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(table.data()),
                  static_cast<std::streamsize>(table.size()));
    }
    if (!memo.empty()) {
        std::ofstream out(dir / "table.dbt", std::ios::binary);
        out.write(reinterpret_cast<const char*>(memo.data()),
                  static_cast<std::streamsize>(memo.size()));
    }
    WORD status = READER_CANNOT_OPEN;
    // The reader lives only inside this block, so its status is copied out before it goes, and it
    // is gone before the directory is removed.
    if (auto reader = MakeTableReader(formatId, win::Utf8ToCp1252(tablePath.string()))) {
        std::vector<char> buffer(IE_RECORD_BUFFER_SIZE);
        std::vector<BYTE> types(IE_FIELD_TYPE_BYTES);
        std::vector<WORD> fieldMap(IE_MAX_FIELDS);
        cRecordText text(buffer.data(), buffer.size());
        const ReadContext context{session, fieldMap.data(), fieldMap.size()};
        if (reader->status() == READER_OK &&
            reader->GetHeaderText(text, types.data(), types.size()) == READER_OK) {
            // The warnings are dropped after each record, so they do not pile up over a long
            // table.
            while (reader->ReadRecordText(text, context))
                reader->TakeWarnings();
        }
        status = reader->status();
    }
    // With an error code, remove_all reports a failed removal without throwing, and the reader's
    // status is still returned.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return status;
}

} // namespace dbfin
