#pragma once
// cSheetReader: the base of the five worksheet readers. It reads the file
// once at the start (Scan: its kind, every length, the used range, the number
// formats and whether the cells lie row by row), then assembles one row at a
// time into the record text of the import: the row's cells as fields
// separated by a line feed, from the first column of the used range to the
// row's last cell, a missing cell between two as a field of one blank.
//
// Cells stored row by row (the usual case) are read as a stream, the reader
// stepping back to the first cell of a later row. A file whose cells are not
// in row order (or that stores a cell twice) is read through an index of its
// cells by row and column built during Scan, the cell stored last winning.
//
// The subclasses say which records are cells and what text each cell gives;
// numbers, dates and times become the text the target field parses by the
// database's settings, which the reader asks the engine for once a run
// (DbGetIntlSettings) and writes with the engine's own number texts, the very
// texts DbFormatNumber gives, without an engine call per cell.

#include "filters/wksin/number_format.h"
#include "filters/wksin/sheet_bytes.h"
#include "filters/wksin/sheet_kind.h"
#include "filters/wksin/sheet_records.h"
#include "platform/dbeng/dbeng.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <string>
#include <vector>

namespace wksin {

// The reader's status: 0 ready; 2 the file cannot be opened; 3 the file is
// not of the reader's kind, or is damaged.
inline constexpr WORD kReaderReady = 0;
inline constexpr WORD kReaderCannotOpen = 2;
inline constexpr WORD kReaderNotItsFormat = 3;

// The last of a worksheet's 256 columns (IV).
inline constexpr WORD kLastColumn = 255;

// Appends a cell's text (1252) with its line breaks (CR LF, LF, a lone CR) as
// the engine's pair 0xFF 0x01 and a NUL as a blank, so that no line feed
// inside a value can split the record's fields.
void AppendCellText(std::string_view text, std::string& out);

class cSheetReader {
public:
    virtual ~cSheetReader() = default;
    cSheetReader(const cSheetReader&) = delete;
    cSheetReader& operator=(const cSheetReader&) = delete;

    // The engine session whose database's settings the number texts follow.
    // The settings are asked for at the first number after the session
    // changes or RenewSettings is called (at the start of every run).
    void SetEngine(WORD session) {
        if (session != mSession)
            mSettingsState = SettingsState::Unread;
        mSession = session;
    }
    void RenewSettings() { mSettingsState = SettingsState::Unread; }

    // Reads the whole file once; afterwards status() and message() tell
    // whether it can be read. Called by MakeSheetReader.
    void Scan();
    WORD status() const { return mStatus; }
    // Why the status is not 0, or the warnings of the last call ("" when
    // none).
    const std::string& message() const { return mMessage; }
    // Warnings of the scan and of the rows read since the last TakeWarnings.
    std::string TakeWarnings();
    WORD formatId() const { return mFormatId; }

    // The number of rows: last row + 1.
    DWORD GetRowCount() const { return mRowCount; }
    void SetLastRow(DWORD rowCount) { mRowCount = rowCount; }
    WORD firstColumn() const { return mFirstColumn; }
    // The number of fields of a record (0 for a sheet without columns).
    WORD columnCount() const;

    // The field names, A, B, ... for the used columns ("empty" without any),
    // separated by a line feed.
    std::string GetFieldNames() const;
    // A, ..., Z, AA, ..., IV.
    static std::string GetColumnName(WORD column);

    // Reads row `row` from the reader's position: its text into `text` when
    // given (rows passed over are only read). Answers 0 for a row (empty
    // inside the sheet included), 1 at the end of the data. Throws
    // cSheetDamage.
    int GetRowText(DWORD row, std::string* text);

    void Rewind();
    DWORD Tell() const { return mStream.Tell(); }
    void Seek(DWORD position) { mStream.Seek(position); }

protected:
    // What a record is to the row assembly.
    enum class Role {
        Other,  // passed over
        Cell,   // a cell at `place`
        Prefix, // a record that belongs to the cell after it (BIFF2's IXFE)
        String, // the text result of the formula before it
        End,    // the end of the data
    };
    struct Place {
        DWORD row = 0;
        WORD column = 0;
    };

    cSheetReader(std::unique_ptr<cSheetBytes> bytes, WORD formatId, SheetKind kind);

