/*
 * Reads Paradox 2 and 3 tables by following their chain of blocks and turning the fields' stored
 * bytes into text. The constructor checks the whole header, so that the reading of records can
 * rely on its sizes and offsets. ReadRecordText takes the records block by block, with GoToBlock
 * moving on when one is used up; ReadValue decodes each field and has FormatValue turn dates,
 * currency and numbers into text through the database engine. Damage that prevents reading becomes
 * a refusal in the shared status and ends the reading, while a value without a text is left empty
 * with a warning.
 */
#include "filters/dbfin/paradox_reader.h"

#include "filters/common/byte_order.h"

#include <cmath>
#include <cstring>

namespace dbfin {

namespace {

constexpr std::size_t kFixedHeader = 88;
constexpr std::size_t kTableNameSize = 79;
constexpr std::size_t kLongestFieldName = 26; // with its NUL
constexpr WORD kMostFields = 257;
constexpr WORD kLongestRecord = 4000;
// Holds the next block's number at 0 and the offset of the block's last record at 4.
constexpr LONG kBlockHeader = 6;

constexpr BYTE kDate = 2;
constexpr BYTE kShort = 3;
constexpr BYTE kCurrency = 5;
constexpr BYTE kNumber = 6;
// Types from here on are refused, as is type 0; lower ones without a case of their own are read as
// text.
constexpr BYTE kFirstRefusedType = 11;

// Day numbers of 1 January 1600 and 31 December 4083: dates outside are no
// dates a table holds.
constexpr long kFirstDay = 584023;
constexpr long kLastDay = 1491285;

} // namespace

cParadoxReader::cParadoxReader(const std::string& path) : cTableReader(path) {
    if (status() == READER_OK)
        ParseHeader();
}

void cParadoxReader::ParseHeader() {
    BYTE header[kFixedHeader] = {};
    if (mFileSize < static_cast<LONG>(kFixedHeader) ||
        mFile.Read(header, kFixedHeader) != filters::cBufferedReader::READ_ALL) {
        Refuse(READER_BAD_FORMAT, "is not a Paradox table: it is shorter than a Paradox header");
        return;
    }
    // What every version's header holds alike tells a Paradox table from
    // another file; then the file version comes first, as later versions lay
    // out their header differently and their encryption word means
    // something else.
    const WORD headerSize = filters::GetWord(header + 2);
    // The block size byte may go up to 32 here, though only 1 to 4 are accepted further down. A
    // later version's table with 16 thus passes and is refused for its version, not as some other
    // kind of file.
    if (filters::GetWord(header + 0) == 0 || headerSize < kFixedHeader || headerSize > mFileSize ||
        header[4] > 8 || header[5] < 1 || header[5] > 32 || filters::GetWord(header + 33) == 0) {
        Refuse(READER_BAD_FORMAT, "is not a Paradox table");
        return;
    }
    mFileVersion = header[0x39];
    if (mFileVersion >= 5) {
        Refuse(READER_BAD_FORMAT, "is a Paradox table of version 4 or later (file version " +
                                      std::to_string(mFileVersion) +
                                      "); only Paradox 2 and 3 tables are read");
        return;
    }
    if (mFileVersion == 0) {
        Refuse(READER_BAD_FORMAT, "is not a Paradox 2 or 3 table (file version 0)");
        return;
    }
    mRecordSize = filters::GetWord(header + 0);
    mHeaderSize = filters::GetWord(header + 2);
    const BYTE blockUnits = header[5];
    const DWORD count = filters::GetLong(header + 6);
    mFirstBlock = filters::GetWord(header + 14);
    const WORD fieldCount = filters::GetWord(header + 33);
    const DWORD encryption = filters::GetLong(header + 37);

    // Returns nothing, so `return damaged(...)` refuses the table and leaves ParseHeader in one
    // statement.
    auto damaged = [&](const std::string& why) {
        Refuse(READER_BAD_FORMAT, "is not a readable Paradox table: " + why);
    };
    if (fieldCount < 1 || fieldCount > kMostFields)
        return damaged("its field count " + std::to_string(fieldCount) + " lies outside 1 to 257");
    if (mRecordSize < 1 || mRecordSize > kLongestRecord)
        return damaged("its record size " + std::to_string(mRecordSize) +
                       " lies outside 1 to 4,000 bytes");
    if (blockUnits < 1 || blockUnits > 4)
        return damaged("its block size byte " + std::to_string(blockUnits) +
                       " lies outside 1 to 4");
    mBlockSize = 1024L * blockUnits;
    // A record lies whole within one block: a block of 1,024 bytes leaves 1,018 after its header,
    // so records of 1,500 bytes need a size byte of at least 2.
    if (mRecordSize > mBlockSize - kBlockHeader)
        return damaged("its records of " + std::to_string(mRecordSize) +
                       " bytes do not fit its blocks of " + std::to_string(mBlockSize));
    // For 3 fields this is 88 + 6 + 16 + 79 = 189. The check below adds one byte a field, the NUL
    // of the shortest name, so the header must have at least 192 bytes.
    const std::size_t fixedPart =
        kFixedHeader + 2u * fieldCount + 4u * (fieldCount + 1u) + kTableNameSize;
    if (mHeaderSize < fixedPart + fieldCount || mHeaderSize > mFileSize)
        return damaged("its header size " + std::to_string(mHeaderSize) + " does not hold its " +
                       std::to_string(fieldCount) + " fields within the file");
    // Dividing the space, instead of multiplying the count, avoids an overflow with a huge count.
    // The bound ignores the block headers, so it is only an upper limit, but it ensures that the
    // count fits a LONG.
    if (count > static_cast<DWORD>((mFileSize - mHeaderSize) / mRecordSize))
        return damaged("its " + std::to_string(count) + " records of " +
                       std::to_string(mRecordSize) + " bytes do not fit the file");
    mRecordCount = static_cast<LONG>(count);
    // A partial last block is not counted, and GoToBlock refuses a chain that leads to it.
    mBlocksInFile = (mFileSize - mHeaderSize) / mBlockSize;

    // Offsets into `rest` are header offsets less 88. It starts with the type and size bytes, two
    // for each field.
    std::vector<BYTE> rest(mHeaderSize - kFixedHeader);
    if (mFile.Read(rest.data(), static_cast<WORD>(rest.size())) !=
        filters::cBufferedReader::READ_ALL)
        return damaged("its header cannot be read");

    // Types and sizes; every field lies inside the record.
    std::size_t offset = 0;
    for (WORD i = 0; i < fieldCount; ++i) {
        FieldDescriptor f;
        f.type = rest[2u * i];
        f.length = rest[2u * i + 1];
        f.decimals = 30;
        f.offset = static_cast<WORD>(offset);
        if (f.type >= kFirstRefusedType || f.type == 0)
            return damaged("field " + std::to_string(i + 1) + " is of type " +
                           std::to_string(f.type));
        // ReadValue reads 2, 4 or 8 bytes by type alone, so those sizes must be exact. A 0 here
        // means that the type accepts any size except 0.
        const WORD needed = f.type == kDate                            ? 4
                            : f.type == kShort                         ? 2
                            : f.type == kCurrency || f.type == kNumber ? 8
                                                                       : 0;
        if (f.length == 0 || (needed != 0 && f.length != needed))
            return damaged("field " + std::to_string(i + 1) + " of type " + std::to_string(f.type) +
                           " has a size of " + std::to_string(f.length));
        offset += f.length;
        if (offset > mRecordSize)
            return damaged("its fields pass its record size of " + std::to_string(mRecordSize));
        mFields.push_back(std::move(f));
    }

    // The table name must end in ".DB"; then the field names, each within
    // the header.
    const std::size_t nameAt = fixedPart - kFixedHeader - kTableNameSize;
    const char* tableName = reinterpret_cast<const char*>(rest.data() + nameAt);
    // A name that fills all 79 bytes has no NUL, so the search for its end must be bounded.
    const std::size_t nameLength = strnlen(tableName, kTableNameSize);
    const std::string_view stored(tableName, nameLength);
    const std::size_t dot = stored.find_last_of('.');
    if (dot == std::string_view::npos || !EqualsNoCase(stored.substr(dot), ".DB"))
        return damaged("its stored table name does not end in \".DB\"");
    std::size_t at = fixedPart - kFixedHeader;
    for (FieldDescriptor& f : mFields) {
        std::size_t n = 0;
        while (at + n < rest.size() && n < kLongestFieldName && rest[at + n] != 0)
            ++n;
        // Also keeps the look at rest[at + n] below within the buffer.
        if (at + n >= rest.size())
            return damaged("its field names pass the end of its header");
        f.name.assign(reinterpret_cast<const char*>(rest.data() + at), n);
        // "ID", NUL, "NAME", NUL gives names at 0 and 3 and leaves the next at 8. A name that
        // fills 26 bytes without a NUL is followed directly by the next one.
        at += n + (rest[at + n] == 0 ? 1 : 0);
    }

    // Tested after the layout, so that a damaged header is reported as damaged and not as password
    // protected.
    if (encryption != 0) {
        Refuse(READER_UNSUPPORTED, "is password protected; it cannot be read");
        return;
    }
    mRecord.resize(mRecordSize);
    // One entry more than there are blocks, as block numbers start at 1 and serve as the index.
    mVisited.assign(static_cast<std::size_t>(mBlocksInFile) + 1, false);
    Restart();
}

// Only resets the state; with mIndex and mInBlock both 0, the next ReadRecordText goes to the
// first block. The visited marks must be cleared, or a second pass would take that block for a
// loop. A refusal stays in force.
void cParadoxReader::Restart() {
    mStarted = false;
    mEnded = false;
    mInBlock = 0;
    mIndex = 0;
    mDelivered = 0;
    mNextRecord = 1;
    mNextBlock = mFirstBlock;
    std::fill(mVisited.begin(), mVisited.end(), false);
}

// Makes `block` the current one. False means either a refusal, seen in status(), or a loop, which
// sets mEnded and leaves the records delivered so far valid.
bool cParadoxReader::GoToBlock(WORD block) {
    if (block < 1 || block > mBlocksInFile) {
        Refuse(READER_BAD_FORMAT,
               "is damaged: its block " + std::to_string(block) + " lies outside the file");
        return false;
    }
    if (mVisited[block]) {
        Warn("The blocks of \"" + FileName() + "\" form a loop at block " + std::to_string(block) +
             "; the reading ends there, after " + std::to_string(mDelivered) + " records.");
        mEnded = true;
        return false;
    }
    // No block is entered twice, so even a chain of empty blocks comes to an end.
    mVisited[block] = true;
    // With a header of 2,048 bytes and blocks of 1,024, block 3 starts at 2,048 + 2 x 1,024 =
    // 4,096.
    const LONG at = mHeaderSize + (static_cast<LONG>(block) - 1) * mBlockSize;
    BYTE header[kBlockHeader] = {};
    if (!mFile.Seek(at) || mFile.Read(header, kBlockHeader) != filters::cBufferedReader::READ_ALL) {
        Refuse(READER_BAD_FORMAT, "cannot be read at its block " + std::to_string(block));
        return false;
    }
    mNextBlock = filters::GetWord(header);
    // This is where the last record starts, counted from the end of the block header. It is
    // signed, as a negative value marks a block without records.
    const auto lastOffset = static_cast<SHORT>(filters::GetWord(header + 4));
    if (lastOffset < 0) {
        mInBlock = 0; // an empty block
    } else {
        // With records of 20 bytes, an offset of 40 means 3 records and 0 means 1. In a block of
        // 1,024 bytes, 1,000 is refused, as 1,000 + 20 passes 1,018.
        if (lastOffset + mRecordSize > mBlockSize - kBlockHeader) {
            Refuse(READER_BAD_FORMAT, "is damaged: its block " + std::to_string(block) +
                                          " claims records past its end");
            return false;
        }
        mInBlock = lastOffset / mRecordSize + 1;
    }
    mIndex = 0;
    mBlockStart = at + kBlockHeader;
    return true;
}

bool cParadoxReader::ReadRecordText(cRecordText& text, const ReadContext& context) {
    if (status() != READER_OK || mEnded)
        return false;
    // A loop and not a single test, as the next block may be empty too.
    while (mIndex >= mInBlock) {
        const WORD next = mStarted ? mNextBlock : mFirstBlock;
        mStarted = true;
        // The count is tested before the next block is entered, so once all counted records are
        // delivered, a wrong block number no longer matters.
        if (next == 0 || mDelivered >= mRecordCount) {
            if (mDelivered < mRecordCount)
                Warn("The blocks of \"" + FileName() + "\" hold " + std::to_string(mDelivered) +
                     " records, fewer than the " + std::to_string(mRecordCount) +
                     " its header counts.");
            mEnded = true;
            return false;
        }
        if (!GoToBlock(next))
            return false;
    }
    // A block can hold more records than the header counts; the surplus is not delivered.
    if (mDelivered >= mRecordCount) {
        mEnded = true;
        return false;
    }
    if (!mFile.Seek(mBlockStart + mIndex * mRecordSize) ||
        mFile.Read(mRecord.data(), mRecordSize) != filters::cBufferedReader::READ_ALL) {
        Refuse(READER_BAD_FORMAT, "cannot be read at record " + std::to_string(mNextRecord));
        return false;
    }
    ++mIndex;
    ++mDelivered;

    DBINTLSETTINGS settings{};
    // FormatValue needs the separator to find the decimals in the engine's text.
    settings.decimalSeparator = '.';
    DbGetIntlSettings(context.session, &settings);
    text.Clear(mFields.size());
    // ReadValue drops the result of FormatValue, so a failing engine call is noticed here, through
    // the status.
    for (std::size_t i = 0; i < mFields.size() && status() == READER_OK; ++i) {
        text.BeginValue();
        ReadValue(i, mRecord.data() + mFields[i].offset, text, context, settings);
    }
    ++mNextRecord;
    return status() == READER_OK;
}

void cParadoxReader::ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                               const ReadContext& context, const DBINTLSETTINGS& settings) {
    const FieldDescriptor& f = mFields[index];
    // Dates, shorts and numbers are stored with the sign bit turned over, so a real 0 starts with
    // 0x80 and all zero bytes can stand for a blank.
    bool zero = true;
    for (std::size_t i = 0; i < f.length; ++i)
        zero = zero && bytes[i] == 0;
    switch (f.type) {
    case kDate: {
        // All zero is a blank date; day 0 (0x80000000) is no date either.
        if (zero || (bytes[0] == 0x80 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0))
            return;
        // The bytes 80 0B 24 08 give 0x000B2408 = 730120, which is 1 January 2000, as day 1 is 1
        // January of the year 1.
        const long day = static_cast<long>(((bytes[0] ^ 0x80u) << 24) | (bytes[1] << 16) |
                                           (bytes[2] << 8) | bytes[3]);
        if (day < kFirstDay || day > kLastDay) {
            Warn(Where(index) + ": the day number " + std::to_string(day) +
                 " is no date; it is read empty.");
            return;
        }
        FormatValue(index, static_cast<double>(day), DBTYPE_DATE, 0, text, context, settings);
        return;
    }
    case kShort: {
        if (zero)
            return; // a blank short
        // The bytes 80 05 give 5, and 7F FF give 0xFFFF, which is -1.
        const auto value = static_cast<SHORT>(((bytes[0] ^ 0x80) << 8) | bytes[1]);
        text.Append(std::to_string(value));
        return;
    }
    case kCurrency:
    case kNumber: {
        if (zero)
            return;
        BYTE raw[8];
        std::memcpy(raw, bytes, 8);
        // A set top bit marks a positive number, of which only that bit was changed; a negative
        // one has all its bits inverted. So 1.0 is stored as BF F0 and six zero bytes, and -1.0 as
        // 40 0F and six bytes FF.
        if (raw[0] & 0x80) {
            raw[0] &= 0x7F;
        } else {
            for (BYTE& b : raw)
                b = static_cast<BYTE>(~b);
        }
        // Put together from the high byte down, so the result does not depend on the machine's
        // byte order.
        std::uint64_t bits = 0;
        for (BYTE b : raw)
            bits = (bits << 8) | b;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Eight stored bytes can also decode to an infinity or a NaN, which are kept from the
        // engine.
        if (!std::isfinite(value)) {
            Warn(Where(index) + ": the stored number is not finite; it is read empty.");
            return;
        }
        if (f.type == kCurrency)
            FormatValue(index, value, DBTYPE_MONEY, 2, text, context, settings);
        else
            FormatValue(index, value, DBTYPE_NUMBER, 0, text, context, settings);
        return;
    }
    default: {
        // Alphanumeric and the rest: the bytes up to a NUL, within the size.
        std::size_t n = 0;
        while (n < f.length && bytes[n] != 0)
            ++n;
        text.Append(reinterpret_cast<const char*>(bytes), n);
        return;
    }
    }
}

