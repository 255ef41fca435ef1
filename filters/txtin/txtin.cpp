// TXTIN, the import filter for delimited text: the exports of the filter
// interface over the text reader and the record assembler.

#include "filters/common/block_paths.h"
#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/common/option_string.h"
#include "filters/common/record_buffer.h"
#include "filters/txtin/import_options.h"
#include "filters/txtin/line_ends.h"
#include "filters/txtin/record_assembler.h"
#include "filters/txtin/records_ahead.h"
#include "filters/txtin/resume_point.h"
#include "filters/txtin/text_reader.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace txtin {

namespace {

// These globals describe the one import that can be open at a time. Opening, closing and WEP reset
// them together, because a resume point or a record read ahead belongs to the file it came from. A
// null reader means that no file is open, and IMFILTERFILE then refuses to run.
std::unique_ptr<cTextReader> gReader;
cResumePoint gResume;
cRecordsAhead gAhead;
// The open file is in the CR LF format but its lines end in LF alone: it is
// read as LF lines.
bool gLfLines = false;

// Every field of a record read is a text.
void MarkTextFields(IMCONTROLBLOCK& block, int fields) {
    // Without this test a negative count would become a huge size_t, which the minimum would turn
    // into the entire array.
    if (fields > 0)
        std::memset(block.fieldTypes, IE_FIELD_TEXT,
                    std::min(static_cast<std::size_t>(fields), IE_FIELD_TYPE_BYTES));
}

// IEGETLOCALFORMATINFO passes the number of rows as a literal 2, so a new row needs that number
// changed too. IMOPENIMPFILE tests for the same two format ids on its own.
const filters::FormatTemplate kFormats[] = {
    {IE_FORMAT_TEXT, 1, 1, "Text   (*.txt)", {"TXT", "ASC", "PRN", "CSV"}},
    {IE_FORMAT_TEXT_LF, 1, 1, "Text Macintosh (*.)", {nullptr, nullptr, nullptr, nullptr}},
};

// Denying write access keeps other programs from changing the file while it is open, so byte
// offsets saved between calls still point at the same text. The caller owns the handle and must
// close it or hand it to a reader.
HFILE OpenSource(const std::string& path) {
    OFSTRUCT of{};
    return OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
}

std::string CannotOpenText(const std::string& path) {
    return "Can't open \"" + path + "\" for reading.";
}

} // namespace

// Built on the first call and not reset by WEP or by closing a file, so the values of one prompt
// are the starting point of the next.
ImportOptions& Options() {
    static ImportOptions options;
    return options;
}

} // namespace txtin

using namespace txtin;

// Also covers a caller that unloads the library without IMCLOSEIMPFILE: resetting the reader
// closes the file handle.
IE_EXPORT int WEP(int) {
    gReader.reset();
    gResume.Forget();
    gAhead.Release();
    gLfLines = false;
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(filters::LibraryInstance(), kFormats, 2, formats);
}

// Settles delimiter and quotes in three steps: take them from the block's option string, let the
// dialog edit them, then store them in the block. The dialog's result is the return value.
// Exceptions are turned into codes here, as in the other exports that work on the block, since
// they must not leave an exported function.
IE_EXPORT SHORT IEPROMPTUSER(void* controlBlock) {
    filters::ClearFilterMessage();
    auto* block = static_cast<IMCONTROLBLOCK*>(controlBlock);
    if (block == nullptr)
        return IEERR_NO_MEMORY;
    try {
        ImportOptions& options = Options();
        filters::FieldDelimValues& values = options.values;
        filters::cOptionString option(block->optionString, block->optionText, true);
        if (!option.ok())
            return IEERR_NO_MEMORY;
        // A fresh option string holds nothing to read yet, so it is filled with the defaults,
        // which also replace the values left from an earlier prompt.
        if (option.fresh()) {
            values.delimiterButton = filters::DEFAULT_DELIMITER_BUTTON;
            values.quotes = 1;
            option.Write({values.delimiterButton, values.quotes});
        } else {
            // The values are taken over only when both numbers were read; a string with just one
            // of them changes neither.
            int read[2] = {values.delimiterButton, values.quotes};
            if (option.Read(read, 2) == 2) {
                values.delimiterButton = read[0];
                values.quotes = read[1];
            }
        }

        const HINSTANCE instance = filters::LibraryInstance();
        // LoadString answers 0 when the resource is missing, and the built-in name then stands in.
        if (LoadString(instance, IDS_HELP_FILE, options.helpFile, sizeof options.helpFile) <= 0)
            std::strcpy(options.helpFile, "ZVWin.hlp");
        if (LoadString(instance, IDS_HELP_KEY, options.helpKey, sizeof options.helpKey) <= 0)
            std::strcpy(options.helpKey, "Import");

        filters::cFieldDelimDialog dialog(false, true);
        const int result =
            dialog.Run(instance, block->parentWindow, values, options.helpFile, options.helpKey);

        // Only result 1 stores what the dialog left in the values. After any other result a fresh
        // string gets the defaults again, and the values are read back from it so that the two
        // agree.
        if (result == 1) {
            option.Write({values.delimiterButton, values.quotes});
        } else if (option.fresh()) {
            option.Write({filters::DEFAULT_DELIMITER_BUTTON, 1});
            int read[2] = {filters::DEFAULT_DELIMITER_BUTTON, 1};
            option.Read(read, 2);
            values.delimiterButton = read[0];
            values.quotes = read[1];
        }

        // The block is filled in whatever the dialog's result was, and any nonzero quotes value
        // becomes 1.
        block->quotes = static_cast<WORD>(values.quotes != 0 ? 1 : 0);
        block->reserved18199 = 0;
        block->promptDone = 1;
        // Code 0 means that the button stands for no delimiter; the block then keeps the one it
        // had.
        if (const WORD code = filters::DelimiterCodeOfButton(values.delimiterButton); code != 0)
            block->delimiter = code;
        return static_cast<SHORT>(result);
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        filters::SetFilterMessage("The import options could not be shown.");
        return -1;
    }
}

