#include "platform/dbeng/checksum_vfs.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace dbeng {

namespace {

// A file control of this VFS: hands over the damage a file has noted (a
// Note*) and clears it.
constexpr int kTakeDamageControl = 0x5A560001;

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;

constexpr std::uint64_t RotateLeft(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// A lane's step: for a given lane value a bijection of the word, so a
// changed word always changes the lane, and every later step keeps it changed.
constexpr std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t LoadLittle64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

void StoreLittle64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = static_cast<unsigned char>(v);
}

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// What a file of the VFS has found wrong since it was last asked.
struct Note {
    enum Kind { None, Checksum, ShortPage, Shape, HeaderReserve } kind = None;
    std::uint32_t page = 0;
    char shape[160] = {};
};

// A file of the VFS: SQLite's file of the VFS beneath follows it in the
// same block of memory.
struct CheckedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
    // A database file (the main one of a connection or an attached one),
    // whose pages are checked; journals and temporary files are not.
    bool database;
    // The first page reserves the checksum's bytes: every page has one.
    bool checksums;
    std::uint32_t pageSize;
    Note note;
};

sqlite3_vfs* Root(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

CheckedFile* Of(sqlite3_file* file) {
    return reinterpret_cast<CheckedFile*>(file);
}

void Learn(CheckedFile* f, const unsigned char* header) {
    const FileHeaderShape shape = ReadHeaderShape(header);
    if (!shape.pageSize)
        return;
    f->pageSize = shape.pageSize;
    f->checksums = shape.reserved == kPageChecksumBytes;
}

void NoteOnce(CheckedFile* f, Note::Kind kind, std::uint32_t page) {
    if (f->note.kind != Note::None)
        return;
    f->note.kind = kind;
    f->note.page = page;
}

// ---- the file's methods

int Close(sqlite3_file* file) {
    CheckedFile* f = Of(file);
    int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    CheckedFile* f = Of(file);
    int rc = f->real->pMethods->xRead(f->real, buffer, amount, offset);
    if (!f->database || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ))
        return rc;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (offset == 0 && amount >= 100 && rc == SQLITE_OK)
        Learn(f, bytes);
    const bool wholePage =
        f->pageSize && static_cast<std::uint32_t>(amount) == f->pageSize && offset % amount == 0;
    if (!wholePage)
        return rc;
    const auto page = static_cast<std::uint32_t>(offset / amount + 1);
    if (page == LockBytePage(f->pageSize))
        return rc;
    if (page == 1 && rc == SQLITE_OK) {
        // The first page is read as a read transaction starts, with the file
        // locked against writers: its size must be the one the header keeps.
        sqlite3_int64 size = 0;
        if (f->real->pMethods->xFileSize(f->real, &size) == SQLITE_OK) {
            const std::string fault = ShapeFault(ReadHeaderShape(bytes), size);
            if (!fault.empty()) {
                if (f->note.kind == Note::None) {
                    NoteOnce(f, Note::Shape, 1);
                    std::snprintf(f->note.shape, sizeof f->note.shape, "%s", fault.c_str());
                }
                return SQLITE_IOERR_DATA;
            }
        }
        if (!f->checksums && HeaderLostChecksums(bytes, f->pageSize)) {
            NoteOnce(f, Note::HeaderReserve, 1);
            return SQLITE_IOERR_DATA;
        }
    }
    if (!f->checksums)
        return rc;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        NoteOnce(f, Note::ShortPage, page);
        return SQLITE_IOERR_DATA;
    }
    if (!PageChecksumHolds(bytes, f->pageSize, page)) {
        NoteOnce(f, Note::Checksum, page);
        return SQLITE_IOERR_DATA;
    }
    return rc;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    CheckedFile* f = Of(file);
    if (!f->database)
        return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (offset == 0 && amount >= 100)
        Learn(f, bytes);
    if (!f->checksums || static_cast<std::uint32_t>(amount) != f->pageSize || offset % amount != 0)
        return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    // The page is written with its checksum; the caller's copy stays as it
    // is. The copy is the call's own: a connection closed as the process
    // ends still writes, after the thread's own storage is gone.
    std::vector<unsigned char> sealed(bytes, bytes + amount);
    const std::size_t body = static_cast<std::size_t>(amount) - kPageChecksumBytes;
    const auto page = static_cast<std::uint32_t>(offset / amount + 1);
    StoreLittle64(sealed.data() + body, PageChecksum(sealed.data(), sealed.size(), page));
    return f->real->pMethods->xWrite(f->real, sealed.data(), amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Of(file)->real->pMethods->xTruncate(Of(file)->real, size);
}
int Sync(sqlite3_file* file, int flags) {
    return Of(file)->real->pMethods->xSync(Of(file)->real, flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Of(file)->real->pMethods->xFileSize(Of(file)->real, size);
}
int Lock(sqlite3_file* file, int level) {
    return Of(file)->real->pMethods->xLock(Of(file)->real, level);
}
int Unlock(sqlite3_file* file, int level) {
    return Of(file)->real->pMethods->xUnlock(Of(file)->real, level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Of(file)->real->pMethods->xCheckReservedLock(Of(file)->real, out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    CheckedFile* f = Of(file);
    if (op == kTakeDamageControl) {
        *static_cast<Note*>(arg) = f->note;
        f->note = Note{};
        return SQLITE_OK;
    }
    return f->real->pMethods->xFileControl(f->real, op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Of(file)->real->pMethods->xSectorSize(Of(file)->real);
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Of(file)->real->pMethods->xDeviceCharacteristics(Of(file)->real);
}
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Of(file)->real->pMethods->xShmMap(Of(file)->real, page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Of(file)->real->pMethods->xShmLock(Of(file)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Of(file)->real->pMethods->xShmBarrier(Of(file)->real);
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Of(file)->real->pMethods->xShmUnmap(Of(file)->real, deleteFlag);
}

// Version 2: no memory-mapped reads, which would pass the checks by.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

// ---- the VFS's methods: all but opening are the root's

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    CheckedFile* f = Of(file);
    new (f) CheckedFile{};
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->name = name;
    f->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = Root(vfs)->xOpen(Root(vfs), name, f->real, flags, outFlags);
    f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Root(vfs)->xDelete(Root(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Root(vfs)->xAccess(Root(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Root(vfs)->xFullPathname(Root(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Root(vfs)->xDlOpen(Root(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Root(vfs)->xDlError(Root(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Root(vfs)->xDlSym(Root(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Root(vfs)->xDlClose(Root(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Root(vfs)->xRandomness(Root(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Root(vfs)->xSleep(Root(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Root(vfs)->xCurrentTime(Root(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Root(vfs)->xGetLastError ? Root(vfs)->xGetLastError(Root(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Root(vfs)->xCurrentTimeInt64(Root(vfs), out);
}

std::string DamageText(const Note& n, const std::string& file) {
    const std::string page = "page " + std::to_string(n.page) + " of " + file;
    switch (n.kind) {
    case Note::Checksum:
        return page + " does not match its checksum";
    case Note::ShortPage:
        return page + " is cut short";
    case Note::Shape:
        return file + ": " + n.shape;
    case Note::HeaderReserve:
        return "the header of " + file + " was changed";
    default:
        return {};
    }
}

} // namespace

std::uint64_t PageChecksum(const unsigned char* page, std::size_t size, std::uint32_t pageNumber) {
    const std::size_t body = size - kPageChecksumBytes;
    // The four lanes are named one by one, so that they stay in registers
    // and their steps overlap: every page read is summed this way.
    std::uint64_t lane0 = pageNumber + kPrime1 + kPrime2, lane1 = pageNumber + kPrime2,
                  lane2 = pageNumber + 0ULL, lane3 = pageNumber - kPrime1;
    std::size_t at = 0;
    for (; at + 32 <= body; at += 32) {
        lane0 = Round(lane0, LoadLittle64(page + at));
        lane1 = Round(lane1, LoadLittle64(page + at + 8));
        lane2 = Round(lane2, LoadLittle64(page + at + 16));
        lane3 = Round(lane3, LoadLittle64(page + at + 24));
    }
    std::uint64_t lane[4] = {lane0, lane1, lane2, lane3};
    for (int k = 0; at + 8 <= body; at += 8, ++k)
        lane[k] = Round(lane[k], LoadLittle64(page + at));
    for (; at < body; ++at)
        lane[0] = (lane[0] ^ page[at]) * kPrime1;
    std::uint64_t h = RotateLeft(lane[0], 1) + RotateLeft(lane[1], 7) + RotateLeft(lane[2], 12) +
                      RotateLeft(lane[3], 18);
    for (std::uint64_t l : lane)
        h = (h ^ Round(0, l)) * kPrime1 + kPrime3;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

bool PageChecksumHolds(const unsigned char* page, std::size_t size, std::uint32_t pageNumber) {
    if (size <= kPageChecksumBytes)
        return false;
    return LoadLittle64(page + size - kPageChecksumBytes) == PageChecksum(page, size, pageNumber);
}

bool HeaderLostChecksums(const unsigned char* firstPage, std::size_t size) {
    if (size < 100 || firstPage[20] == kPageChecksumBytes)
        return false;
    std::vector<unsigned char> copy(firstPage, firstPage + size);
    copy[20] = static_cast<unsigned char>(kPageChecksumBytes);
    return PageChecksumHolds(copy.data(), size, 1);
}

FileHeaderShape ReadHeaderShape(const unsigned char* header) {
    FileHeaderShape shape;
    if (std::memcmp(header, "SQLite format 3", 16) != 0)
        return shape;
    std::uint32_t size = (std::uint32_t{header[16]} << 8) | header[17];
    if (size == 1)
        size = 65536;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0)
        return shape;
    shape.pageSize = size;
    shape.reserved = header[20];
    // The count is kept up to date when the header says it was written by
    // the same change as the rest (the change counter and its copy agree).
    if (Big32(header + 24) == Big32(header + 92))
        shape.pageCount = Big32(header + 28);
    return shape;
}

std::string ShapeFault(const FileHeaderShape& shape, std::int64_t fileSize) {
    if (!shape.pageSize)
        return {};
    if (fileSize % shape.pageSize != 0)
        return "its size of " + std::to_string(fileSize) + " bytes is not a whole number of its " +
               std::to_string(shape.pageSize) + "-byte pages";
    const std::int64_t pages = fileSize / shape.pageSize;
    if (shape.pageCount && pages != shape.pageCount)
        return "its header counts " + std::to_string(shape.pageCount) + " pages but it holds " +
               std::to_string(pages);
    return {};
}

const char* ChecksumVfsName() {
    static const char* const kName = "zevra-checked";
    static std::once_flag once;
    static int registered = SQLITE_ERROR;
    std::call_once(once, [] {
        // The engine reads no memory statistics; without them SQLite takes
        // no global lock for each allocation. Only possible before SQLite
        // starts: when something in the process started it already, the
        // statistics stay on and nothing else changes.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
        if (!root)
            return;
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(CheckedFile)) + root->szOsFile;
        vfs.mxPathname = root->mxPathname;
        vfs.zName = kName;
        vfs.pAppData = root;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = DlOpen;
        vfs.xDlError = DlError;
        vfs.xDlSym = DlSym;
        vfs.xDlClose = DlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        registered = sqlite3_vfs_register(&vfs, 0);
    });
    if (registered != SQLITE_OK)
        throw std::runtime_error("the engine's file layer could not be set up");
    return kName;
}

FoundDamage TakeFoundDamage(sqlite3* db) {
    FoundDamage found;
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema)
            break;
        Note note;
        if (sqlite3_file_control(db, schema, kTakeDamageControl, &note) != SQLITE_OK ||
            note.kind == Note::None || !found.schema.empty())
            continue;
        const char* file = sqlite3_db_filename(db, schema);
        found.schema = schema;
        found.file = file ? file : "";
        found.what = DamageText(note, found.file);
    }
    return found;
}

} // namespace dbeng
