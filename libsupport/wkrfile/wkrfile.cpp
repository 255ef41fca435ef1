// Opening, closing and the transfers and positioning of open files.
#include "libsupport/wkrfile/wkrfile.h"

#include "libsupport/wkrfile/dos_error.h"
#include "libsupport/wkrfile/file_record.h"
#include "platform/gkr/counted_text.h"
#include "platform/win/kernel.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace wkrfile {

RecordLock::RecordLock(OSTHANDLE handle) {
    if (handle == 0 || (handle >> 16) != 0 || VYSIZE(handle) < sizeof(FileRecord))
        return;
    void* block = VYLOCK(handle);
    if (block == nullptr)
        return;
    if (reinterpret_cast<std::uintptr_t>(block) % alignof(FileRecord) != 0) {
        VYUNLOCK(handle);
        return;
    }
    mHandle = handle;
    mRecord = static_cast<FileRecord*>(block);
}

RecordLock::~RecordLock() {
    Release();
}

void RecordLock::Release() {
    if (mHandle != 0)
        VYUNLOCK(mHandle);
    mHandle = 0;
    mRecord = nullptr;
}

ErrorModeGuard::ErrorModeGuard(WORD options)
    : mOldMode(SetErrorMode((options & OST_OPTION_FAIL_CRITICAL) ? SEM_FAILCRITICALERRORS : 0)) {}

ErrorModeGuard::~ErrorModeGuard() {
    SetErrorMode(mOldMode);
}

bool IsUsablePath(const char* text) {
    return gkr::StrIsWellFormed(text);
}

namespace {

// Only the access and sharing bits of the caller's values reach the open:
// another bit (delete, parse, exist) would make it do something else.
UINT OpenStyle(WORD access, WORD share) {
    return (UINT(access) & 0x0003) | (UINT(share) & 0x0070);
}

// Copies the counted path into a new memory-glue handle; 0 when there is no
// memory for it.
VYHANDLE CopyPath(const char* path) {
    const DWORD size = DWORD(gkr::StrLength(path)) + 4;
    const VYHANDLE block = VYALLOC(size);
    if (block == 0)
        return 0;
    char* bytes = static_cast<char*>(VYLOCK(block));
    if (bytes == nullptr || !gkr::StrCopyNew(bytes, VYSIZE(block), path)) {
        if (bytes != nullptr)
            VYUNLOCK(block);
        VYFREE(block);
        return 0;
    }
    VYUNLOCK(block);
    return block;
}

void FreeHandle(VYHANDLE handle) {
    if (handle == 0)
        return;
    VYCLRLOCKS(handle);
    VYFREE(handle);
}

} // namespace

WORD OpenRecord(OSTHANDLE* handle, const char* path, DWORD openFlags, WORD access, WORD share,
                WORD options, DWORD value, bool temporary) {
    if (handle == nullptr)
        return OST_INVALID_REQUEST;
    *handle = kOstNoHandle;
    if (!IsUsablePath(path))
        return OST_INVALID_REQUEST;
    const VYHANDLE recordHandle = VYALLOC(sizeof(FileRecord));
    if (recordHandle == 0)
        return OST_NO_RESOURCES;
    RecordLock record(recordHandle);
    if (!record) {
        VYFREE(recordHandle);
        return OST_INVALID_HANDLE;
    }
    new (record.get()) FileRecord{};
    record->dosHandle = HFILE_ERROR;

    OFSTRUCT of{};
    UINT style = OpenStyle(access, share);
    if (openFlags & OST_OPEN_CREATE)
        style |= OF_CREATE;
    HFILE file;
    {
        ErrorModeGuard mode(options);
        file = OpenFile(gkr::StrChars(path), &of, style);
    }
    if (file == HFILE_ERROR) {
        record.Release();
        VYFREE(recordHandle);
        return wkrfile::CodeFromDosError(of.nErrCode == 0 ? 31 : of.nErrCode);
    }

    gkr::DateTimeRecord now{};
    gkr::TimeOp26(&now, gkr::kTimeNowLocal);
    for (auto& dateTime : record->info.dateTime)
        gkr::MemCopy(&dateTime, &now, sizeof now);
    record->info.pathBlock = CopyPath(path);
    record->info.value = value;
    record->info.access = access;
    record->info.share = share;
    record->info.options = options;
    record->dosHandle = file;
    record->temporary = temporary ? 1 : 0;
    record.Release();
    *handle = recordHandle;
    return OST_OK;
}