// Separates one bad value from a failing engine: the first leaves the value empty and the reading
// goes on, while any other error refuses the table. True therefore does not mean that text was
// added.
bool cParadoxReader::FormatValue(std::size_t index, double value, WORD kind, WORD decimals,
                                 cRecordText& text, const ReadContext& context,
                                 const DBINTLSETTINGS& settings) {
    char buffer[DB_NUMBERTEXTSIZE] = {};
    const DBSTATUS status = DbFormatNumber(context.session, context.FieldWord(index), value,
                                           decimals, kind, 0, 0, 0, 0, 0, -1, buffer);
    if (status == DBERR_BADVALUE) {
        Warn(Where(index) + ": the engine has no text for the stored value; it is read empty.");
        return true;
    }
    if (status != DB_OK) {
        Refuse(status, "cannot be read: the database engine cannot write its numbers and dates "
                       "(status " +
                           std::to_string(status) + ")");
        return false;
    }
    // Bounds the strlen below whatever the engine has written.
    buffer[sizeof buffer - 1] = '\0';
    std::size_t n = std::strlen(buffer);
    // A fixed count of places ends in zeros the value does not need.
    const char point = settings.decimalSeparator != 0 ? settings.decimalSeparator : '.';
    // "12.50" becomes "12.5" and "12.00" becomes "12", while "100" has no point and keeps its
    // zeros. Without the other two tests, "1.5e+10" would become "1.5e+1" and a date "01.01.2000"
    // would become "01.01.2".
    if (kind != DBTYPE_DATE && std::memchr(buffer, point, n) != nullptr &&
        std::memchr(buffer, 'e', n) == nullptr) {
        while (n > 0 && buffer[n - 1] == '0')
            --n;
        if (n > 0 && buffer[n - 1] == point)
            --n;
    }
    text.Append(buffer, n);
    return true;
}

// Has no types to refuse, as ParseHeader has done so; the status it returns still carries any
// earlier refusal.
WORD cParadoxReader::GetHeaderText(cRecordText& text, BYTE* types, std::size_t typeRoom) {
    text.Clear(mFields.size());
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        text.BeginValue();
        text.Append(mFields[i].name);
        BYTE code = TYPE_CODE_PARADOX_TEXT;
        switch (mFields[i].type) {
        case kDate:
            code = TYPE_CODE_DATE;
            break;
        case kShort:
        case kNumber:
            code = TYPE_CODE_NUMBER;
            break;
        case kCurrency:
            code = TYPE_CODE_CURRENCY;
            break;
        default:
            break;
        }
        if (i < typeRoom)
            types[i] = code;
    }
    return status();
}

} // namespace dbfin