// Tests whether the source can be opened: -1 for yes, 0 for no or for any failure. The handle is
// closed at once and the import that may be open is not touched.
IE_EXPORT SHORT IMHANDLESOURCEFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return 0;
    try {
        block->sourceRecords = 0;
        std::string path;
        if (!filters::SourcePathOf(*block, path))
            return 0;
        const HFILE file = OpenSource(path);
        if (file == HFILE_ERROR)
            return 0;
        _lclose(file);
        return static_cast<SHORT>(-1);
    } catch (...) {
        return 0;
    }
}

IE_EXPORT SHORT IMOPENIMPFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        // The previous import is dropped before anything can fail, so a failed open leaves no file
        // open rather than the old one.
        gReader.reset();
        gResume.Forget();
        gAhead.Release();
        gLfLines = false;
        if (block->formatId != IE_FORMAT_TEXT && block->formatId != IE_FORMAT_TEXT_LF) {
            filters::SetFilterMessage("The text import does not handle format " +
                                      std::to_string(block->formatId) + ".");
            return IEERR_CANNOT_OPEN;
        }
        std::string path;
        if (!filters::SourcePathOf(*block, path))
            return IEERR_CANNOT_OPEN;
        const HFILE file = OpenSource(path);
        if (file == HFILE_ERROR) {
            filters::SetFilterMessage(CannotOpenText(path));
            return IEERR_CANNOT_OPEN;
        }
        std::unique_ptr<cTextReader> reader;
        // The reader owns the handle only once its constructor has finished. If that throws, no
        // destructor runs, and the handle has to be closed here.
        try {
            reader = std::make_unique<cTextReader>(file);
        } catch (const std::bad_alloc&) {
            _lclose(file);
            return IEERR_NO_MEMORY;
        }
        // The constructor reads the start of the file and records a failure in a flag instead of
        // throwing. Returning here destroys the reader, which closes the file.
        if (reader->readError()) {
            filters::SetFilterMessage("Can't read \"" + path + "\": it is not a readable file.");
            return IEERR_CANNOT_OPEN;
        }
        // A CR LF file whose lines end in LF alone would come back as one
        // record; where the LF is the delimiter it separates fields instead.
        gLfLines = block->formatId == IE_FORMAT_TEXT && block->delimiter != IE_DELIM_LINEFEED &&
                   EndsLinesWithLfAlone(*reader);
        // This message is only a notice: the open still succeeds and returns 0.
        if (gLfLines)
            filters::SetFilterMessage("The lines of \"" + path +
                                      "\" end in LF alone, not in CR LF: they are read as such.");
        // The reader becomes the open file only after every check has passed.
        gReader = std::move(reader);
        return 0;
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}

IE_EXPORT SHORT IMCLOSEIMPFILE(IMCONTROLBLOCK*) {
    filters::ClearFilterMessage();
    gReader.reset();
    gResume.Forget();
    gAhead.Release();
    gLfLines = false;
    return 0;
}

