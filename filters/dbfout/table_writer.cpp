/*
 * Holds what the table writers share: choosing a writer by format, sorting fields into kinds,
 * turning numbers into text, and collecting warnings. Warnings pile up in the writer while records
 * are written, and the export run takes them out at the end.
 */
#include "filters/dbfout/table_writer.h"

#include "filters/dbfout/dbf_writer.h"
#include "filters/dbfout/paradox_writer.h"
#include "platform/iexdb/filter_blocks.h"

#include <charconv>

namespace dbfout {

FieldKind KindOfClass(WORD classWord) {
    // Money is tested before number, so a class word of 3 is money. The date and yes/no tests
    // compare the whole word: 4 is a date, but 68 is text.
    if (classWord & 2)
        return FieldKind::Money;
    if (classWord & 1)
        return FieldKind::Number;
    if (classWord == 4)
        return FieldKind::Date;
    if (classWord == 64)
        return FieldKind::YesNo;
    return FieldKind::Text;
}

std::vector<std::string> cTableWriter::TakeWarnings() {
    std::vector<std::string> taken;
    // The swap empties the writer's own list, so a second call does not return the same warnings.
    taken.swap(mWarnings);
    return taken;
}

std::string cTableWriter::Fit(const std::string& text, std::size_t width, const ExportField& field,
                              LONG record) {
    if (text.size() <= width)
        return text;
    Warn("Record " + std::to_string(record) + ", field " + field.name + ": the value of " +
         std::to_string(text.size()) + " characters was cut to the field's " +
         std::to_string(width) + ".");
    return text.substr(0, width);
}

std::unique_ptr<cTableWriter> MakeTableWriter(WORD formatId, const std::string& targetPath) {
    switch (formatId) {
    case IE_FORMAT_DBASE2:
    case IE_FORMAT_DBASE3:
    case IE_FORMAT_DBASE4:
        return std::make_unique<cDbfWriter>(formatId);
    case IE_FORMAT_PARADOX2:
    case IE_FORMAT_PARADOX3:
        return std::make_unique<cParadoxWriter>(formatId, targetPath);
    default:
        return nullptr;
    }
}

std::string FixedText(double value, int places) {
    if (value == 0)
        value = 0; // no "-0"
    // The largest double has 309 digits before its point, so 400 characters leave room for
    // decimals. If the text still does not fit, the answer is an empty string.
    char buffer[400];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

int PlacesOf(double value) {
    char buffer[400];
    // Without a given precision, to_chars writes the shortest digits that read back as the same
    // value: 12.5 needs 1 place, 0.1 also 1, and 100 none.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return 0;
    const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

} // namespace dbfout
