#pragma once
// Imports a table through the import/export engine and dbfin.so as the front
// end does, on an engine session over a temporary database (the Paradox
// numbers and dates take the engine's texts): record 0 with its type codes,
// then every record to the end. For the tests of DBFIN and DBFOUT.

#include "filters/common/tests/import_support.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/requirement.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dbftest {

using filtertest::Record;
using filtertest::SplitRecord;

struct TableImport {
    SHORT openStatus = 0; // IexOpenSource's answer
    SHORT status = 0;     // the read's last status: 1 at the end, else the failure
    std::string refusal;  // the message of a refused open or read
    std::vector<std::string> warnings;
    LONG count = 0; // offset 8 after the open
    Record names;
    std::vector<int> types;
    std::vector<Record> records;
};

// Imports `file` as `format` with the engine session `session`; stops after
// `limit` records (a guard against a reader that never ends).
inline TableImport ImportTable(const std::filesystem::path& file, WORD format, WORD session,
                               std::size_t limit = 2000000) {
    TableImport result;
    auto block = filtertest::ImportBlock(file, format);
    block->session = session;
    result.openStatus = iexdb::OpenSourceWithoutPrompt(block.get());
    if (result.openStatus != 0) {
        result.refusal = iexdb::LastMessage();
        return result;
    }
    result.count = block->sourceRecords;
    IexStartImport(block.get());
    for (LONG n = 1; result.records.size() <= limit; ++n) {
        block->recordWanted = n;
        const bool first = block->restart != 0;
        result.status = IexImportNext(block.get());
        const std::string message = iexdb::LastMessage();
        if (result.status != 0 && result.status != IE_DBF_END_OF_SOURCE) {
            result.refusal = message;
            break;
        }
        if (!message.empty())
            result.warnings.push_back(message);
        if (result.status == IE_DBF_END_OF_SOURCE)
            break;
        const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
        if (first) {
            result.names = SplitRecord(text);
            for (std::size_t i = 0; i < result.names.size(); ++i)
                result.types.push_back(block->fieldTypes[i]);
            n = block->recordWanted; // record 0: record 1 comes next
        } else {
            result.records.push_back(SplitRecord(text));
        }
        GlobalUnlock(block->recordBuffer);
    }
    IexCloseSource(block.get());
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return result;
}

// A session over a new database in a temporary directory, for the imports.
class ImportSession {
public:
    ImportSession() : mSession(mDir.file("import.zdb")) {
        EXPECT_EQ(DbCreateDatabase(mSession.n()), 0) << mSession.statusText();
    }
    WORD n() const { return mSession.n(); }
    dbtest::Session& session() { return mSession; }
    const testkit::TempDir& dir() const { return mDir; }

private:
    testkit::TempDir mDir;
    dbtest::Session mSession;
};

} // namespace dbftest
