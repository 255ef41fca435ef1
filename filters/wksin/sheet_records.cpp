/*
 * Reads the records that the inline Next cannot take from the bytes it already holds, and words
 * the damage messages. NextAgain first settles the end of the file and a cut header, then gets
 * header and body through Held, which falls back to ViewAgain when the current view is too short.
 * The position moves only once a whole record is in hand.
 */
#include "filters/wksin/sheet_records.h"

#include <cstdio>

namespace wksin {

namespace {
// Works from the right, so a comma put in never shifts a place still to come: 1234567 becomes
// 1234,567, then 1,234,567.
std::string Grouped(DWORD value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}
} // namespace

std::string RecordName(WORD opcode, DWORD offset) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(opcode));
    return std::string("record ") + code + " at offset " + Grouped(offset);
}

void SheetRecord::Need(std::size_t count, const char* what) const {
    if (body.size() < count)
        throw cSheetDamage("The " + std::string(what) + " " + RecordName(opcode, offset) +
                           " holds " + std::to_string(body.size()) +
                           " bytes, too few for its fields (" + std::to_string(count) + ").");
}

cRecordStream::cRecordStream(cSheetBytes& bytes) : mBytes(bytes), mSize(bytes.Size()) {}

const BYTE* cRecordStream::ViewAgain(std::size_t count) {
    mView = mBytes.View(mNext, count);
    mViewStart = mNext;
    if (mView.size() < count)
        throw cSheetDamage("The file cannot be read at offset " + Grouped(mNext) + ".");
    return mView.data();
}

bool cRecordStream::NextAgain(SheetRecord& record) {
    if (mNext >= mSize)
        return false;
    if (mSize - mNext < 4)
        throw cSheetDamage("The file ends inside the header of a record at offset " +
                           Grouped(mNext) + ".");
    const BYTE* header = Held(4);
    const WORD opcode = static_cast<WORD>(header[0] | (header[1] << 8));
    const WORD length = static_cast<WORD>(header[2] | (header[3] << 8));
    // At least 4 bytes are left here, so the subtraction cannot wrap.
    if (length > mSize - mNext - 4)
        throw cSheetDamage("The " + RecordName(opcode, mNext) + " is " + Grouped(length) +
                           " bytes long, past the end of the file.");
    // May replace the view, so opcode and length are copied out first and `header` is not used
    // again.
    const BYTE* whole = Held(4 + static_cast<std::size_t>(length));
    record.opcode = opcode;
    record.offset = mNext;
    record.body = std::span<const BYTE>(whole + 4, length);
    mNext += 4 + static_cast<DWORD>(length);
    return true;
}

} // namespace wksin
