/*
 * Frames each record as opcode, length and body, low byte first, and gathers the records in one
 * buffer that goes to the target file once it reaches 64 KB.
 */
#include "filters/wksout/sheet_writer.h"

#include <cstring>

namespace wksout {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

cBody& cBody::Double(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        Byte(static_cast<unsigned>(bits >> (8 * i)));
    return *this;
}

void cSheetWriter::Record(WORD opcode, const cBody& body) {
    const std::string& b = body.bytes();
    mPending += static_cast<char>(opcode & 0xFF);
    mPending += static_cast<char>(opcode >> 8);
    mPending += static_cast<char>(b.size() & 0xFF);
    mPending += static_cast<char>((b.size() >> 8) & 0xFF);
    mPending += b;
    if (mPending.size() >= kFlushAt)
        Flush();
}

bool cSheetWriter::Flush() {
    // A failure sticks: later calls drop their bytes and still answer false. An empty buffer needs
    // no file.
    if (!mFailed && !mPending.empty() && (mFile == nullptr || !mFile->Write(mPending)))
        mFailed = true;
    mPending.clear();
    return !mFailed;
}

} // namespace wksout
