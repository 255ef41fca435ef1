/*
 * Holds at most one engine session: Start keeps the number the engine hands back, and End and
 * FailureText use it only while the started flag is set.
 */
#include "tools/common/probe_session.h"

#include "platform/win/file_names.h"

#include <cstring>
#include <memory>

namespace probe {

WORD cProbeSession::Start(const std::string& file, const DBCALLBACKS& callbacks) {
    // Comes first, so even a name refused as too long leaves the earlier session ended.
    End();
    // The block is large (the file name is carried whole): it lives on the heap.
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    DbGetStartDefaults(&block->defaults);
    if (file.size() > DB_MAXFILENAME)
        return DBERR_NAMETOOLONG;
    // Copies no terminating zero; that relies on the block zeroed above.
    std::memcpy(block->fileName, file.data(), file.size());
    block->version = DB_STARTBLOCK_VERSION;
    block->keyboardCodePage = 1252;
    block->callbacks = callbacks;
    const WORD status = DbStartSession(block.get(), &mNumber, 0);
    mStarted = status == 0;
    return status;
}

void cProbeSession::End() {
    if (!mStarted)
        return;
    // Cleared first, so the destructor's End after an explicit one does nothing.
    mStarted = false;
    DbCloseDatabase(mNumber);
    DbEndSession(mNumber);
}

std::string cProbeSession::FailureText(WORD status) const {
    DBSTATUSRECORD record{};
    if (!mStarted || DbGetSessionStatus(mNumber, &record) != 0 || record.status != status)
        return {};
    // Ends a text that fills the whole array, at the cost of its last byte.
    record.text[sizeof record.text - 1] = '\0';
    return win::RealNamesUtf8(record.text);
}

} // namespace probe
