/*
 * Builds a Paradox table as a header followed by blocks that are filled in memory and written
 * whole. Layout fixes the record size and from it the block size and the records per block.
 * WriteHeader depends on those numbers and resets the block counters, and WriteRecord places each
 * value at its field's offset in the current block. A full block goes out at once, a partly filled
 * one when Finish is called. The calls must therefore come in the order Layout, WriteHeader,
 * WriteRecord, Finish.
 */
#include "filters/dbfout/paradox_writer.h"

#include "filters/common/byte_order.h"
#include "filters/dbfout/field_names.h"
#include "platform/iexdb/filter_blocks.h"

#include <cstring>

namespace dbfout {

namespace {

constexpr std::size_t kFixedHeader = 88;
constexpr std::size_t kTableNameSize = 79;
constexpr std::size_t kLongestName = 25;
constexpr std::size_t kLongestAlpha = 255;
constexpr std::size_t kBlockHeader = 6;
constexpr std::size_t kUnit = 1024;

constexpr BYTE kAlpha = 1;
constexpr BYTE kDate = 2;
constexpr BYTE kCurrency = 5;
constexpr BYTE kNumber = 6;

void PutBigEndian(BYTE* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<BYTE>((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

} // namespace

// The dot is searched for only after the last slash, so a dot in a directory name is not taken for
// an extension. "out/orders.txt" gives "orders.DB", while "orders.db" keeps its small letters. A
// long name loses characters at its end, never its extension.
std::string cParadoxWriter::TableName(const std::string& targetPath) {
    const std::size_t slash = targetPath.find_last_of('/');
    std::string name = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    if (dot != std::string::npos)
        name.erase(dot);
    if (extension != ".DB" && extension != ".db")
        extension = ".DB";
    // The name and its extension fit the 79 bytes with their NUL.
    if (name.size() + extension.size() > kTableNameSize - 1)
        name.resize(kTableNameSize - 1 - extension.size());
    return name + extension;
}

std::size_t cParadoxWriter::Layout(std::vector<ExportField>& fields) {
    std::vector<std::string> labels;
    for (const ExportField& f : fields)
        labels.push_back(f.label);
    const std::vector<std::string> names =
        MakeFieldNames(labels, NameStyle::Capitals, kLongestName);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ExportField& f = fields[i];
        f.name = names[i];
        f.decimals = 0;
        switch (f.kind) {
        case FieldKind::Date:
            f.type = kDate;
            f.width = 4;
            break;
        case FieldKind::Money:
            f.type = kCurrency;
            f.width = 8;
            break;
        case FieldKind::Number:
            f.type = kNumber;
            f.width = 8;
            break;
        // Yes/no fields come here as well as text. The width is kept from 1 to 255 because the
        // header stores it in a single byte; longer values are cut when the record is written.
        default: {
            f.type = kAlpha;
            const std::size_t wanted = f.longest > f.blockWidth ? f.longest : f.blockWidth;
            f.width = static_cast<WORD>(wanted < 1               ? 1
                                        : wanted > kLongestAlpha ? kLongestAlpha
                                                                 : wanted);
            break;
        }
        }
        f.offset = offset;
        offset += f.width;
    }
    mRecordSize = offset;
    // The six-byte block header takes part of the space. Records of 100 bytes go 10 to a block, as
    // 1,018 / 100 is 10; a record of 1,500 bytes gets a block of 2,048 to itself, as 1,506 / 1,024
    // is 1 and one unit is added.
    if (mRecordSize <= kUnit - kBlockHeader) {
        mBlockSize = kUnit;
        mPerBlock = (kUnit - kBlockHeader) / mRecordSize;
    } else {
        mBlockSize = kUnit * (1 + (mRecordSize + kBlockHeader) / kUnit);
        mPerBlock = 1;
    }
    return offset;
}

bool cParadoxWriter::WriteHeader(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                                 LONG records) {
    mRecords = records;
    // Rounds up, so a partly filled last block is counted: 5 records at 2 per block make 3 blocks.
    // No records make no blocks.
    mBlocks = static_cast<LONG>((records + mPerBlock - 1) / mPerBlock);
    std::string header(kFixedHeader, '\0');
    for (const ExportField& f : fields) {
        header += static_cast<char>(f.type);
        header += static_cast<char>(f.width);
    }
    header += std::string(4 * (fields.size() + 1), '\0');
    std::string name = TableName(mTargetPath);
    name.resize(kTableNameSize, '\0');
    header += name;
    for (const ExportField& f : fields)
        header += f.name + '\0';

    // The pointer is taken only after the last append, because growing the string may move its
    // bytes. The header's own size, stored at offset 2, is also final only now. With 256 fields
    // and the longest names it is at most 8,363 bytes, which fits the word.
    auto* h = reinterpret_cast<BYTE*>(header.data());
    filters::PutWord(h + 0, static_cast<WORD>(mRecordSize));
    filters::PutWord(h + 2, static_cast<WORD>(header.size()));
    h[4] = 2; // a table without a key
    h[5] = static_cast<BYTE>(mBlockSize / kUnit);
    filters::PutLong(h + 6, static_cast<DWORD>(records));
    filters::PutWord(h + 10, static_cast<WORD>(mBlocks));
    filters::PutWord(h + 12, static_cast<WORD>(mBlocks));
    filters::PutWord(h + 14, 1);
    filters::PutWord(h + 16, static_cast<WORD>(mBlocks));
    filters::PutWord(h + 18, 7);
    filters::PutWord(h + 33, static_cast<WORD>(fields.size()));
    h[45] = 0xE0;
    h[46] = 0xDF;
    // Paradox 2 tables carry the version byte 2; Paradox 3 ones 3, which the
    // common readers take (they refuse 2).
    h[57] = mFormat == IE_FORMAT_PARADOX3 ? 3 : 2;
    filters::PutWord(h + 58, static_cast<WORD>(mBlocks));
    h[62] = 0x1F;
    h[63] = 0x0F;
    filters::PutWord(h + 73, 2);
    mWritten = 0;
    mBlock = 0;
    mInBlock = 0;
    return file.Write(header);
}

bool cParadoxWriter::WriteRecord(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                                 const std::vector<FieldText>& values, LONG record) {
    // The block starts as zero bytes, and the code below relies on it: empty values are skipped,
    // short texts leave their tail untouched, and the space after the last record is never
    // written.
    if (mInBlock == 0) {
        ++mBlock;
        mBlockBytes.assign(mBlockSize, '\0');
    }
    auto* r = reinterpret_cast<BYTE*>(mBlockBytes.data()) + kBlockHeader + mInBlock * mRecordSize;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ExportField& f = fields[i];
        const FieldText& v = values[i];
        BYTE* at = r + f.offset;
        if (v.empty)
            continue; // zero bytes
        switch (f.type) {
        case kDate:
            PutBigEndian(at, 0x80000000u | (static_cast<std::uint64_t>(v.number) & 0x7FFFFFFFu), 4);
            break;
        case kCurrency:
        case kNumber: {
            const double value = v.number == 0 ? 0.0 : v.number;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            // The reader's inverse: a negative value complemented, any other
            // with its top bit set.
            bits = value < 0 ? ~bits : bits | 0x8000000000000000ull;
            PutBigEndian(at, bits, 8);
            break;
        }
        // Fit returns at most f.width bytes, so the copy cannot run into the next field. It also
        // records a warning when it has to cut.
        default: {
            const std::string text = Fit(v.text, f.width, f, record);
            std::memcpy(at, text.data(), text.size());
            break;
        }
        }
    }
    ++mInBlock;
    // Counted before the flush, because FlushBlock compares this number with the table's total to
    // tell whether another block follows.
    ++mWritten;
    if (mInBlock == mPerBlock)
        return FlushBlock(file);
    return true;
}

// Fills in the block's six-byte header and writes the whole block, unused space included. With 3
// records at 2 per block, the first block stores next 2, previous 0 and the offset of its second
// record; the second stores next 0, previous 1 and offset 0. Setting mInBlock to 0 makes the next
// WriteRecord start a new block. Without a pending record nothing is written, so Finish may call
// it after a full block has just gone out.
bool cParadoxWriter::FlushBlock(filters::cTargetFile& file) {
    if (mInBlock == 0)
        return true;
    auto* h = reinterpret_cast<BYTE*>(mBlockBytes.data());
    filters::PutWord(h + 0, static_cast<WORD>(mWritten < mRecords ? mBlock + 1 : 0));
    filters::PutWord(h + 2, static_cast<WORD>(mBlock - 1));
    filters::PutWord(h + 4, static_cast<WORD>((mInBlock - 1) * mRecordSize));
    mInBlock = 0;
    return file.Write(mBlockBytes);
}

bool cParadoxWriter::Finish(filters::cTargetFile& file) {
    // The last, partly filled block must go out before the closing 1,024 zero bytes; if that write
    // fails, they are not attempted.
    return FlushBlock(file) && file.Write(std::string(kUnit, '\0'));
}

} // namespace dbfout
