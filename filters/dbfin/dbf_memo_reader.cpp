/*
 * Reads the fields of dBASE tables, whose memo texts lie in a separate .dbt file beside the table.
 * Once the base class has opened the table, the constructor looks for the memo file, takes its
 * block size and refuses the table if the memo file is of the kind the caller excludes. ReadValue
 * then turns a field's bytes into record text, and for a memo it passes the block number to
 * ReadMemo, which the two derived readers supply for their own layouts. mMemo stays null without a
 * usable memo file; memos are then read empty and the other fields as usual.
 */
#include "filters/dbfin/dbf_memo_reader.h"

#include "filters/common/byte_order.h"
#include "platform/win/codepage.h"

#include <filesystem>
#include <system_error>

namespace dbfin {

namespace {

constexpr LONG kDbase3BlockSize = 512;
constexpr LONG kMemoHeaderBlock = 512;
// Length of the header before a dBASE IV memo's text; the length stored in its last four bytes
// counts these 8 bytes too.
constexpr LONG kDbase4MemoHeader = 8;
constexpr char kMemoEnd = 0x1A;

} // namespace

// Answers the memo file's path, or an empty string when there is none. The directory is searched
// because the name's case may differ: for Sales.dbf the name wanted is Sales.dbt, and SALES.DBT is
// accepted too.
std::string FindMemoFile(const std::string& tablePath) {
    const std::size_t slash = tablePath.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : tablePath.substr(0, slash);
    const std::string name = slash == std::string::npos ? tablePath : tablePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    const std::string wanted = (dot == std::string::npos ? name : name.substr(0, dot)) + ".dbt";

    // With the error_code forms a directory that cannot be read ends the walk instead of throwing.
    std::error_code error;
    std::filesystem::directory_iterator it(win::Cp1252ToUtf8(directory), error);
    std::string found;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string entry = win::Utf8ToCp1252(it->path().filename().string());
        if (!EqualsNoCase(entry, wanted))
            continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored))
            continue;
        // The table's own spelling of its name wins over another case.
        const bool exact = entry.compare(0, wanted.size() - 4, wanted, 0, wanted.size() - 4) == 0;
        // The comparison leaves out the four characters of the extension, so Sales.DBT is exact
        // for Sales.dbf and ends the search, while sales.dbt is kept only until an exact name
        // turns up.
        if (found.empty() || exact)
            found = directory + "/" + entry;
        if (exact)
            break;
    }
    return found;
}

cDbfMemoReader::cDbfMemoReader(const std::string& path, MemoKind refused) : cDbfReader(path, 3) {
    if (status() == READER_OK)
        OpenMemoFile(refused);
}

void cDbfMemoReader::OpenMemoFile(MemoKind refused) {
    bool hasMemos = false;
    // A missing or unreadable memo file is worth a warning only if the table has a memo field.
    for (const FieldDescriptor& f : fields())
        hasMemos = hasMemos || f.type == 'M';
    mMemoPath = FindMemoFile(mPath);
    if (mMemoPath.empty()) {
        if (hasMemos)
            WarnTable("No memo file \"" + FileName().substr(0, FileName().find_last_of('.')) +
                      ".dbt\" lies beside \"" + FileName() + "\"; its memos are read empty.");
        return;
    }
    auto memo = std::make_unique<filters::cBufferedReader>(mMemoPath);
    const LONG size = memo->status() == 0 ? memo->Size() : 0;
    if (memo->status() != 0 || size < kMemoHeaderBlock) {
        if (hasMemos)
            WarnTable("The memo file of \"" + FileName() + "\" cannot be read (" +
                      (memo->status() != 0 ? std::string("it does not open")
                                           : std::to_string(size) + " bytes") +
                      "); its memos are read empty.");
        return;
    }
    BYTE header[22] = {};
    memo->Read(header, sizeof header);
    // The block size is taken only when it is a positive multiple of 512, so 1024 is accepted and
    // 1000 is not; otherwise mDbase4BlockSize keeps its value.
    const LONG blockSize = filters::GetWord(header + 20);
    if (blockSize > 0 && blockSize % 512 == 0)
        mDbase4BlockSize = blockSize;

    // Block 1 of a dBASE IV memo file starts with 0xFFFF; a file too short to
    // have a block 1 holds no memo of either kind.
    MemoKind kind = MemoKind::Unknown;
    BYTE mark[2] = {};
    if (size >= mDbase4BlockSize + 2 && memo->Seek(mDbase4BlockSize) &&
        memo->Read(mark, 2) == filters::cBufferedReader::READ_ALL)
        kind = filters::GetWord(mark) == 0xFFFF ? MemoKind::Dbase4 : MemoKind::Dbase3;
    // An Unknown kind is not refused, so a table whose memo file holds no memo yet opens whichever
    // kind the caller excludes.
    if (kind != MemoKind::Unknown && kind == refused) {
        Refuse(READER_BAD_FORMAT, kind == MemoKind::Dbase4
                                      ? "has a dBASE IV memo file; it is read as dBASE IV"
                                      : "has a dBASE III memo file; it is read as dBASE III");
        return;
    }
    // The memo file is kept only after the checks above; the earlier returns leave mMemo null,
    // which is what ReadValue tests.
    mMemo = std::move(memo);
    mMemoSize = size;
}

