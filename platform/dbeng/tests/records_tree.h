#pragma once
// A records table whose ids do not rise, made from a real database's bytes as
// a file written by another program could be: one cell pointer of a leaf page
// of the records' tree changed, and the page sealed again with the engine's
// own checksum, so that every page matches its checksum and only the order of
// the ids is wrong. The tree is read from the file's bytes alone.

#include "platform/dbeng/checksum_vfs.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace dbtest {

class RecordsTree {
public:
    explicit RecordsTree(std::string bytes) : mBytes(std::move(bytes)) {
        if (mBytes.size() < 100 || mBytes.compare(0, 15, "SQLite format 3") != 0)
            throw std::runtime_error("not a database file");
        mPageSize = Big(16, 2) == 1 ? 65536 : Big(16, 2);
        mRoot = FindTable("records", 1);
        if (!mRoot)
            throw std::runtime_error("no records table");
    }

    // The first leaf page of the records' tree and its number of cells (one
    // record each, their ids 1, 2, ... where nothing was deleted).
    std::uint32_t FirstLeaf() const {
        std::uint32_t page = mRoot;
        while (Type(page) == kInteriorTable)
            page = static_cast<std::uint32_t>(Big(CellAt(page, 0), 4));
        return page;
    }
    int Cells(std::uint32_t page) const { return static_cast<int>(Big(Header(page) + 3, 2)); }

    // Points the cell at place `at` of `page` at the cell `back` places before
    // it (its id then repeats the one `back` places before, or comes after a
    // later one), and seals the page again.
    void PointBack(std::uint32_t page, int at, int back) {
        const std::size_t pointers = Header(page) + 8;
        const std::size_t to = pointers + 2 * static_cast<std::size_t>(at);
        const std::size_t from = pointers + 2 * static_cast<std::size_t>(at - back);
        mBytes[to] = mBytes[from];
        mBytes[to + 1] = mBytes[from + 1];
        Seal(page);
    }

    const std::string& bytes() const { return mBytes; }

private:
    static constexpr int kInteriorTable = 0x05;
    static constexpr int kLeafTable = 0x0D;

    std::size_t Start(std::uint32_t page) const { return (page - 1) * std::size_t{mPageSize}; }
    std::size_t Header(std::uint32_t page) const { return Start(page) + (page == 1 ? 100 : 0); }
    int Type(std::uint32_t page) const { return Byte(Header(page)); }
    int Byte(std::size_t at) const { return static_cast<unsigned char>(mBytes.at(at)); }
    std::uint64_t Big(std::size_t at, int n) const {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | static_cast<std::uint64_t>(Byte(at + static_cast<std::size_t>(i)));
        return v;
    }
    std::size_t CellAt(std::uint32_t page, int k) const {
        const std::size_t header = Header(page);
        const std::size_t pointers = header + (Type(page) == kInteriorTable ? 12 : 8);
        return Start(page) + Big(pointers + 2 * static_cast<std::size_t>(k), 2);
    }
    std::uint64_t Varint(std::size_t& at) const {
        std::uint64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            const int b = Byte(at++);
            if (i == 8)
                return (v << 8) | static_cast<std::uint64_t>(b);
            v = (v << 7) | static_cast<std::uint64_t>(b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    }
    // The root page of the table `name` in the schema's tree below `page`.
    std::uint32_t FindTable(const std::string& name, std::uint32_t page) const {
        const int cells = Cells(page);
        if (Type(page) == kInteriorTable) {
            for (int k = 0; k <= cells; ++k) {
                const std::size_t child =
                    k < cells ? CellAt(page, k) : Header(page) + 8; // the right-most child
                if (std::uint32_t found =
                        FindTable(name, static_cast<std::uint32_t>(Big(child, 4))))
                    return found;
            }
            return 0;
        }
        if (Type(page) != kLeafTable)
            return 0;
        for (int k = 0; k < cells; ++k) {
            std::size_t at = CellAt(page, k);
            Varint(at); // the payload's size
            Varint(at); // the row id
            std::size_t column = at;
            const std::uint64_t headerSize = Varint(at);
            const std::size_t headerEnd = column + headerSize;
            // type, name, tbl_name, rootpage, sql
            std::uint64_t types[5] = {};
            for (auto& t : types)
                t = at < headerEnd ? Varint(at) : 0;
            column = headerEnd;
            auto size = [](std::uint64_t t) -> std::size_t {
                static const std::size_t ints[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
                return t >= 12 ? static_cast<std::size_t>((t - 12) / 2) : ints[t < 10 ? t : 0];
            };
            const std::string type = mBytes.substr(column, size(types[0]));
            column += size(types[0]);
            const std::string table = mBytes.substr(column, size(types[1]));
            column += size(types[1]) + size(types[2]);
            if (type == "table" && table == name && types[3] >= 1 && types[3] <= 6)
                return static_cast<std::uint32_t>(Big(column, static_cast<int>(size(types[3]))));
        }
        return 0;
    }
    void Seal(std::uint32_t page) {
        auto* p = reinterpret_cast<unsigned char*>(mBytes.data() + Start(page));
        std::uint64_t sum = dbeng::PageChecksum(p, mPageSize, page);
        for (int i = 0; i < dbeng::kPageChecksumBytes; ++i, sum >>= 8)
            p[mPageSize - dbeng::kPageChecksumBytes + static_cast<std::size_t>(i)] =
                static_cast<unsigned char>(sum);
    }

    std::string mBytes;
    std::uint32_t mPageSize = 0;
    std::uint32_t mRoot = 0;
};

} // namespace dbtest
