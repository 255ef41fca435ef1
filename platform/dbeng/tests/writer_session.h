#pragma once
// The session of a test writer program: started on the database file and
// opened, with no callbacks (the writers answer nothing).

#include "platform/dbeng/dbeng.h"

#include <cstring>
#include <memory>

namespace dbtest {

// Answers 0 with the session's number, or the status that failed.
inline WORD OpenForWriting(const char* file, WORD& session) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    std::strncpy(block->fileName, file, DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    if (WORD st = DbStartSession(block.get(), &session, 0))
        return st;
    return DbOpenDatabase(session, 1, nullptr, nullptr, nullptr);
}

} // namespace dbtest