BYTE cDbfMemoReader::TypeCode(const FieldDescriptor& field) const {
    switch (field.type) {
    case 'C':
    case 'M':
        return TYPE_CODE_DBASE3_TEXT;
    case 'D':
        return TYPE_CODE_DATE;
    case 'L':
        return TYPE_CODE_LOGICAL;
    case 'N':
    case 'F':
        return NumberCode(field);
    default:
        return 0;
    }
}

void cDbfMemoReader::ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                               const ReadContext&) {
    const FieldDescriptor& f = fields()[index];
    switch (f.type) {
    case 'N':
    case 'F':
        ReadNumber(bytes, f.length, text);
        break;
    case 'L':
        ReadLogical(bytes, f.length, text);
        break;
    case 'D':
        ReadDate(index, bytes, text);
        break;
    case 'M': {
        // The block number as decimal text between blanks; anything else, or
        // no number above 0, is no memo.
        LONG block = 0;
        bool digits = false, bad = false, tooLarge = false;
        std::string number;
        for (std::size_t i = 0; i < f.length && !bad; ++i) {
            const BYTE c = bytes[i];
            if (c >= '0' && c <= '9') {
                number += static_cast<char>(c);
                // A number beyond the largest block lies past any memo file.
                tooLarge = tooLarge || block > (0x7FFFFFFF - (c - '0')) / 10;
                // The limit is tested before the multiplication, so block cannot overflow: with
                // 214748364 held, a 7 still fits and an 8 sets tooLarge. number goes on collecting
                // digits for the warning.
                if (!tooLarge)
                    block = block * 10 + (c - '0');
                digits = true;
            } else if (c != ' ' && c != 0) {
                bad = true;
            } else if (digits) {
                // Blanks and NULs before the digits are passed over; one after them ends the
                // number.
                break;
            }
        }
        if (bad) {
            Warn(Where(index) + ": the memo's block number is no number; the memo is read empty.");
            break;
        }
        if (tooLarge) {
            // Without a memo file the table has already had its warning in OpenMemoFile, so none
            // is given for each record.
            if (mMemo)
                Warn(Where(index) + ": the memo's block " + number +
                     " lies past the end of the memo file; the memo is read empty.");
            break;
        }
        if (block > 0 && mMemo) {
            // start marks where this memo begins in the value, so that the clean-up converts only
            // the memo's own text.
            const std::size_t start = text.valueLength();
            ReadMemo(index, block, text);
            CleanMemoText(start, text);
        }
        break;
    }
    default:
        ReadText(bytes, f.length, text);
        break;
    }
}

// Appends an eight-digit date with backslashes, 20240229 as 2024\02\29. A blank field or eight
// zeros is an empty value without a warning; anything else that is no calendar day, such as
// 20230229, is warned about and read empty.
void cDbfMemoReader::ReadDate(std::size_t index, const BYTE* bytes, cRecordText& text) {
    const FieldDescriptor& f = fields()[index];
    bool blank = true, digits = f.length == 8, zeros = true;
    for (std::size_t i = 0; i < f.length; ++i) {
        const BYTE c = bytes[i];
        blank = blank && (c == ' ' || c == 0);
        digits = digits && c >= '0' && c <= '9';
        zeros = zeros && c == '0';
    }
    if (blank || (digits && zeros))
        return;
    if (digits) {
        const int year = (bytes[0] - '0') * 1000 + (bytes[1] - '0') * 100 + (bytes[2] - '0') * 10 +
                         (bytes[3] - '0');
        const int month = (bytes[4] - '0') * 10 + (bytes[5] - '0');
        const int day = (bytes[6] - '0') * 10 + (bytes[7] - '0');
        static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // The table gives February 29 days and this test allows 28 outside leap years: 1900 has
        // 28, 2000 has 29.
        if (year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
            day <= (month == 2 && !leap ? 28 : kDays[month - 1])) {
            const char form[10] = {char(bytes[0]), char(bytes[1]), char(bytes[2]), char(bytes[3]),
                                   '\\',           char(bytes[4]), char(bytes[5]), '\\',
                                   char(bytes[6]), char(bytes[7])};
            text.Append(form, sizeof form);
            return;
        }
    }
    std::string shown(reinterpret_cast<const char*>(bytes), f.length);
    for (char& c : shown)
        if (c == '\0' || c == '\n')
            c = ' ';
    Warn(Where(index) + ": \"" + shown + "\" is no date; it is read empty.");
}

