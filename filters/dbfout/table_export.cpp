/*
 * Runs an export in two passes over the same record set. The block supplies the target, the format
 * and the field list; the source supplies each field's class, label and values. The first pass
 * counts the records that hold a value and measures the fields, which the writer needs for its
 * layout and header. The second pass reads the records again and hands them to the writer. Both
 * passes share one reader, one value buffer and one list of values, which each record overwrites.
 */
#include "filters/dbfout/table_export.h"

#include "filters/common/block_paths.h"
#include "filters/common/filter_message.h"
#include "filters/common/target_file.h"
#include "filters/dbfout/table_writer.h"

#include <new>
#include <vector>

namespace dbfout {

namespace {

constexpr std::size_t kValueBufferSize = 32700;

const char* FormatName(WORD format) {
    switch (format) {
    case IE_FORMAT_DBASE2:
        return "dBASE II";
    case IE_FORMAT_DBASE3:
        return "dBASE III";
    case IE_FORMAT_DBASE4:
        return "dBASE IV";
    default:
        return "Paradox";
    }
}

// The held record's values of the fields; the engine's status on failure.
SHORT ReadValues(filters::cEngineRecordSource& source, const std::vector<ExportField>& fields,
                 std::vector<char>& buffer, std::vector<FieldText>& values, bool& allEmpty) {
    allEmpty = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ExportField& f = fields[i];
        FieldText& v = values[i];
        const bool numeric =
            f.kind == FieldKind::Number || f.kind == FieldKind::Money || f.kind == FieldKind::Date;
        bool empty = false;
        buffer[0] = '\0';
        // Numbers, money and dates are read in their plain form, whose number
        // is exactly the value (the display form may round or group it).
        if (const SHORT status =
                source.FieldValue(f.id, numeric, buffer.data(), buffer.size(), empty);
            status != 0)
            return status;
        // Whatever the engine put into the buffer, the text below is read up to a NUL, so the last
        // byte is forced to be one.
        buffer.back() = '\0';
        v.text = empty ? "" : buffer.data();
        // Emptiness follows the text and not only the engine's flag: a value reported as present
        // but without characters counts as empty too.
        v.empty = v.text.empty();
        // The engine's line break (0xFF and the byte after it) is written as
        // the CR LF other programs read, as the text export writes it.
        if (!numeric)
            for (std::size_t at = v.text.find("\xFF\x01"); at != std::string::npos;
                 at = v.text.find("\xFF\x01", at + 2))
                v.text.replace(at, 2, "\r\n");
        v.number = 0;
        // An empty value is not converted and keeps the number 0, so a writer must look at v.empty
        // first to tell it from a real 0.
        if (numeric && !v.empty)
            if (const SHORT status = source.TextToNumber(f.id, v.text.c_str(), v.number);
                status != 0)
                return status;
        allEmpty = allEmpty && v.empty;
    }
    return 0;
}

} // namespace

