/*
 * Turns a list of export fields and their values into a dBASE table: a header, records of fixed
 * length and a closing byte. Layout must run first, because it sets each field's name, type,
 * width, decimals and offset as well as mRecordLength, which the header and the records both
 * depend on. After it come WriteHeader, WriteRecord once per record, and Finish, all writing to
 * the same target file. The dBASE II format takes its own branch for limits, types and header,
 * while the other formats share one layout.
 */
#include "filters/dbfout/dbf_writer.h"

#include "filters/common/byte_order.h"
#include "filters/common/code_page_table.h"
#include "filters/dbfout/field_names.h"
#include "platform/iexdb/filter_blocks.h"

#include <cstdio>
#include <ctime>

namespace dbfout {

namespace {

// 8 leading bytes, 32 slots of 16 bytes and one end byte: 8 + 512 + 1 = 521.
constexpr std::size_t kDbase2Header = 521;
constexpr std::size_t kDbase2Slots = 32;
constexpr std::size_t kLongestText = 254;
constexpr char kDescriptorEnd = 0x0D;
constexpr char kDataEnd = 0x1A;

std::string AsBytes(const BYTE* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

WORD Clamp(std::size_t value, std::size_t low, std::size_t high) {
    return static_cast<WORD>(value < low ? low : value > high ? high : value);
}

} // namespace

// Day 1 is 1 January of the year 1 and day 3652059 is 31 December 9999. Outside that range the
// outputs stay untouched. Day 1 gives z = 306, era 0, dayOfYear 306 and m = 10, hence month 1, day
// 1 and year 0 + 1.
bool CalendarDate(long day, int& year, int& month, int& dayOfMonth) {
    if (day < 1 || day > 3652059)
        return false;
    // Days since 1 March of the year 0, in eras of 400 years.
    const long z = day + 305;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    // The corrections take out the leap days so that dividing by 365 gives 0 to 399. The era's
    // last day, 146096, becomes 146096 - 100 + 4 - 1 = 145999 and still yields 399.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, which puts the leap day at the end of the year; five months
    // from March span 153 days. January and February come out as 10 and 11 and belong to the next
    // calendar year.
    const long m = (5 * dayOfYear + 2) / 153;
    dayOfMonth = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
    month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

bool cDbfWriter::Dbase2() const {
    return mFormat == IE_FORMAT_DBASE2;
}

std::size_t cDbfWriter::FieldLimit() const {
    return Dbase2() ? 32 : mFormat == IE_FORMAT_DBASE3 ? 128 : 256;
}

// The dBASE II header holds its record count in 16 bits.
LONG cDbfWriter::RecordLimit() const {
    return Dbase2() ? 65535 : 0x7FFFFFFF;
}

std::size_t cDbfWriter::Layout(std::vector<ExportField>& fields) {
    std::vector<std::string> labels;
    for (const ExportField& f : fields)
        labels.push_back(f.label);
    const std::vector<std::string> names =
        MakeFieldNames(labels, Dbase2() ? NameStyle::Dbase2 : NameStyle::Capitals, 10);
    const std::size_t longestNumber = Dbase2() ? 15 : 19;
    std::size_t offset = 1; // after the deletion flag
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ExportField& f = fields[i];
        f.name = names[i];
        f.decimals = 0;
        switch (f.kind) {
        case FieldKind::YesNo:
            f.type = 'L';
            f.width = 1;
            break;
        case FieldKind::Date:
            // The dBASE II layout gets no date field, so there a date becomes a text column and
            // WriteRecord takes its text, not its day number.
            if (!Dbase2()) {
                f.type = 'D';
                f.width = 8;
                break;
            }
            [[fallthrough]];
        case FieldKind::Text:
            f.type = 'C';
            f.width = Clamp(f.longest > f.blockWidth ? f.longest : f.blockWidth, 1, kLongestText);
            break;
        case FieldKind::Number:
        case FieldKind::Money: {
            f.type = 'N';
            f.width = Clamp(f.blockWidth, 2, longestNumber);
            // A negative formatDecimals means that the format sets no count, and the places the
            // values need are used instead.
            int places = f.kind == FieldKind::Money ? 2
                         : f.formatDecimals >= 0    ? f.formatDecimals
                                                    : f.placesNeeded;
            // Keeps room for the point and one digit before it: width 5 allows 3 places, width 2
            // none.
            if (places > f.width - 2)
                places = f.width - 2;
            if (places > 15)
                places = 15;
            f.decimals = static_cast<WORD>(places);
            break;
        }
        }
        f.offset = offset;
        offset += f.width;
    }
    mRecordLength = offset;
    return offset;
}

bool cDbfWriter::WriteHeader(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                             LONG records) {
    if (Dbase2()) {
        BYTE header[kDbase2Header] = {};
        header[0] = 2;
        filters::PutWord(header + 1, static_cast<WORD>(records > 65535 ? 65535 : records));
        filters::PutWord(header + 6, static_cast<WORD>(mRecordLength));
        for (std::size_t slot = 0; slot < kDbase2Slots; ++slot) {
            BYTE* d = header + 8 + 16 * slot;
            // Every unused slot starts with the end mark; when all 32 are used, the byte at 520
            // ends the list.
            if (slot >= fields.size()) {
                d[0] = kDescriptorEnd;
                continue;
            }
            const ExportField& f = fields[slot];
            // At most 10 characters are copied without a terminator; the zeroed header supplies
            // it.
            f.name.copy(reinterpret_cast<char*>(d), 10);
            d[11] = f.type;
            d[12] = static_cast<BYTE>(f.width);
            if (f.type == 'N')
                d[15] = static_cast<BYTE>(f.decimals);
        }
        header[520] = kDescriptorEnd;
        return file.Write(AsBytes(header, sizeof header));
    }
    // 32 fixed bytes, 32 per field and the end mark: three fields make 129, with the mark at 128.
    const std::size_t headerLength = 33 + 32 * fields.size();
    std::string header(headerLength, '\0');
    auto* h = reinterpret_cast<BYTE*>(header.data());
    h[0] = 3;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 2024 is stored as 124.
    h[1] = static_cast<BYTE>(local.tm_year);
    h[2] = static_cast<BYTE>(local.tm_mon + 1);
    h[3] = static_cast<BYTE>(local.tm_mday);
    filters::PutLong(h + 4, static_cast<DWORD>(records));
    filters::PutWord(h + 8, static_cast<WORD>(headerLength));
    filters::PutWord(h + 10, static_cast<WORD>(mRecordLength));
    // The text is the system's code page 1252; the language driver says so,
    // for the other programs that read the table.
    h[29] = filters::LanguageDriverOfCodePage(1252);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        BYTE* d = h + 32 + 32 * i;
        const ExportField& f = fields[i];
        f.name.copy(reinterpret_cast<char*>(d), 10);
        d[11] = f.type;
        d[16] = static_cast<BYTE>(f.width);
        if (f.type == 'N')
            d[17] = static_cast<BYTE>(f.decimals);
    }
    h[headerLength - 1] = kDescriptorEnd;
    return file.Write(header);
}

bool cDbfWriter::WriteRecord(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                             const std::vector<FieldText>& values, LONG record) {
    // Starting from blanks sets the deletion flag to "not deleted", pads short texts and leaves
    // empty values blank.
    mRecord.assign(mRecordLength, ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ExportField& f = fields[i];
        const FieldText& v = values[i];
        if (v.empty)
            continue; // blanks
        std::string text;
        bool right = false;
        switch (f.type) {
        case 'L': {
            const char c = v.text.empty() ? ' ' : v.text[0];
            text.assign(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            break;
        }
        case 'D': {
            int year = 0, month = 0, day = 0;
            // A day number out of range leaves the text empty, so the field stays blank.
            if (CalendarDate(static_cast<long>(v.number), year, month, day)) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, month, day);
                text = digits;
            }
            break;
        }
        case 'N':
            text = FixedText(v.number, f.decimals);
            right = true;
            // A longer text would run into the neighbouring field. With width 5 and 2 decimals,
            // 1234.50 needs 7 places and becomes five asterisks.
            if (text.size() > f.width) {
                Warn("Record " + std::to_string(record) + ", field " + f.name + ": " + text +
                     " does not fit the field's " + std::to_string(f.width) +
                     " places; it was written as asterisks.");
                text.assign(f.width, '*');
            } else if (v.number != 0 && text.find_first_not_of("-0.") == std::string::npos) {
                Warn("Record " + std::to_string(record) + ", field " + f.name + ": " + v.text +
                     " is smaller than the field's " + std::to_string(f.decimals) +
                     " places show; it was written as 0.");
            }
            break;
        default:
            text = Fit(v.text, f.width, f, record);
            break;
        }
        // Numbers are right-aligned: at offset 10 with width 8, "12.50" starts at 13. As many
        // bytes are replaced as are put in, so the record keeps its length.
        const std::size_t at = f.offset + (right ? f.width - text.size() : 0);
        mRecord.replace(at, text.size(), text);
    }
    return file.Write(mRecord);
}

// Belongs after the last record, as it only appends the end-of-data byte.
bool cDbfWriter::Finish(filters::cTargetFile& file) {
    return file.Write(std::string(1, kDataEnd));
}

} // namespace dbfout
