/*
 * Writes the records of a source to a delimited text file, one line for each record. RunExport
 * takes the options from the block's option string, stores them in the block, and collects the ids
 * and classes of the fields before it creates the target. Each record then passes from the source
 * through the line writer to the target file, which is committed only after the last one. The
 * source is asked for its count and field classes first, then for the first record, and each
 * record moved to is freed before the next move. When a source call fails, its text becomes the
 * filter message and its status the return value.
 */
#include "filters/txtout/export_run.h"

#include "filters/common/block_paths.h"
#include "filters/common/filter_message.h"
#include "filters/common/option_string.h"
#include "filters/common/target_file.h"
#include "filters/txtout/line_writer.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace txtout {

// The defaults of ExportOptions stand when there is no option string, when it cannot be locked, or
// when its text is shorter than three characters.
ExportOptions ReadExportOptions(const EXCONTROLBLOCK& block) {
    ExportOptions options;
    if (block.optionString == nullptr)
        return options;
    const char* text = static_cast<const char*>(GlobalLock(block.optionString));
    if (text == nullptr)
        return options;
    const std::size_t size = GlobalSize(block.optionString);
    if (filters::BoundedLength(text, size) >= 3) {
        // The array starts with the defaults, so a number the parser does not set keeps its
        // default.
        int values[3] = {options.delimiterButton, options.quotes, options.fieldTemplates};
        filters::ParseOptionValues(text, size, values, 3);
        options.delimiterButton = values[0];
        options.quotes = values[1];
        options.fieldTemplates = values[2];
    }
    GlobalUnlock(block.optionString);
    return options;
}

// A button without a delimiter code leaves the block's delimiter as it was.
void ApplyExportOptions(EXCONTROLBLOCK& block, const ExportOptions& options) {
    block.fieldTemplates = static_cast<WORD>(options.fieldTemplates);
    block.quotes = static_cast<WORD>(options.quotes);
    block.reserved16 = 0;
    block.recordEnd = 1;
    if (const WORD code = filters::DelimiterCodeOfButton(options.delimiterButton); code != 0)
        block.delimiter = code;
}

