#pragma once
// SQL run on a database's files around the engine, through the engine's file
// layer, which keeps the pages' checksums: what another program of this
// engine could write.

#include "platform/dbeng/checksum_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace dbtest {

inline void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(raw);
}

} // namespace dbtest