void cDbfMemoReader::CleanMemoText(std::size_t start, cRecordText& text) const {
    text.DropTrailingNuls();
    char* value = text.value() + start;
    const std::size_t n = text.valueLength() - start;
    // The mask ignores the top bit, so 0x8D becomes a plain carriage return as 0x0D is. This has
    // to come before the conversion, which would take 0x8D for a letter in code page 437.
    for (std::size_t i = 0; i < n; ++i)
        if ((static_cast<BYTE>(value[i]) & 0x7F) == '\r')
            value[i] = '\r';
    // The conversion works in place and can shorten the text, so the length is set again.
    if (mConverter.converts())
        text.SetValueLength(start + mConverter.Convert(value, n));
}

void cDbf3Reader::ReadMemo(std::size_t index, LONG block, cRecordText& text) {
    // The product is formed in long long because block 4,194,304 already gives 2^31, too much for
    // a LONG. Past this test the product is below mMemoSize, so the plain one in Seek fits.
    if (static_cast<long long>(block) * kDbase3BlockSize >= mMemoSize) {
        Warn(Where(index) + ": the memo's block " + std::to_string(block) +
             " lies past the end of the memo file; the memo is read empty.");
        return;
    }
    if (!mMemo->Seek(block * kDbase3BlockSize))
        return;
    // The text runs to the byte 0x1A or the file's end; what does not fit
    // the record's text is cut (and reported by the record's read).
    char piece[512];
    std::size_t n = 0;
    BYTE c = 0;
    while (mMemo->ReadByte(c) && c != kMemoEnd) {
        piece[n++] = static_cast<char>(c);
        if (n == sizeof piece) {
            if (!text.Append(piece, n))
                return;
            n = 0;
        }
    }
    // The rest is shorter than 512 bytes and may be empty.
    text.Append(piece, n);
}

// The length comes from the memo's header, so no end byte is looked for and a 0x1A inside the text
// is kept.
void cDbf4Reader::ReadMemo(std::size_t index, LONG block, cRecordText& text) {
    // The whole header has to lie in the file: with blocks of 512 bytes, block 3 starts at 1,536
    // and needs a file of at least 1,544.
    if (static_cast<long long>(block) * mDbase4BlockSize + kDbase4MemoHeader > mMemoSize) {
        Warn(Where(index) + ": the memo's block " + std::to_string(block) +
             " lies past the end of the memo file; the memo is read empty.");
        return;
    }
    const LONG at = block * mDbase4BlockSize;
    BYTE header[kDbase4MemoHeader] = {};
    if (!mMemo->Seek(at) ||
        mMemo->Read(header, sizeof header) != filters::cBufferedReader::READ_ALL)
        return;
    const DWORD length = filters::GetLong(header + 4);
    // A length of 8 is the header alone, and 9 leaves one byte of text. The length is unsigned, so
    // a stored value with its top bit set is very large and fails the second test. The test above
    // ensures that mMemoSize - at is at least 8.
    if (length <= static_cast<DWORD>(kDbase4MemoHeader) ||
        length > static_cast<DWORD>(mMemoSize - at)) {
        Warn(Where(index) + ": the memo at block " + std::to_string(block) + " gives a length of " +
             std::to_string(length) + " bytes, which " +
             (length <= static_cast<DWORD>(kDbase4MemoHeader) ? "leaves no text"
                                                              : "passes the memo file's end") +
             "; the memo is read empty.");
        return;
    }
    std::size_t left = length - kDbase4MemoHeader;
    char piece[512];
    // The text is copied in pieces of at most 512 bytes, 600 as 512 and 88. If a read or an append
    // fails, the pieces already appended stay.
    while (left > 0) {
        const std::size_t n = left < sizeof piece ? left : sizeof piece;
        if (mMemo->Read(piece, static_cast<WORD>(n)) != filters::cBufferedReader::READ_ALL)
            return;
        if (!text.Append(piece, n))
            return;
        left -= n;
    }
}

} // namespace dbfin