// Returns 0 for a finished export, for a cancelled one and when there is no record set to read.
// recordCounter tells more: a failure or cancel at record n leaves n.
SHORT RunExport(EXCONTROLBLOCK& block, cRecordSource* source) {
    block.recordCounter = 0;
    std::vector<char> value;
    try {
        value.resize(VALUE_BUFFER_SIZE);
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    }
    const ExportOptions options = ReadExportOptions(block);
    ApplyExportOptions(block, options);
    // The options are already in the block at this point, but no file is created.
    if (block.recordSet == 0 || source == nullptr)
        return 0;

    LONG count = 0;
    if (const SHORT status = source->RecordCount(count); status != 0) {
        filters::SetFilterMessage(source->FailureText(status));
        return status;
    }
    // Sets how often progress is reported. For 100 records the step is 0 and the callback runs
    // after each one; for 1,000 it is 7, so after every 8th; for 20,000 the 156 is capped at 100,
    // so after every 101st.
    LONG step = count / 128;
    if (step > 100)
        step = 100;

    std::vector<WORD> ids;
    std::vector<WORD> classes;
    // The id list ends at the first 0 or at IE_MAX_FIELDS. Both vectors share an index, and a
    // failure here comes before the target file is touched.
    for (std::size_t i = 0; i < IE_MAX_FIELDS && block.fieldIds[i] != 0; ++i) {
        WORD classWord = 0;
        if (const SHORT status = source->FieldClass(block.fieldIds[i], classWord); status != 0) {
            filters::SetFilterMessage(source->FailureText(status));
            return status;
        }
        ids.push_back(block.fieldIds[i]);
        classes.push_back(classWord);
    }

    std::string target;
    if (!filters::TargetPathOf(block, target))
        return IEERR_CANNOT_OPEN;
    filters::cTargetFile file(target);
    if (!file.Create())
        return filters::CannotWrite(file);

    bool any = false;
    if (const SHORT status = source->FirstRecord(any); status != 0) {
        filters::SetFilterMessage(source->FailureText(status));
        return status;
    }
    LONG n = 1;
    if (any) {
        // Without a code for the button the lines use commas, whatever delimiter the block holds.
        const WORD delimiter = filters::DelimiterCodeOfButton(options.delimiterButton) != 0
                                   ? filters::DelimiterCodeOfButton(options.delimiterButton)
                                   : IE_DELIM_COMMA;
        cLineWriter writer(delimiter, LineEndOf(block.formatId));
        writer.Reserve(LINE_BUFFER_SIZE);
        LONG sinceCallback = 0;
        for (; n <= count; ++n) {
            writer.Begin();
            // FirstRecord has already gone to the first record, so the first move is by 0 and the
            // later ones by 1.
            if (const SHORT status = source->MoveRecord(n == 1 ? 0 : 1); status != 0) {
                block.recordCounter = n;
                filters::SetFilterMessage(source->FailureText(status));
                return status;
            }
            for (std::size_t i = 0; i < ids.size(); ++i) {
                // With quotes on, class 4 is both quoted and plain text, class 16 is quoted but
                // not plain text, and class 2 is neither.
                bool quoted = options.quotes != 0 && classes[i] >= 4;
                const bool plainText = (classes[i] & 0x0C) != 0;
                bool empty = false;
                value[0] = '\0';
                const SHORT status =
                    source->FieldValue(ids[i], plainText, value.data(), value.size(), empty);
                if (status != 0) {
                    // After a successful MoveRecord each way out has to free the record; a failed
                    // move returns without doing so.
                    source->FreeRecord();
                    block.recordCounter = n;
                    filters::SetFilterMessage(source->FailureText(status));
                    return status;
                }
                // An empty value that is not plain text is passed as quoted even when the quotes
                // option is off.
                if (empty) {
                    value[0] = '\0';
                    if (!plainText)
                        quoted = true;
                }
                // The view below is measured up to the first NUL, so the last byte is forced to 0
                // to keep that search inside the buffer.
                value.back() = '\0';
                const std::string_view text(value.data());
                // The view stops at a NUL inside the value, and the source's own length reveals
                // it: a five-byte value with a NUL in third place gives 5 against 2.
                if ((classes[i] & TEXT_FIELD_CLASSES) != 0 && !empty) {
                    std::size_t length = 0;
                    if (const SHORT lengthStatus = source->TextLength(ids[i], length);
                        lengthStatus != 0 || length > text.size()) {
                        source->FreeRecord();
                        block.recordCounter = n;
                        filters::SetFilterMessage(
                            lengthStatus != 0
                                ? source->FailureText(lengthStatus)
                                : "The value of field " + std::to_string(i + 1) + " of record " +
                                      std::to_string(n) +
                                      " holds a NUL byte, which a text file cannot carry; the "
                                      "export was stopped rather than cut the value short.");
                        return lengthStatus != 0 ? lengthStatus : IEERR_CANNOT_OPEN;
                    }
                }
                writer.AddField(text, quoted, i + 1 == ids.size());
            }
            source->FreeRecord();
            writer.End();
            if (!file.Write(writer.line())) {
                block.recordCounter = n;
                return filters::CannotWrite(file);
            }
            // Called once more than `step` records have passed since the last
            // call (after every record for a step of 0).
            if (++sinceCallback > step) {
                sinceCallback = 0;
                // A cancel once every record is written changes nothing.
                if (block.progress != nullptr && block.progress(n) != 0 && n < count) {
                    // A cancel returns before Commit, so the lines written so far are not
                    // committed.
                    block.recordCounter = n;
                    return 0;
                }
            }
        }
    }
    if (!file.Commit())
        return filters::CannotWrite(file);
    // After a full run the counter is one past the last record: 4 for three records, 1 for none.
    block.recordCounter = n;
    return 0;
}

} // namespace txtout
