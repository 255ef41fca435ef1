#pragma once
// What the worksheet import tests share: a database on a temporary file
// whose engine session formats the numbers, the import of a file through the
// import/export engine and wksin.so, and the bytes of small worksheets built
// record by record.

#include "filters/common/tests/import_support.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace wkstest {

using filtertest::Record;
using filtertest::SplitRecord;

struct Import {
    SHORT status = 0;
    std::vector<Record> records; // records[0] the column names
    std::string message;         // the refusal, or the warnings met
    LONG sourceRecords = 0;      // offset 8 after the open
};

// An engine session on a new database in a temporary directory, for the
// engine's number and date texts.
class cEngine {
public:
    cEngine() : mSession(mDir.file("import.zdb")) { DbCreateDatabase(mSession.n()); }
    WORD n() const { return mSession.n(); }
    const testkit::TempDir& dir() const { return mDir; }

private:
    testkit::TempDir mDir;
    dbtest::Session mSession;
};

// The engine's text of a calendar date, as an import writes it.
inline std::string DateText(const cEngine& engine, int y, int m, int d) {
    // Days from 1 January 1 (day 1), the engine's count.
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    char text[DB_NUMBERTEXTSIZE] = {};
    DbFormatNumber(engine.n(), 0, static_cast<double>(jdn - 1721425), 0, DBTYPE_DATE, 0, 0, 0, 0, 0,
                   -1, text);
    return text;
}

// Imports `file` as `format` as the import manager would: record 0, then
// every record until the end. `limit` bounds a runaway import.
inline Import ImportSheet(const cEngine& engine, const std::filesystem::path& file, WORD format,
                          std::size_t limit = 70000) {
    Import result;
    auto block = filtertest::ImportBlock(file, format);
    block->session = engine.n();
    result.status = iexdb::OpenSourceWithoutPrompt(block.get());
    result.sourceRecords = block->sourceRecords;
    if (result.status != 0) {
        result.message = iexdb::LastMessage();
        return result;
    }
    std::string warnings = iexdb::LastMessage();
    IexStartImport(block.get());
    for (LONG n = 0; result.records.size() < limit; ++n) {
        if (n > 0)
            block->recordWanted = n;
        const SHORT status = IexImportNext(block.get());
        const std::string message = iexdb::LastMessage();
        if (!message.empty())
            warnings += (warnings.empty() ? "" : "\n") + message;
        if (status != 0) {
            if (status != IE_END_OF_SOURCE)
                result.status = status;
            break;
        }
        const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
        result.records.push_back(SplitRecord(text));
        GlobalUnlock(block->recordBuffer);
    }
    result.message = warnings;
    IexCloseSource(block.get());
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return result;
}

// The bytes of one record: opcode, length, body.
inline std::string Rec(WORD opcode, const std::string& body) {
    std::string r;
    r += static_cast<char>(opcode & 0xFF);
    r += static_cast<char>(opcode >> 8);
    r += static_cast<char>(body.size() & 0xFF);
    r += static_cast<char>(body.size() >> 8);
    return r + body;
}
inline std::string W(unsigned v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string L(unsigned long v) {
    return W(v & 0xFFFF) + W((v >> 16) & 0xFFFF);
}
inline std::string D(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    return std::string(b, 8);
}
inline std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

} // namespace wkstest
