#pragma once
// The engine's own VFS over SQLite's default one. Every page of a database
// file (the database file and its index file alike) carries a checksum of
// its other bytes in the page's last 8 bytes, which SQLite keeps reserved:
// written as the page is written, and checked as it is read, so a page that
// a bad disk, a truncated copy or a flipped byte changed is refused
// (SQLITE_IOERR_DATA) instead of being read as if it were sound. A file
// whose first page reserves no such bytes (one made before checksums were
// kept) is read and written as it is until it is written whole again.
// Whenever the first page is read, the file's size must be a whole number
// of pages and agree with the page count its header keeps.

#include <cstddef>
#include <cstdint>
#include <string>

struct sqlite3;

namespace dbeng {

// The bytes each page reserves for its checksum.
constexpr int kPageChecksumBytes = 8;

// The name of the VFS, registered (not as the default) on the first call.
// Throws std::runtime_error when SQLite refuses it.
const char* ChecksumVfsName();

// The checksum a page of `size` bytes keeps in its last 8 bytes: of every
// byte before them and of its page number (1 for the first page), so a page
// found in another page's place is refused too.
std::uint64_t PageChecksum(const unsigned char* page, std::size_t size, std::uint32_t pageNumber);
// Whether the page's last 8 bytes hold its checksum.
bool PageChecksumHolds(const unsigned char* page, std::size_t size, std::uint32_t pageNumber);

// The page of a file of `pageSize`-byte pages that holds the byte at 2^30,
// which SQLite keeps for its locks and never reads or writes: a file past
// 1 GiB has it, without a checksum, and it is never held to one.
constexpr std::uint32_t kLockByteOffset = 0x40000000;
constexpr std::uint32_t LockBytePage(std::uint32_t pageSize) {
    return pageSize ? kLockByteOffset / pageSize + 1 : 0;
}

// The damage the VFS found in one of the connection's files since it was
// last asked: which database of the connection ("main", "idx", ...), its
// file and what is wrong with it. Taking it clears it. Empty schema when
// none was found.
struct FoundDamage {
    std::string schema;
    std::string file;
    std::string what;
};
FoundDamage TakeFoundDamage(sqlite3* db);

// Whether a first page whose header reserves no room for checksums holds
// the checksum it would hold with the room: a file of checksums whose header
// byte was changed.
bool HeaderLostChecksums(const unsigned char* firstPage, std::size_t size);

// What the header of a database file says of its size, read from its first
// 100 bytes: 0 for a page size it cannot have.
struct FileHeaderShape {
    std::uint32_t pageSize = 0;
    std::uint32_t pageCount = 0; // 0 when the header's count is not kept up to date
    int reserved = 0;
};
FileHeaderShape ReadHeaderShape(const unsigned char* header);
// Why a file of `fileSize` bytes does not fit its header, empty when it does.
std::string ShapeFault(const FileHeaderShape& shape, std::int64_t fileSize);

} // namespace dbeng