SHORT RunTableExport(EXCONTROLBLOCK& block, filters::cEngineRecordSource& source) {
    // Set before anything can fail, so a run that returns early leaves 0 here and not a number
    // from an earlier run.
    block.recordCounter = 0;
    std::string target;
    if (!filters::TargetPathOf(block, target))
        return IEERR_CANNOT_OPEN;
    std::unique_ptr<cTableWriter> writer = MakeTableWriter(block.formatId, target);
    if (writer == nullptr) {
        filters::SetFilterMessage("The dBASE and Paradox export does not write format " +
                                  std::to_string(block.formatId) + ".");
        return IEERR_CANNOT_OPEN;
    }
    std::vector<char> buffer;
    try {
        buffer.resize(kValueBufferSize);
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    }
    // Used for the engine's own statuses: the message is the source's text for the status, and the
    // status itself goes back unchanged.
    auto fail = [&](SHORT status) {
        filters::SetFilterMessage(source.FailureText(status));
        return status;
    };

    std::size_t listed = 0;
    // The list ends at the first id of 0, or at IE_MAX_FIELDS when it is full. The bound is tested
    // first, so the array is not read past its end.
    while (listed < IE_MAX_FIELDS && block.fieldIds[listed] != 0)
        ++listed;
    const std::size_t n = listed < writer->FieldLimit() ? listed : writer->FieldLimit();
    if (listed > n)
        filters::SetFilterMessage("Only the first " + std::to_string(n) + " of the " +
                                  std::to_string(listed) + " fields were exported: a " +
                                  FormatName(block.formatId) + " table holds " + std::to_string(n) +
                                  ".");
    std::vector<ExportField> fields(n);
    for (std::size_t i = 0; i < n; ++i) {
        ExportField& f = fields[i];
        f.id = block.fieldIds[i];
        f.blockWidth = block.fieldWidths[i];
        WORD classWord = 0;
        if (const SHORT status = source.FieldClass(f.id, classWord); status != 0)
            return fail(status);
        f.kind = KindOfClass(classWord);
        if (const SHORT status = source.FieldLabel(f.id, f.label); status != 0)
            return fail(status);
        // Only plain numbers are asked for their decimals. The other kinds keep -1.
        if (f.kind == FieldKind::Number)
            if (const SHORT status = source.FieldDecimals(f.id, f.formatDecimals); status != 0)
                return fail(status);
    }

    LONG count = 0;
    if (const SHORT status = source.RecordCount(count); status != 0)
        return fail(status);

    // Record r of the set (each pass goes from 1 up) into `values`.
    std::vector<FieldText> values(n);
    // FirstRecord must have been called before r is 1: the first record is then read with a move
    // of 0, each later one with a move of 1. FreeRecord is called even when reading the values
    // failed, but not when the move did.
    auto readRecord = [&](LONG r, bool& allEmpty) -> SHORT {
        if (const SHORT status = source.MoveRecord(r == 1 ? 0 : 1); status != 0)
            return status;
        const SHORT status = ReadValues(source, fields, buffer, values, allEmpty);
        source.FreeRecord();
        return status;
    };

    // The first pass: the records to write and the widths their texts need.
    LONG withValues = 0;
    bool any = false;
    if (const SHORT status = source.FirstRecord(any); status != 0)
        return fail(status);
    for (LONG r = 1; any && r <= count; ++r) {
        bool allEmpty = true;
        if (const SHORT status = readRecord(r, allEmpty); status != 0)
            return fail(status);
        // A record with no value in the exported fields is left out of the table. Of 10 records
        // with 2 such blanks, 8 are counted, and the second pass must skip the same 2.
        if (allEmpty)
            continue;
        ++withValues;
        for (std::size_t i = 0; i < n; ++i) {
            if (values[i].empty)
                continue;
            // For numbers, money and dates this is the length of the plain text, since that is the
            // form read into the values.
            if (values[i].text.size() > fields[i].longest)
                fields[i].longest = values[i].text.size();
            const int places = PlacesOf(values[i].number);
            if (fields[i].kind == FieldKind::Number && places > fields[i].placesNeeded)
                fields[i].placesNeeded = places;
        }
    }
    LONG toWrite = withValues;
    if (toWrite > writer->RecordLimit()) {
        toWrite = writer->RecordLimit();
        filters::SetFilterMessage("A " + std::string(FormatName(block.formatId)) +
                                  " table holds at most " + std::to_string(toWrite) +
                                  " records; the first " + std::to_string(toWrite) + " of " +
                                  std::to_string(withValues) + " were exported.");
    }

    // Layout needs the longest texts and the places found by the first pass, and the header needs
    // the widths and offsets set here. The length check comes before the target is created.
    const std::size_t recordLength = writer->Layout(fields);
    if (recordLength > cTableWriter::LONGEST_RECORD) {
        filters::SetFilterMessage("A record of these fields takes " + std::to_string(recordLength) +
                                  " bytes, more than the 4,000 a table allows; nothing was "
                                  "exported.");
        return RECORD_TOO_LONG;
    }

    filters::cTargetFile file(target);
    if (!file.Create())
        return filters::CannotWrite(file);
    if (!writer->WriteHeader(file, fields, toWrite))
        return filters::CannotWrite(file);

    // The second pass writes them.
    LONG written = 0;
    // Declared outside the loop because the counter below needs it. When the record limit ends the
    // pass, r has already stepped past the last record written: with 70,000 filled records and a
    // limit of 65,535 it is 65,536. Without that limit, blank records at the end may be left
    // unvisited, so count + 1 is used instead.
    LONG r = 1;
    // Goes back to the start of the set; the first pass left the source at the last record it
    // read.
    if (const SHORT status = source.FirstRecord(any); status != 0)
        return fail(status);
    for (; any && r <= count && written < toWrite; ++r) {
        // The answer is not looked at: a table is written whole or not at all.
        if (block.progress != nullptr)
            block.progress(r);
        bool allEmpty = true;
        if (const SHORT status = readRecord(r, allEmpty); status != 0)
            return fail(status);
        if (allEmpty)
            continue;
        // The record's number in the set is passed, not its place in the table, so a warning names
        // the record the user sees even when blank ones were skipped before it.
        if (!writer->WriteRecord(file, fields, values, r))
            return filters::CannotWrite(file);
        ++written;
    }
    // The header already states toWrite records. If fewer were found this time, the header would
    // be wrong, so the run ends before Commit.
    if (written != toWrite) {
        filters::SetFilterMessage("The records changed while they were exported; nothing was "
                                  "exported.");
        return IEERR_CANNOT_OPEN;
    }
    // Commit comes last, after the writer's closing bytes, and is not reached if they cannot be
    // written.
    if (!writer->Finish(file) || !file.Commit())
        return filters::CannotWrite(file);
    for (const std::string& w : writer->TakeWarnings())
        filters::SetFilterMessage(w);
    // The number of the next record: the count + 1 once every record was
    // written.
    block.recordCounter = toWrite < withValues ? r : count + 1;
    return 0;
}

} // namespace dbfout
