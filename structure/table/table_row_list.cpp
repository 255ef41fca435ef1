/*
 * Turns a block of zero-ended cell texts into rows and back, and moves that block between the list
 * and the engine through a record handle. Loading parses the handle's data, saving fills a fresh
 * handle and passes it on. Changes of cells and rows adjust mSerializedSize as they happen, so it
 * has to match what SerializeRows produces.
 */
#include "structure/table/table_row_list.h"

#include "structure/fields/field_list.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"

#include "platform/dbeng/dbeng.h"

#include <cstring>

namespace {

// A counted lock of a handle, given back however the work ends.
class HeldHandle {
public:
    explicit HeldHandle(cDbHandle& handle) : mHandle(handle) { mHandle.Lock(); }
    ~HeldHandle() { mHandle.Unlock(); }
    HeldHandle(const HeldHandle&) = delete;
    HeldHandle& operator=(const HeldHandle&) = delete;

private:
    cDbHandle& mHandle;
};

DWORD CellSize(const cString& text) {
    return static_cast<DWORD>(text.Length() + 1);
}

} // namespace

cTableRowList::cTableRowList(cStructureFieldList* fields) : mFields(fields) {}

cTableRowList::~cTableRowList() = default;

void cTableRowList::AddEmptyRow() {
    InsertRow(mRows.size());
}

const cString& cTableRowList::GetCell(std::size_t row, std::size_t column) const {
    return mRows.at(row)->GetCell(column);
}

void cTableRowList::SetCell(std::size_t row, std::size_t column, const cString& text) {
    cTableRow& cells = *mRows.at(row);
    // The old text is measured before it is overwritten: changing "ab" to "abcd" takes off 3 and
    // adds 5.
    mSerializedSize -= CellSize(cells.GetCell(column));
    mSerializedSize += CellSize(text);
    cells.SetCell(column, text);
}

void cTableRowList::InsertRow(std::size_t index) {
    if (index > mRows.size())
        index = mRows.size();
    mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<cTableRow>());
    // Five empty cells are five zero bytes in the block, so a new row adds 5.
    mSerializedSize += cTableRow::kCells;
}

void cTableRowList::DeleteRow(std::size_t index) {
    if (index >= mRows.size())
        return;
    // Measured before the erase, while the texts still exist.
    for (std::size_t column = 0; column < cTableRow::kCells; ++column)
        mSerializedSize -= CellSize(mRows[index]->GetCell(column));
    mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(index));
    if (mRows.empty())
        InsertRow(0);
}

void cTableRowList::ParseRows(const BYTE* block, DWORD size) {
    mRows.clear();
    mSerializedSize = 0;
    if (!block) {
        AddEmptyRow();
        return;
    }
    const char* at = reinterpret_cast<const char*>(block);
    DWORD left = size;
    while (left > 0) {
        AddEmptyRow();
        for (std::size_t column = 0; column < cTableRow::kCells && left > 0; ++column) {
            const void* zero = std::memchr(at, 0, left);
            // A last cell without its zero ends the table with what it has.
            const DWORD length =
                zero ? static_cast<DWORD>(static_cast<const char*>(zero) - at) : left;
            SetCell(mRows.size() - 1, column, cString(std::string_view(at, length)));
            // A zero that was found is used up with its cell. The three bytes a, 0, b use 2 and
            // then 1, which leaves nothing and ends both loops.
            const DWORD used = zero ? length + 1 : length;
            at += used;
            left -= used;
        }
    }
    // Reached with a block of size 0, where the loop never ran.
    if (mRows.empty())
        AddEmptyRow();
}

std::string cTableRowList::SerializeRows() const {
    std::string block;
    block.reserve(mSerializedSize);
    for (const auto& row : mRows)
        for (std::size_t column = 0; column < cTableRow::kCells; ++column) {
            block += row->GetCell(column).View();
            block += '\0';
        }
    return block;
}

void cTableRowList::LoadTable() {
    std::unique_ptr<cDbHandle> table = mFields->StructureOp1076();
    if (!table) {
        ParseRows(nullptr, 0);
        return;
    }
    // Declared after the table, so it unlocks before the handle is destroyed, and the data stays
    // locked while it is parsed.
    HeldHandle held(*table);
    DWORD size = 0;
    const void* data = table->GetData(&size);
    ParseRows(static_cast<const BYTE*>(data), size);
}

void cTableRowList::SaveTable() {
    cDbSession& session = *mFields->GetSession();
    cDbHandle table(&session, cDbHandle::kKindRecord);
    const std::string block = SerializeRows();
    {
        // The lock ends with this block, before the handle is passed to StructureOp1077.
        HeldHandle held(table);
        session.Check(DbSetData(session.GetSessionNumber(), table.GetHandle(), block.data(),
                                static_cast<DWORD>(block.size())),
                      __LINE__);
    }
    mFields->StructureOp1077(table);
}
