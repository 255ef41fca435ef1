/*
 * Reads the record count and each listed field's class word, refuses what the sheet cannot hold,
 * then walks the record set and hands each field to the writer as a number, a date, a label or a
 * skipped column. The field ids and class words are parallel lists, and the writer keeps its own
 * column count, so a field must move that count exactly once. The writer buffers its records; the
 * target file is committed only after End and a last successful Flush, so an early return commits
 * nothing.
 */
#include "filters/wksout/export_run.h"

#include "filters/common/block_paths.h"
#include "filters/common/filter_message.h"
#include "filters/common/sheet_numbers.h"
#include "filters/common/target_file.h"
#include "filters/wksout/wks_writer.h"
#include "filters/wksout/xls3_writer.h"
#include "platform/dbeng/dbeng.h"

#include <string>
#include <vector>

namespace wksout {

namespace {

constexpr std::size_t kValueSize = 32700;
constexpr WORD kMaxColumns = 256;

// Puts commas in from the right: "16385" gets one at index 2 and becomes "16,385". The signed
// index lets "255" (0) and shorter numbers (below 0) skip the loop.
std::string Grouped(unsigned long value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

} // namespace

std::unique_ptr<cSheetWriter> MakeSheetWriter(WORD formatId, std::vector<WORD> classes) {
    switch (formatId) {
    case 10:
        return std::make_unique<cWksWriter>(std::move(classes));
    case 11:
        return std::make_unique<cWk3Writer>(std::move(classes));
    case 12:
        return std::make_unique<cXlsWriter>(std::move(classes));
    case 13:
        return std::make_unique<cXls3Writer>(std::move(classes));
    case 14:
        return std::make_unique<cXls4Writer>(std::move(classes));
    default:
        return nullptr;
    }
}

SHORT RunExport(EXCONTROLBLOCK& block, filters::cRecordSource& source) {
    // A throwaway writer with no classes tests the id before the source is asked for anything.
    if (MakeSheetWriter(block.formatId, {}) == nullptr) {
        filters::SetFilterMessage("The worksheet export does not write format " +
                                  std::to_string(block.formatId) + ".");
        return IEERR_NO_MEMORY;
    }
    // Cleared before the first engine call, so a failure from here on leaves 0.
    block.recordCounter = 0;
    auto fail = [&](SHORT status) {
        filters::SetFilterMessage(source.FailureText(status));
        return status;
    };

    LONG count = 0;
    if (const SHORT status = source.RecordCount(count); status != 0)
        return fail(status);
    std::vector<WORD> ids, classes;
    // The list ends at the first zero id; an id listed twice takes two columns.
    for (std::size_t i = 0; i < IE_MAX_FIELDS && block.fieldIds[i] != 0; ++i) {
        WORD classWord = 0;
        if (const SHORT status = source.FieldClass(block.fieldIds[i], classWord); status != 0)
            return fail(status);
        ids.push_back(block.fieldIds[i]);
        classes.push_back(classWord);
    }
    // The classes are copied, not moved: the cell loop below still reads them.
    const auto writer = MakeSheetWriter(block.formatId, classes);
    const WORD fields = static_cast<WORD>(ids.size());

    // What the kind cannot hold is refused before anything is written.
    if (static_cast<DWORD>(count) > writer->MaxRows()) {
        filters::SetFilterMessage("The records are too many for this kind of worksheet: " +
                                  Grouped(static_cast<unsigned long>(count)) +
                                  " records, and a sheet holds at most " +
                                  Grouped(writer->MaxRows()) + " rows.");
        return IEERR_CANNOT_OPEN;
    }
    if (fields > kMaxColumns) {
        filters::SetFilterMessage(
            "The fields are too many for a worksheet: " + std::to_string(fields) +
            " fields, and a sheet holds at most " + std::to_string(kMaxColumns) + " columns.");
        return IEERR_CANNOT_OPEN;
    }

    std::string target;
    if (!filters::TargetPathOf(block, target))
        return IEERR_CANNOT_OPEN;
    filters::cTargetFile file(target);
    if (!file.Create())
        return filters::CannotWrite(file);
    bool any = false;
    if (const SHORT status = source.FirstRecord(any); status != 0)
        return fail(status);
    // Attach comes first, since a Flush with bytes waiting and no file marks the writer as failed.
    writer->Attach(file);
    writer->Begin(static_cast<DWORD>(count), fields);
    writer->WriteLayout(static_cast<DWORD>(count), fields);

    std::vector<char> value(kValueSize);
    unsigned long cut = 0;
    LONG n = 1;
    for (; any && n <= count; ++n) {
        // The answer is not looked at: a worksheet export is not cancelled.
        if (block.progress != nullptr)
            block.progress(n);
        // The first pass moves by 0, so that the first record is not stepped over.
        if (const SHORT status = source.MoveRecord(n == 1 ? 0 : 1); status != 0)
            return fail(status);
        for (WORD i = 0; i < fields; ++i) {
            const WORD c = classes[i];
            bool empty = false;
            // Keeps the previous field's text from showing through.
            value[0] = '\0';
            if (const SHORT status =
                    source.FieldValue(ids[i], true, value.data(), value.size(), empty);
                status != 0) {
                source.FreeRecord();
                return fail(status);
            }
            // Bounds the length scan of the string_view on the next line.
            value.back() = '\0';
            const std::string_view text(value.data());
            // Number and money win over date; a field with none of the three bits, such as a time,
            // goes as a label.
            const bool number = (c & (kClassNumber | kClassMoney)) != 0;
            const bool date = !number && (c & kClassDate) != 0;
            if ((number || date) && !text.empty()) {
                double v = 0;
                if (DbTextToNumber(block.session, ids[i], value.data(), &v) == 0) {
                    if (number)
                        writer->WriteNumber(v);
                    else
                        writer->WriteDate(filters::DayNumberToSerial(v));
                    continue;
                }
                // A text the engine cannot read as its value goes as text.
            }
            // An empty number gives no cell but still uses up its column. An empty date falls
            // through and becomes an empty label.
            if (number && text.empty()) {
                writer->Skip();
                continue;
            }
            if (writer->MaxText() != 0 && text.size() > writer->MaxText())
                ++cut;
            writer->WriteLabel(text);
        }
        writer->EndRecord();
        if (const SHORT status = source.FreeRecord(); status != 0)
            return fail(status);
        // Writes are buffered, so a failure may show some records after the one that caused it.
        if (writer->failed())
            return filters::CannotWrite(file);
    }
    writer->End();
    if (!writer->Flush() || !file.Commit())
        return filters::CannotWrite(file);
    if (cut > 0)
        filters::SetFilterMessage(Grouped(cut) + (cut == 1 ? " text was" : " texts were") +
                                  " longer than the 255 characters a cell holds and " +
                                  (cut == 1 ? "was" : "were") + " cut to 255.");
    // After 3 records n is 4; an empty set leaves it at 1.
    block.recordCounter = n;
    return 0;
}

} // namespace wksout
