#pragma once
// cTableRowList: the rows of the database's five-column table of texts,
// which the engine keeps for the database (DbStructureOp1076 and 1077), as
// the lookup table dialog edits them. The list always holds at least one
// row; a new row has five empty cells.
//
// The table's block, as the engine keeps it: the rows one after the other,
// each its five cells in column order, each cell its text and one zero byte
// (an empty cell is a single zero). There is no header and no row count.
// The list keeps the block's size (the sum of every cell's length + 1) as
// its cells change.

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cStructureFieldList;

// One row: exactly five cells.
class cTableRow {
public:
    static constexpr std::size_t kCells = 5;
    const cString& GetCell(std::size_t column) const { return mCells.at(column); }
    void SetCell(std::size_t column, const cString& text) { mCells.at(column) = text; }

private:
    std::array<cString, kCells> mCells;
};

class cTableRowList {
public:
    // An empty list over the database the field list belongs to (may be
    // null when the table is only parsed); LoadTable or ParseRows fills it.
    explicit cTableRowList(cStructureFieldList* fields);
    ~cTableRowList();
    cTableRowList(const cTableRowList&) = delete;
    cTableRowList& operator=(const cTableRowList&) = delete;

    // The engine's table read into the rows: one empty row when the
    // database has none. A failure (thrown) leaves the handle unlocked and
    // freed.
    void LoadTable();
    // The rows handed to the engine as the database's table; the engine's
    // refusals (its data call's among them) are thrown.
    void SaveTable();

    // The rows read from `size` bytes at `block`, never past them; no
    // block gives one empty row. A block that ends inside a row leaves that
    // row's further cells empty; a last cell without its zero ends the
    // table with the bytes it has.
    void ParseRows(const BYTE* block, DWORD size);
    // The block of the rows, as the engine takes it.
    std::string SerializeRows() const;

    std::size_t GetRowCount() const { return mRows.size(); }
    const cString& GetCell(std::size_t row, std::size_t column) const;
    void SetCell(std::size_t row, std::size_t column, const cString& text);
    // A new empty row at `index` (at most the row count: appended).
    void InsertRow(std::size_t index);
    // Removes the row; the last one taken is replaced by an empty row.
    void DeleteRow(std::size_t index);
    DWORD GetSerializedSize() const { return mSerializedSize; }

private:
    void AddEmptyRow();

    cStructureFieldList* mFields;
    std::vector<std::unique_ptr<cTableRow>> mRows;
    DWORD mSerializedSize = 0;
};
