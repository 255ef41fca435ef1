#pragma once
// A table view over every record of a database, for the grid's tests: a
// row per record, a column per field, each cell read through the engine's
// record set (a position for a jump, the next record for the row below), so
// the set is never loaded whole. FillDatabase makes the numbered records
// that the program's tests and the table benchmark open too.

#include "entry/grid/table_view.h"
#include "entry/table/column.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_session.h"

#include "platform/dbeng/dbeng.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace gridtest {

// The ten values of record i.
inline std::string FieldText(long i, int field) {
    switch (field) {
    case 0:
        return "Customer " + std::to_string(i + 1);
    case 1:
        return std::to_string(i % 977) + " Main Street";
    case 2:
        return std::to_string(i % 100000);
    default:
        return "f" + std::to_string(field) + " " + std::to_string(i % 31);
    }
}

inline void Check(DBSTATUS status, const char* what) {
    if (status)
        throw std::runtime_error(std::string(what) + " failed");
}

// A new database of `records` records of ten text fields, added in bulk.
inline void FillDatabase(const std::string& file, long records) {
    DBSTARTBLOCK block{};
    std::strncpy(block.fileName, file.c_str(), DB_MAXFILENAME);
    block.version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    Check(DbStartSession(&block, &s, 0), "DbStartSession");
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    WORD ids[10];
    for (int k = 0; k < 10; ++k) {
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        const std::string label = "Field " + std::to_string(k + 1);
        Check(DbGetFieldList(s, label.c_str(), &format, &ids[k]), "DbGetFieldList");
    }
    Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    for (long i = 0; i < records; ++i) {
        WORD h = 0;
        Check(DbCreateHandle(s, &h, DBHANDLE_RECORD), "DbCreateHandle");
        for (int k = 0; k < 10; ++k) {
            const std::string text = FieldText(i, k);
            Check(DbPutFieldText(s, h, ids[k], text.c_str(), static_cast<WORD>(text.size())),
                  "DbPutFieldText");
        }
        Check(DbAddRecord(s, h), "DbAddRecord");
        Check(DbFreeHandle(s, h), "DbFreeHandle");
    }
    Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
    Check(DbCloseDatabase(s), "DbCloseDatabase");
    DbEndSession(s);
}

// The description of a view of the database's fields, 80 pixels each.
inline std::unique_ptr<cTableViewInfo> FieldColumns(cDbSession& session, WORD count) {
    auto info = std::make_unique<cTableViewInfo>();
    auto columns = std::make_unique<cColumnList>();
    for (WORD id = 1; id <= count; ++id)
        columns->Add(
            std::make_unique<cColumn>(id, 80, 0, cString(("Field " + std::to_string(id)).c_str())));
    (void)session;
    info->SetColumns(std::move(columns));
    return info;
}

class RecordSetView : public cTableView {
public:
    RecordSetView(cVisual* parent, const cRect& frame, cDbSession& session,
                  std::unique_ptr<cDbRecordSet> records, std::unique_ptr<cTableViewInfo> info)
        : cTableView(parent, frame, Count(*records), std::move(info)),
          mRecords(std::move(records)) {
        (void)session;
    }

    static LONG Count(cDbRecordSet& records) {
        DWORD count = 0;
        DbGetRecordCount(records.GetSession()->GetSessionNumber(), records.GetHandle(), &count);
        return static_cast<LONG>(count);
    }

    void GetCellText(LONG row, LONG columnId, cString& text) override {
        if (!mRecord || row != mRow) {
            // The row below is the next record; any other is a jump.
            mRecord = mRecord && row == mRow + 1 ? mRecords->NextRecord() : nullptr;
            if (!mRecord)
                mRecord = mRecords->GotoRecord(row);
            mRow = row;
        }
        text = cString();
        if (mRecord)
            mRecord->GetFieldTextInto(static_cast<WORD>(columnId), text);
    }
    void SetCellText(LONG, LONG, const cString&) override {}

private:
    std::unique_ptr<cDbRecordSet> mRecords;
    std::unique_ptr<cDbHandle> mRecord;
    LONG mRow = -1;
};

} // namespace gridtest
