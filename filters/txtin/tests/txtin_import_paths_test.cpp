// The corpus's delimited files imported through TXTIN into new databases in
// bulk mode as the import run stores them, once field by field into a record
// handle and once with each record added whole from its texts: the two
// databases must hold the same records, byte for byte.

#include "filters/common/tests/import_support.h"
#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One new database of a session; ended with it.
class NewDatabase {
public:
    explicit NewDatabase(const fs::path& file) {
        auto block = std::make_unique<DBSTARTBLOCK>();
        std::memset(block.get(), 0, sizeof *block);
        std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
        block->version = DB_STARTBLOCK_VERSION;
        mStarted = DbStartSession(block.get(), &mSession, 0) == 0;
        mCreated = mStarted && DbCreateDatabase(mSession) == 0;
    }
    ~NewDatabase() {
        if (mStarted)
            DbEndSession(mSession);
    }
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;
    bool created() const { return mCreated; }
    WORD n() const { return mSession; }

private:
    WORD mSession = 0;
    bool mStarted = false, mCreated = false;
};

struct Stored {
    SHORT status = 0;    // the import's last status (IE_END_OF_SOURCE at its end)
    DBSTATUS engine = 0; // the first engine failure
    std::string failure; // its text
    long records = 0;    // records added
};

// Imports `file` (comma, quotes) into the new database `db`: one text field
// for each value of the first record, every record of the source stored in
// one bulk update, field by field into a handle or (`whole`) in one call.
// A value is taken as the import run takes it: its leading blanks dropped,
// an empty one not stored, a record of nothing but single blanks not added.
Stored ImportInto(const fs::path& file, NewDatabase& db, bool whole) {
    Stored result;
    auto block = filtertest::ImportBlock(file, IE_FORMAT_TEXT);
    block->delimiter = IE_DELIM_COMMA;
    block->quotes = 1;
    if ((result.status = iexdb::OpenSourceWithoutPrompt(block.get())) != 0)
        return result;
    IexStartImport(block.get());
    std::vector<WORD> fields;
    auto fail = [&](DBSTATUS st) {
        if (st && !result.engine) {
            result.engine = st;
            DBSTATUSRECORD r{};
            DbGetSessionStatus(db.n(), &r);
            result.failure = r.text;
        }
        return st != 0;
    };
    for (LONG n = 1;; ++n) {
        block->recordWanted = n;
        result.status = IexImportNext(block.get());
        if (result.status != 0)
            break;
        const filtertest::Record values =
            filtertest::SplitRecord(static_cast<const char*>(GlobalLock(block->recordBuffer)));
        GlobalUnlock(block->recordBuffer);
        if (fields.empty()) {
            for (std::size_t k = 0; k < values.size(); ++k) {
                DBFIELDFORMAT format{};
                format.type = DBTYPE_TEXT;
                format.decimals = -1;
                WORD id = 0;
                if (fail(DbGetFieldList(db.n(), ("Field " + std::to_string(k + 1)).c_str(), &format,
                                        &id)))
                    return result;
                fields.push_back(id);
            }
            if (fail(DbBeginBulkUpdate(db.n())))
                return result;
        }
        std::vector<DBFIELDTEXT> texts;
        bool something = false;
        for (std::size_t k = 0; k < values.size() && k < fields.size(); ++k) {
            const std::string& v = values[k];
            const std::size_t start = std::min(v.find_first_not_of(' '), v.size());
            if (start == v.size())
                continue;
            texts.push_back({fields[k], static_cast<WORD>(v.size() - start), v.c_str() + start});
            something = something || v.compare(start, std::string::npos, " ") != 0;
        }
        if (!something)
            continue;
        if (whole) {
            if (fail(DbAddRecordTexts(db.n(), texts.data(), static_cast<WORD>(texts.size()))))
                break;
        } else {
            WORD h = 0;
            if (fail(DbCreateHandle(db.n(), &h, DBHANDLE_RECORD)))
                break;
            bool ok = true;
            for (const DBFIELDTEXT& t : texts)
                ok = ok && !fail(DbPutFieldText(db.n(), h, t.fieldId, t.text, t.length));
            ok = ok && !fail(DbAddRecord(db.n(), h));
            DbFreeHandle(db.n(), h);
            if (!ok)
                break;
        }
        ++result.records;
    }
    if (!fields.empty())
        fail(DbEndBulkUpdate(db.n()));
    IexCloseSource(block.get());
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return result;
}

TEST(ImportPaths, EveryCorpusFileStoresTheSameRecordsThroughBothEngineCalls) {
    const fs::path corpus = testkit::CorpusDir() / "csv";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.is_regular_file() && e.path().extension() != ".json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 30u);
    const std::string probe = (testkit::BinDir() / "dbprobe").string();
    long total = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        testkit::TempDir dir;
        std::string dumps[2];
        Stored stored[2];
        for (int whole = 0; whole < 2; ++whole) {
            const fs::path database = dir.file(whole ? "whole.zdb" : "fields.zdb");
            {
                NewDatabase db(database);
                ASSERT_TRUE(db.created());
                stored[whole] = ImportInto(file, db, whole == 1);
            }
            ASSERT_TRUE(filtertest::RunTool(probe + " dump '" + database.string() + "'",
                                            dumps[whole], false))
                << dumps[whole];
        }
        EXPECT_EQ(stored[1].status, stored[0].status);
        EXPECT_EQ(stored[1].engine, stored[0].engine) << stored[1].failure;
        EXPECT_EQ(stored[1].failure, stored[0].failure);
        EXPECT_EQ(stored[1].records, stored[0].records);
        EXPECT_EQ(dumps[1], dumps[0]);
        total += stored[1].records;
    }
    // The large files were read to their ends, not given up early.
    EXPECT_GT(total, 4000);
}

} // namespace