// Delivers record number recordWanted into the block's record buffer. It takes the record from
// those read ahead if it can; otherwise it positions the reader and assembles records until the
// wanted one is reached. filterPosition and resumeOffset in the block carry the place from one
// call to the next.
IE_EXPORT SHORT IMFILTERFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        if (!gReader) {
            filters::SetFilterMessage("No source file is open.");
            return IEERR_CANNOT_OPEN;
        }
        filters::cRecordBuffer buffer(*block);
        if (!buffer.ok())
            return IE_NO_RECORD_BUFFER;
        char* const text = buffer.text();
        const std::size_t capacity = buffer.capacity();

        cTextReader& reader = *gReader;
        const bool restart = block->restart != 0;
        ReadOptions options;
        options.delimiter = block->delimiter == 0 ? IE_DELIM_COMMA : block->delimiter;
        // The delimiter is checked again because the block may hold another one than when the file
        // was opened. If it is now the line feed, LF separates fields and cannot end lines as
        // well.
        options.format = gLfLines && options.delimiter != IE_DELIM_LINEFEED ? IE_FORMAT_TEXT_LF
                                                                            : block->formatId;
        options.quotes = block->quotes != 0;

        // The next record, when the last call read it ahead: as the reading
        // below would deliver it, from where the previous one ended.
        if (!restart && block->recordWanted == block->filterPosition + 1) {
            if (const cRecordsAhead::Record* next =
                    gAhead.Next(block->filterPosition, block->resumeOffset, options, capacity)) {
                std::memcpy(text, gAhead.Text(*next), next->length + 1);
                const LONG current = block->filterPosition + 1;
                // Position and resume offset advance just as in the loop below, so the next call
                // cannot tell which way this record came.
                block->resumeOffset = gResume.Keep(current, next->next);
                block->filterPosition = current;
                gAhead.Passed(block->resumeOffset);
                MarkTextFields(*block, next->fields);
                return IE_OK;
            }
        }
        // The records read ahead did not serve this call, so they are dropped before the reader
        // moves elsewhere.
        gAhead.Forget();

        LONG current;
        // The count, the reader, the resume point and the block's fields must change together:
        // record 0 ends at offset 0.
        auto rewind = [&] {
            current = 0;
            block->filterPosition = 0;
            reader.Rewind();
            gResume.Forget();
            block->resumeOffset = 0;
        };
        if (restart) {
            rewind();
            block->recordWanted = 1;
        } else {
            current = block->filterPosition;
            std::int64_t offset = 0;
            // Reading only goes forward. With filterPosition 7 and recordWanted 10, reading
            // resumes after record 7 and assembles 8, 9 and 10. With recordWanted 3 it starts
            // again from the first record and assembles 1, 2 and 3.
            if (current < 0 || current >= block->recordWanted) {
                rewind();
            } else if (gResume.Find(current, block->resumeOffset, offset)) {
                reader.Seek(offset);
            } else {
                // Going on from a wrong place would deliver wrong records
                // under right numbers; starting again is the caller's choice.
                filters::SetFilterMessage(
                    "The import cannot go on after record " + std::to_string(current) +
                    ": that record ends more than 4 GB into the source file, beyond what the "
                    "import block can hold. Start the import again from the first record.");
                return IEERR_CANNOT_OPEN;
            }
        }
        const LONG wanted = block->recordWanted < 1 ? 1 : block->recordWanted;

        AssembleResult result;
        bool assembled = false;
        bool ended = false;
        bool tooLong = false;
        // Each pass overwrites the text buffer, so skipped records are assembled only to find
        // where they end.
        while (current < wanted) {
            result = AssembleRecord(reader, options, text, capacity);
            // To the assembler a failed read looks like the end of the file. It is tested before
            // the result, or a broken read would pass for a complete import.
            if (reader.readError()) {
                filters::SetFilterMessage("The source file could not be read to its end.");
                return IEERR_CANNOT_OPEN;
            }
            if (result.kind == AssembleResult::Kind::End) {
                // Here the count is the file's total: asking for record 4 of a file with 3 stores
                // 3 and returns IE_END_OF_SOURCE.
                block->sourceRecords = current;
                ended = true;
                break;
            }
            assembled = true;
            ++current;
            block->resumeOffset = gResume.Keep(current, reader.Tell());
            // The record that is too long has already been counted and the resume offset moved, so
            // a later call goes on from there instead of meeting it again.
            if (result.kind == AssembleResult::Kind::TooLong) {
                tooLong = true;
                break;
            }
        }
        block->filterPosition = current;

        if (tooLong) {
            filters::SetFilterMessage("Record " + std::to_string(current) +
                                      " is longer than 65,499 bytes and cannot be imported.");
        } else {
            // Reading ahead happens only after a record that was delivered whole. It may leave the
            // reader further on, which does no harm, since each call that reads the file first
            // sets the position with Rewind or Seek.
            MarkTextFields(*block, result.fields);
            if (!ended && result.cut())
                filters::SetFilterMessage("Record " + std::to_string(current) + " has " +
                                          std::to_string(result.sourceFields) +
                                          " fields; only the first " +
                                          std::to_string(IE_MAX_FIELDS) + " were imported.");
            else if (assembled && !ended)
                gAhead.Fill(reader, options, capacity, current, block->resumeOffset);
        }
        // A restart that finds no record does not ask for the buffer to be freed; a later call
        // that finds none does.
        if ((!restart && !assembled) || tooLong)
            buffer.FreeAfter();
        if (tooLong)
            return IEERR_RECORD_TOO_LONG;
        return ended ? IE_END_OF_SOURCE : IE_OK;
    } catch (const std::bad_alloc&) {
        return IE_NO_RECORD_BUFFER;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}