WORD SeekRecord(FileRecord& record, LONG offset, int origin, LONG* position) {
    const LONG at = _llseek(record.dosHandle, offset, origin);
    if (at == HFILE_ERROR) {
        record.lastError = OST_FAILED;
        return OST_FAILED;
    }
    if (position != nullptr)
        *position = at;
    record.lastError = OST_OK;
    return OST_OK;
}

namespace {

// The most bytes of one piece: no piece crosses a 32 KB boundary of the
// buffer, as the transfers have always been cut.
constexpr std::uintptr_t kPieceBoundary = 0x8000;

UINT PieceSize(const void* at, DWORD rest) {
    const std::uintptr_t room =
        kPieceBoundary - (reinterpret_cast<std::uintptr_t>(at) % kPieceBoundary);
    return static_cast<UINT>(rest < room ? rest : room);
}

constexpr DWORD kFailedCount = 0xFFFFFFFF;

} // namespace

} // namespace wkrfile

using namespace wkrfile;

WKRFILE_API WORD WEP(WORD) {
    return 1;
}

WKRFILE_API WORD OSTOPEN(OSTHANDLE* handle, const char* path, DWORD openFlags, WORD access,
                         WORD share, WORD options, DWORD value) {
    try {
        return OpenRecord(handle, path, openFlags, access, share, options, value, false);
    } catch (...) {
        return OST_NO_RESOURCES;
    }
}

WKRFILE_API WORD OSTCLOSE(OSTHANDLE handle) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    if (record->dosHandle != HFILE_ERROR) {
        if (_lclose(record->dosHandle) == HFILE_ERROR) {
            // The descriptor is released even by a failed close; keeping it
            // would let a later close reach a file opened since.
            record->dosHandle = HFILE_ERROR;
            return OST_FAILED;
        }
        record->dosHandle = HFILE_ERROR;
    }
    // A temporary file stays as any other: its maker may still read it by
    // its name, and deletes it (OSTDELETE) when it is done with it.
    FreeHandle(record->info.pathBlock);
    record.Release();
    FreeHandle(handle);
    return OST_OK;
}

WKRFILE_API WORD OSTFLUSH(OSTHANDLE handle) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    const VYHANDLE pathBlock = record->info.pathBlock;
    const char* path = pathBlock == 0 ? nullptr : static_cast<const char*>(VYLOCK(pathBlock));
    if (path == nullptr)
        return OST_FAILED;
    WORD code = OST_FAILED;
    const LONG position = _llseek(record->dosHandle, 0, 1);
    if (position != HFILE_ERROR) {
        const bool closed = _lclose(record->dosHandle) != HFILE_ERROR;
        record->dosHandle = HFILE_ERROR;
        if (closed) {
            ErrorModeGuard mode(record->info.options);
            record->dosHandle =
                _lopen(gkr::StrChars(path),
                       static_cast<int>(OpenStyle(record->info.access, record->info.share)));
            if (record->dosHandle != HFILE_ERROR &&
                _llseek(record->dosHandle, position, 0) == position)
                code = OST_OK;
        }
    }
    VYUNLOCK(pathBlock);
    return code;
}

WKRFILE_API WORD OSTFILEERROR(OSTHANDLE handle) {
    RecordLock record(handle);
    return record ? record->lastError : OST_INVALID_HANDLE;
}

WKRFILE_API WORD OSTQFILEINFO(OSTHANDLE handle, OSTFILEINFO* info) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    if (info == nullptr)
        return OST_INVALID_REQUEST;
    for (int i = 0; i < 3; ++i)
        gkr::MemCopy(&info->dateTime[i], &record->info.dateTime[i], sizeof(gkr::DateTimeRecord));
    info->pathBlock = record->info.pathBlock;
    info->value = record->info.value;
    info->reserved92 = record->info.reserved92;
    info->reserved96 = record->info.reserved96;
    info->access = record->info.access;
    info->share = record->info.share;
    info->options = record->info.options;
    info->reserved104 = 0;
    info->reserved108 = 0;
    return OST_OK;
}

WKRFILE_API void OSTQPATHSEPCHAR(char* buffer, WORD size) {
    if (size >= 1)
        gkr::StrCopy(buffer, size, "/");
}

