/*
 * Reads dBASE tables from the header to the text of each record, leaving type codes and value
 * forms to the derived readers through TypeCode and ReadValue. The constructor does all the header
 * work: it checks the version byte, collects the field descriptors, settles the record length,
 * offsets and record count, and then calls Restart. GetHeaderText afterwards gives the field names
 * and type codes, and each ReadRecordText gives the next record that is not deleted. A refusal is
 * kept in the shared status, which stops any further reading of records.
 */
#include "filters/dbfin/dbf_reader.h"

#include "filters/common/byte_order.h"

#include <cstdio>

namespace dbfin {

namespace {

// The fixed layout adds up to 8 bytes, 32 slots of 16 and one byte after them: 8 + 512 + 1 = 521.
constexpr std::size_t kDbase2HeaderLength = 521;
constexpr std::size_t kDbase2Slots = 32;
constexpr WORD kDbase2LongestRecord = 8192;
constexpr std::size_t kDbase3HeaderStart = 32;
constexpr LONG kDbase3ShortestHeader = 33;
// Room for 256 descriptors and their terminator: 32 + 256 x 32 + 1 = 8,225.
constexpr LONG kDbase3LongestHeader = 8225;
constexpr BYTE kDescriptorEnd = 0x0D;

// What a version byte that is neither dBASE II nor dBASE III/IV stands for,
// in a header whose date of last change (bytes 1 to 3) is a date, as the
// headers of those kinds have.
std::string KindOfVersionByte(BYTE raw, const BYTE* header, std::size_t size) {
    // The date keeps other files from being named as a table by chance: a text starting with
    // "0123" has the first byte 0x30, but its third byte is 50, which is no month, so it falls to
    // the default case. Fewer than 4 bytes count as undated.
    const bool dated =
        size >= 4 && header[2] >= 1 && header[2] <= 12 && header[3] >= 1 && header[3] <= 31;
    switch (dated ? raw : 0) {
    case 0x04:
    case 0x8C:
        return "is a dBASE 7 table";
    case 0x30:
    case 0x31:
    case 0x32:
        return "is a Visual FoxPro table";
    case 0xF5:
    case 0xFB:
    case 0xE5:
        return "is a FoxPro table";
    default: {
        char text[80];
        std::snprintf(text, sizeof text, "is not a dBASE table (its first byte is 0x%02X)",
                      header[0]);
        return text;
    }
    }
}

// A name of `size` bytes, ended by its first NUL, without trailing blanks.
std::string DescriptorName(const BYTE* bytes, std::size_t size) {
    // The size bounds the scan, so a name that fills all its bytes needs no NUL. "AGE" with two
    // blanks and a NUL stops at 5 and is cut back to 3.
    std::size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    while (n > 0 && bytes[n - 1] == ' ')
        --n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

// A descriptor: its name, the type letter at 11, and its length and decimals
// at the offsets the version keeps them.
FieldDescriptor Descriptor(const BYTE* d, std::size_t lengthAt, std::size_t decimalsAt) {
    // The offset stays unset here; PlaceFields gives it once the record length is final.
    FieldDescriptor f;
    f.name = DescriptorName(d, 11);
    f.type = d[11];
    f.length = d[lengthAt];
    f.decimals = d[decimalsAt];
    return f;
}

} // namespace

// Runs before the derived part exists, so nothing reached from here may call TypeCode or
// ReadValue, which are still pure virtual.
cDbfReader::cDbfReader(const std::string& path, BYTE wanted) : cTableReader(path) {
    ReadHeader(wanted);
}

// The order of the steps matters: MendRecordLength needs the fields and the data start,
// PlaceFields cuts the fields to the mended length, and the count of held records is divided by
// it. A return before the end leaves mVersion at 0, which marks the header as not accepted.
void cDbfReader::ReadHeader(BYTE wanted) {
    if (status() != READER_OK)
        return;
    BYTE first = 0;
    if (!mFile.ReadByte(first)) {
        Refuse(READER_BAD_FORMAT, "is empty");
        return;
    }
    // The mask drops the bits 0x08, 0x40 and 0x80, so 0x83 and 0x8B both give 3, while 0x30 stays
    // 0x30 and is refused.
    const BYTE version = first & 0x37;
    if (version != 2 && version != 3) {
        // The first byte is already consumed, so only three more are fetched; if they are not
        // there, the size of 1 makes the header undated.
        BYTE start[4] = {first};
        const std::size_t got =
            mFile.Read(start + 1, 3) == filters::cBufferedReader::READ_ALL ? 4 : 1;
        Refuse(READER_BAD_FORMAT, KindOfVersionByte(first, start, got) +
                                      "; only dBASE II, III and IV tables are read");
        return;
    }
    // A file too short for the header its first byte announces is refused
    // as truncated, whatever format was asked for.
    const LONG shortest = version == 2 ? static_cast<LONG>(kDbase2HeaderLength)
                                       : static_cast<LONG>(kDbase3HeaderStart);
    if (mFileSize < shortest) {
        Refuse(READER_BAD_FORMAT,
               "is truncated: it has " + std::to_string(mFileSize) +
                   (mFileSize == 1 ? " byte" : " bytes") + ", and a dBASE " +
                   (version == 2 ? "II header alone takes 521" : "header takes at least 33"));
        return;
    }
    if (version != wanted) {
        Refuse(READER_BAD_FORMAT, version == 2 ? "is a dBASE II table, not a dBASE III or IV one"
                                               : "is a dBASE III or IV table, not a dBASE II one");
        return;
    }
    if (!(version == 2 ? ReadDbase2Header() : ReadDbase3Header()))
        return;
    if (mFields.empty()) {
        Refuse(READER_BAD_FORMAT, "has no fields");
        return;
    }
    MendRecordLength();
    PlaceFields();

    // A count beyond the records the file holds is cut to them.
    const LONG held = (mFileSize - mDataStart) / mRecordLength;
    // The division drops a partial last record: 903 bytes of data at 100 bytes a record hold 9.
    // The checks before this point ensure a record length of at least 1 and a data start within
    // the file.
    if (mRecordCount > held) {
        WarnTable("The header of \"" + FileName() + "\" counts " + std::to_string(mRecordCount) +
                  " records, but the file holds only " + std::to_string(held) +
                  "; those are read.");
        mRecordCount = held;
    }
    mRecord.resize(mRecordLength);
    // Must come before Restart, which does nothing while the version is 0.
    mVersion = version;
    Restart();
}

// Continues where the last read ended, so the parts of the header must be fetched in file order.
// The count has to fit a WORD, which the callers' header limits ensure.
bool cDbfReader::ReadHeaderBytes(BYTE* to, std::size_t count) {
    if (mFile.Read(to, static_cast<WORD>(count)) == filters::cBufferedReader::READ_ALL)
        return true;
    Refuse(READER_BAD_FORMAT, "cannot be read to the end of its header");
    return false;
}

bool cDbfReader::ReadDbase2Header() {
    // The version byte has already been read, so the rest goes in from index 1 and the indexes
    // stay the file's own offsets.
    BYTE header[kDbase2HeaderLength] = {};
    if (!ReadHeaderBytes(header + 1, kDbase2HeaderLength - 1))
        return false;
    mRecordCount = filters::GetWord(header + 1);
    mRecordLength = filters::GetWord(header + 6);
    if (mRecordLength < 1 || mRecordLength > kDbase2LongestRecord) {
        Refuse(READER_BAD_FORMAT,
               "is damaged: its header gives a record length of " + std::to_string(mRecordLength));
        return false;
    }
    for (std::size_t slot = 0; slot < kDbase2Slots; ++slot) {
        const BYTE* d = header + 8 + 16 * slot;
        if (d[0] == kDescriptorEnd)
            break;
        // Unlike the terminator, an unused slot does not end the list, so fields after a gap are
        // still found.
        if (d[11] == 0)
            continue; // an unused slot
        mFields.push_back(Descriptor(d, 12, 15));
    }
    mDataStart = static_cast<LONG>(kDbase2HeaderLength);
    return true;
}

// Reads the fixed 32 bytes first, as only they tell how long the header is, then grows the buffer
// and reads the rest behind them. The length is checked before the buffer is resized to it.
bool cDbfReader::ReadDbase3Header() {
    std::vector<BYTE> header(kDbase3HeaderStart);
    if (!ReadHeaderBytes(header.data() + 1, kDbase3HeaderStart - 1))
        return false;
    const LONG headerLength = filters::GetWord(header.data() + 8);
    mRecordLength = filters::GetWord(header.data() + 10);
    const DWORD count = filters::GetLong(header.data() + 4);
    // LONG is signed, so a count with its top bit set would turn negative. It is held at the
    // largest LONG, and ReadHeader then cuts it to the records present.
    mRecordCount = count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<LONG>(count);
    if (headerLength < kDbase3ShortestHeader || headerLength > kDbase3LongestHeader) {
        Refuse(READER_BAD_FORMAT, "is damaged: its header length " + std::to_string(headerLength) +
                                      " lies outside 33 to 8,225 bytes");
        return false;
    }
    if (headerLength > mFileSize) {
        Refuse(READER_BAD_FORMAT, "is truncated: its header of " + std::to_string(headerLength) +
                                      " bytes is longer than the file (" +
                                      std::to_string(mFileSize) + " bytes)");
        return false;
    }
    if (mRecordLength < 1) {
        Refuse(READER_BAD_FORMAT, "is damaged: its header gives a record length of 0");
        return false;
    }
    header.resize(static_cast<std::size_t>(headerLength));
    if (!ReadHeaderBytes(header.data() + kDbase3HeaderStart,
                         static_cast<std::size_t>(headerLength) - kDbase3HeaderStart))
        return false;
    // The descriptors end at the terminator or where the header ends; one
    // that would pass the header's end is not a descriptor.
    for (std::size_t at = kDbase3HeaderStart;
         at + 32 <= header.size() && header[at] != kDescriptorEnd; at += 32) {
        // In a header of 65 bytes the descriptor at 32 is taken, as it ends at 64, while one at 64
        // would need 96 bytes and is left out.
        mFields.push_back(Descriptor(header.data() + at, 16, 17));
    }
    // Trailing slots without a name are padding of the header.
    while (mFields.size() > 1 && header[kDbase3HeaderStart + 32 * (mFields.size() - 1)] == 0)
        mFields.pop_back();
    // The same converter later serves ReadText, so names and values go through one code page.
    mConverter = filters::cCodePageConverter(filters::CodePageOfLanguageDriver(header[29]));
    for (FieldDescriptor& f : mFields)
        f.name.resize(mConverter.Convert(f.name.data(), f.name.size()));
    mDataStart = headerLength;
    return true;
}

// Takes the fields' length only when the file's size speaks for it and against the header's. With
// 10 records, a header length of 20, fields taking 25 and 251 bytes of data, 25 leaves 1 byte over
// and is taken, while 20 leaves 51. Where both fit, as with one record of 10 or 11 bytes in 11
// bytes of data, the header's length stays.
void cDbfReader::MendRecordLength() {
    // The 1 is the deletion flag ahead of the fields.
    std::size_t fieldsLength = 1;
    for (const FieldDescriptor& f : mFields)
        fieldsLength += f.length;
    if (fieldsLength <= mRecordLength || fieldsLength > 0xFFFF || mRecordCount <= 0)
        return;
    // The data holds the counted records exactly, an end-of-file byte
    // allowed, at one of the two lengths.
    const long long data = mFileSize - mDataStart;
    const auto holds = [&](std::size_t length) {
        // Computed in long long, as a record length times a LONG count can pass 32 bits.
        const long long extra = data - static_cast<long long>(length) * mRecordCount;
        return extra == 0 || extra == 1;
    };
    if (!holds(fieldsLength) || holds(mRecordLength))
        return;
    WarnTable("The header of \"" + FileName() + "\" gives records of " +
              std::to_string(mRecordLength) + " bytes, but its fields take " +
              std::to_string(fieldsLength) + ", as the file's records do; those are read.");
    mRecordLength = static_cast<WORD>(fieldsLength);
}

void cDbfReader::PlaceFields() {
    // Each field at its offset after the deletion flag; a field that passes
    // the record's length is cut to it.
    std::size_t offset = 1;
    // With a record length of 10 and fields of 4 and 8 bytes, the second field lies at 5 and is
    // cut to 5 bytes; a third gets offset 10 and length 0. ReadRecordText relies on this to keep
    // each field inside mRecord.
    for (FieldDescriptor& f : mFields) {
        f.offset = static_cast<WORD>(offset < mRecordLength ? offset : mRecordLength);
        const std::size_t room = mRecordLength - f.offset;
        if (f.length > room)
            f.length = static_cast<WORD>(room);
        offset += f.length;
    }
    // Summed from the last field backwards. For a text of 10, a memo and a date of 8, the rooms
    // are 10, 10 and 0: the date counts 8 + 2 and the memo nothing.
    mRoomAfter.assign(mFields.size(), 0);
    for (std::size_t i = mFields.size(); i-- > 1;) {
        const FieldDescriptor& f = mFields[i];
        // A date of eight digits takes ten characters.
        const std::size_t longest = f.type == 'M' ? 0 : f.length + (f.type == 'D' ? 2 : 0);
        mRoomAfter[i - 1] = mRoomAfter[i] + longest;
    }
}

// Also the last step of the header reading. mRecordsRead counts deleted records too and bounds the
// reading, while mNextRecord numbers only the delivered ones.
void cDbfReader::Restart() {
    if (mVersion == 0)
        return;
    mFile.Seek(mDataStart);
    mRecordsRead = 0;
    mNextRecord = 1;
}

// Collects every unreadable field before refusing, so that one message names them all. Codes past
// `typeRoom` are dropped, but all the names still go into the text.
WORD cDbfReader::GetHeaderText(cRecordText& text, BYTE* types, std::size_t typeRoom) {
    text.Clear(mFields.size());
    std::string unreadable;
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        const FieldDescriptor& f = mFields[i];
        text.BeginValue();
        text.Append(f.name);
        const BYTE code = TypeCode(f);
        if (code == 0)
            unreadable += (unreadable.empty() ? "" : ", ") + f.name + " (type " +
                          (f.type >= 0x20 && f.type < 0x7F ? std::string(1, char(f.type))
                                                           : std::to_string(f.type)) +
                          ")";
        if (i < typeRoom)
            types[i] = code;
    }
    if (!unreadable.empty())
        Refuse(READER_UNSUPPORTED, "has fields of types that cannot be imported: " + unreadable);
    return status();
}

// False means the end of the records as well as a refusal; status() tells a refusal apart.
bool cDbfReader::ReadRecordText(cRecordText& text, const ReadContext& context) {
    while (status() == READER_OK && mRecordsRead < mRecordCount) {
        if (mFile.Read(mRecord.data(), mRecordLength) != filters::cBufferedReader::READ_ALL)
            return false;
        ++mRecordsRead;
        if (mRecord[0] == '*')
            continue; // deleted
        text.Clear(mFields.size());
        for (std::size_t i = 0; i < mFields.size(); ++i) {
            // Once the text is marked as cut, later values of the record bring no further warning.
            const bool wasCut = text.cut();
            // Must come before the value is read, or a long memo could take the room of the fields
            // behind it.
            text.Reserve(mRoomAfter[i]);
            text.BeginValue();
            ReadValue(i, mRecord.data() + mFields[i].offset, text, context);
            if (text.cut() && !wasCut)
                Warn(Where(i) + ": the value was cut to keep the record's text within 65,499 "
                                "bytes.");
        }
        // Raised after the values, so that it is still this record's number while their warnings
        // are written.
        ++mNextRecord;
        return status() == READER_OK;
    }
    return false;
}

void cDbfReader::ReadText(const BYTE* bytes, std::size_t length, cRecordText& text) const {
    // Only the bytes added here are converted; what the value held before stays as it is. The
    // length is taken afresh after Append, since a full text can cut what is added.
    const std::size_t start = text.valueLength();
    text.Append(reinterpret_cast<const char*>(bytes), length);
    if (mConverter.converts()) {
        char* value = text.value() + start;
        text.SetValueLength(start + mConverter.Convert(value, text.valueLength() - start));
    }
    text.TrimValueEnd();
}

// Keeps the digits as they are stored: "  12.50" gives "12.50", while "****" and "." give an empty
// value.
void cDbfReader::ReadNumber(const BYTE* bytes, std::size_t length, cRecordText& text) {
    text.Append(reinterpret_cast<const char*>(bytes), length);
    text.TrimValue();
    const std::size_t n = text.valueLength();
    const char* v = text.value();
    bool stars = n > 0;
    for (std::size_t i = 0; i < n && stars; ++i)
        stars = v[i] == '*';
    if (stars || (n == 1 && v[0] == '.'))
        text.SetValueLength(0);
}

void cDbfReader::ReadLogical(const BYTE* bytes, std::size_t length, cRecordText& text) {
    // A field that PlaceFields cut to nothing has no byte to look at.
    if (length == 0)
        return;
    const char c = static_cast<char>(bytes[0]);
    if (c != '?' && c != ' ' && c != '\0')
        text.Append(&c, 1);
}

BYTE cDbfReader::NumberCode(const FieldDescriptor& field) {
    // Three bits hold the places; a field of more keeps 7 in its code, and
    // its text keeps every digit.
    const WORD places = field.decimals > 7 ? 7 : field.decimals;
    // The places sit in the top three bits: 2 decimals add 2 + 64, and 9 decimals add 2 + 224.
    // Without the limit, 8 places would add 256 and be lost in the BYTE.
    return static_cast<BYTE>(TYPE_CODE_NUMBER + 2 + 32 * places);
}

// The 0 for an unknown type is what makes GetHeaderText refuse the table.
BYTE cDbf2Reader::TypeCode(const FieldDescriptor& field) const {
    switch (field.type) {
    case 'C':
    case 'D':
    case 'M':
        return TYPE_CODE_DBASE2_TEXT;
    case 'L':
        return TYPE_CODE_LOGICAL;
    case 'N':
        return NumberCode(field);
    default:
        return 0;
    }
}

void cDbf2Reader::ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                            const ReadContext&) {
    const FieldDescriptor& f = fields()[index];
    switch (f.type) {
    case 'N':
        ReadNumber(bytes, f.length, text);
        break;
    case 'L':
        ReadLogical(bytes, f.length, text);
        break;
    // Takes the C, D and M fields, which TypeCode announces as text; the two switches must be
    // changed together.
    default:
        ReadText(bytes, f.length, text);
        break;
    }
}

} // namespace dbfin
