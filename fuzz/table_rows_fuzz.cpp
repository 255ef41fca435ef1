// The reader of the database's five-column table (cTableRowList::ParseRows,
// structure/table/table_row_list.h) over any bytes, as the lookup table
// dialog reads the engine's block. It reads no byte past them, always keeps
// a row, counts the block's size as it would write it, and what it writes
// reads again into the same bytes.

#include "fuzz/fuzz_support.h"
#include "structure/table/table_row_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the bytes, so that a read past them is a finding.
    const std::vector<std::uint8_t> block(data, data + size);
    cTableRowList rows(nullptr);
    rows.ParseRows(block.data(), static_cast<DWORD>(block.size()));
    fuzz::Check(rows.GetRowCount() >= 1);
    const std::string written = rows.SerializeRows();
    fuzz::Check(written.size() == rows.GetSerializedSize());
    fuzz::Check(written.size() == rows.GetRowCount() * cTableRow::kCells + [&] {
        std::size_t text = 0;
        for (std::size_t r = 0; r < rows.GetRowCount(); ++r)
            for (std::size_t c = 0; c < cTableRow::kCells; ++c)
                text += rows.GetCell(r, c).Length();
        return text;
    }());
    cTableRowList again(nullptr);
    again.ParseRows(reinterpret_cast<const BYTE*>(written.data()),
                    static_cast<DWORD>(written.size()));
    fuzz::Check(again.SerializeRows() == written);
    return 0;
}