WKRFILE_API WORD OSTGETSYSHFILE(OSTHANDLE handle, HFILE* dosHandle) {
    RecordLock record(handle);
    if (!record || dosHandle == nullptr)
        return OST_INVALID_HANDLE;
    *dosHandle = record->dosHandle;
    return OST_OK;
}

WKRFILE_API WORD OSTWRITE(OSTHANDLE handle, const void* buffer, DWORD count, DWORD* written) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    if (written == nullptr || (buffer == nullptr && count != 0))
        return OST_INVALID_REQUEST;
    record->lastError = OST_OK;
    *written = 0;
    if (count == 0)
        return OST_OK;
    ErrorModeGuard mode(record->info.options);
    const auto* at = static_cast<const BYTE*>(buffer);
    DWORD rest = count;
    DWORD total = 0;
    while (rest != 0) {
        const UINT piece = PieceSize(at, rest);
        const UINT done = _lwrite(record->dosHandle, at, piece);
        if (done == static_cast<UINT>(HFILE_ERROR)) {
            *written = kFailedCount;
            return OST_FAILED;
        }
        total += done;
        at += done;
        rest -= done;
        if (done < piece) {
            // Fewer bytes than asked: the disk is full. The caller learns how
            // much reached the file, and that the write failed.
            *written = total;
            return OST_FAILED;
        }
    }
    *written = total;
    return OST_OK;
}

WKRFILE_API WORD OSTREAD(OSTHANDLE handle, void* buffer, DWORD count, DWORD* read) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    if (read == nullptr || (buffer == nullptr && count != 0))
        return OST_INVALID_REQUEST;
    record->lastError = OST_OK;
    *read = 0;
    if (count == 0)
        return OST_OK;
    ErrorModeGuard mode(record->info.options);
    auto* at = static_cast<BYTE*>(buffer);
    DWORD rest = count;
    DWORD total = 0;
    while (rest != 0) {
        const UINT piece = PieceSize(at, rest);
        const UINT done = _lread(record->dosHandle, at, piece);
        if (done == static_cast<UINT>(HFILE_ERROR)) {
            *read = kFailedCount;
            return OST_FAILED;
        }
        total += done;
        at += done;
        rest -= done;
        if (done < piece)
            break; // the end of the file
    }
    *read = total;
    return OST_OK;
}

WKRFILE_API WORD OSTSEEKPOS(OSTHANDLE handle, LONG offset, WORD origin, LONG* position) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    return SeekRecord(*record.get(), offset, origin, position);
}

WKRFILE_API WORD OSTGETPOS(OSTHANDLE handle, LONG* position) {
    return OSTSEEKPOS(handle, 0, 1, position);
}

WKRFILE_API WORD OSTGETEOF(OSTHANDLE handle, LONG* length) {
    return OSTSEEKPOS(handle, 0, 2, length);
}

WKRFILE_API WORD OSTSETEOF(OSTHANDLE handle, LONG length) {
    RecordLock record(handle);
    if (!record)
        return OST_INVALID_HANDLE;
    if (SeekRecord(*record.get(), length, 0, nullptr) != OST_OK)
        return OST_FAILED;
    // A write of nothing cuts the file at the position.
    static const BYTE nothing = 0;
    if (_lwrite(record->dosHandle, &nothing, 0) == static_cast<UINT>(HFILE_ERROR)) {
        record->lastError = OST_FAILED;
        return OST_FAILED;
    }
    record->lastError = OST_OK;
    return OST_OK;
}

WKRFILE_API WORD OSTEOF(OSTHANDLE handle, WORD* code) {
    WORD ignored = 0;
    WORD& out = code != nullptr ? *code : ignored;
    RecordLock record(handle);
    if (!record) {
        out = OST_INVALID_HANDLE;
        return 1;
    }
    LONG current = 0;
    LONG end = 0;
    if (SeekRecord(*record.get(), 0, 1, &current) != OST_OK ||
        SeekRecord(*record.get(), 0, 2, &end) != OST_OK ||
        SeekRecord(*record.get(), current, 0, nullptr) != OST_OK) {
        out = OST_FAILED;
        record->lastError = OST_FAILED;
        return 1;
    }
    out = OST_OK;
    return current == end ? 1 : 0;
}