    // A record met by Scan's pass that Classify found no cell (the records
    // of a sheet are mostly cells): format tables, the declared range.
    virtual void ScanRecord(const SheetRecord& record) = 0;
    // What the record is; for a cell, its place. Bodies too short for the
    // fields a role needs throw cSheetDamage. A cell's column must lie
    // within 0 to 255 (CheckColumn).
    virtual Role Classify(const SheetRecord& record, Place& place) = 0;
    // Appends the text of the cell just classified to `text`.
    virtual void DecodeCell(const SheetRecord& record, Place place, std::string& text) = 0;
    // Forgets what prefix records said (the stream moved).
    virtual void ClearPrefix() {}
    // Readies the subclass's tables for a new scan.
    virtual void ResetTables() {}

    // What a record is by its opcode: End for `end`, String for one of
    // `strings` and Cell for one of `cells` (each body checked against its
    // shape: cSheetDamage when too short), else Other; no opcode is of two
    // of them. A cell's place is the caller's to read. The usual cells
    // stand first in `cells`.
    static Role RoleByShape(const SheetRecord& record, WORD end,
                            std::span<const RecordShape> strings,
                            std::span<const RecordShape> cells) {
        // The cells first: most records are cells.
        if (CheckedShape(record, cells) != nullptr)
            return Role::Cell;
        if (record.opcode == end)
            return Role::End;
        return CheckedShape(record, strings) != nullptr ? Role::String : Role::Other;
    }

    // The range the file declares (RANGE, DIMENSIONS, the WK3 beginning).
    void DeclareRange(DWORD firstRow, DWORD lastRow, WORD firstColumn, WORD lastColumn);
    void CheckColumn(const SheetRecord& record, DWORD column) const {
        if (column > kLastColumn)
            ThrowBeyondColumns(record, column);
    }

    // After a formula cell whose result is a text: the record of that text,
    // when the records up to the next cell hold one. The cell's own body is
    // no longer valid afterwards. The stream is left where it was.
    bool FollowingString(SheetRecord& string);

    // The text of a value of a kind by the database's settings; `decimals`
    // -1 as many places as the value needs. A date is a serial day. A value
    // that cannot be written as its kind (a day outside the calendar, a
    // session without a database) is written as a number, or in the shortest
    // exact form; one that is no number at all as "not a number".
    void ValueText(ValueKind kind, double value, std::string& out, int decimals = -1);
    void Warn(const std::string& text);
    void WarnCut(Place place);

    static constexpr const char* kNotANumber = "not a number";

private:
    struct IndexedCell {
        DWORD row;
        WORD column;
        DWORD start; // where the cell's records begin
    };

    [[noreturn]] static void ThrowBeyondColumns(const SheetRecord& record, DWORD column);
    void ScanPass(bool first, bool& inOrder);
    int IndexedRowText(DWORD row, std::string* text);
    // Starts the field of the cell at `place` in the row's text (when there
    // is one): the separator, and a blank field for each missing cell before
    // it. The cell's text follows.
    void StartField(Place place, std::string* text, WORD& next, int& fields);

    std::unique_ptr<cSheetBytes> mBytes;
    cRecordStream mStream;
    WORD mFormatId;
    SheetKind mKind;
    WORD mStatus = kReaderReady;
    std::string mMessage;
    std::string mWarnings;
    // The engine's text of `value` of `kind` (DBTYPE_NUMBER, DBTYPE_MONEY,
    // DBTYPE_DATE, DBTYPE_TIME) appended to `out`; false, with `out` as it
    // was, when the engine would refuse it.
    bool EngineText(WORD kind, double value, int places, std::string& out);

    enum class SettingsState { Unread, Read, Missing };
    WORD mSession = 0;
    SettingsState mSettingsState = SettingsState::Unread;
    DBINTLSETTINGS mSettings{};

    bool mDeclared = false;
    DWORD mDeclaredFirstRow = 0, mDeclaredLastRow = 0;
    WORD mDeclaredFirstColumn = 0, mDeclaredLastColumn = 0;
    WORD mFirstColumn = 1, mLastColumn = 0; // first above last: no columns
    DWORD mRowCount = 0;

    bool mIndexed = false;
    std::vector<IndexedCell> mIndex;
};

} // namespace wksin
