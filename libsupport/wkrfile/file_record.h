#pragma once
// The file record behind a file handle, kept in a memory-glue handle and
// locked only for the length of an operation, and the guards every operation
// takes.

#include "libsupport/virmem/virmem.h"
#include "libsupport/wkrfile/wkrfile.h"

namespace wkrfile {

// 118 bytes of fields (120 with the alignment of the descriptor). The first
// 112 bytes are the information record of OSTQFILEINFO.
struct FileRecord {
    OSTFILEINFO info; //   0
    WORD lastError;   // 112: the code of the last positioning call
    WORD temporary;   // 114: 1 for a file made by OSTGETTEMPFILE
    HFILE dosHandle;  // 116: the descriptor; -1 before the file is open or after a failed close
};
static_assert(offsetof(FileRecord, lastError) == 112);
static_assert(offsetof(FileRecord, temporary) == 114);
static_assert(offsetof(FileRecord, dosHandle) == 116);

// Locks a file handle's record for the guard's life. A handle of 0, one with a
// high word, one whose block is too small for a record or that cannot be
// locked gives no record.
class RecordLock {
public:
    explicit RecordLock(OSTHANDLE handle);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    FileRecord* get() const { return mRecord; }
    FileRecord* operator->() const { return mRecord; }
    explicit operator bool() const { return mRecord != nullptr; }
    // Unlocks now (before the handle is freed).
    void Release();

private:
    OSTHANDLE mHandle = 0;
    FileRecord* mRecord = nullptr;
};

// Sets the error mode from a record's options and puts the old mode back.
class ErrorModeGuard {
public:
    explicit ErrorModeGuard(WORD options);
    ~ErrorModeGuard();
    ErrorModeGuard(const ErrorModeGuard&) = delete;
    ErrorModeGuard& operator=(const ErrorModeGuard&) = delete;

private:
    UINT mOldMode;
};

// Opens a file into a new record (OSTOPEN's work). `temporary` marks the
// record as one of a file made by OSTGETTEMPFILE.
WORD OpenRecord(OSTHANDLE* handle, const char* path, DWORD openFlags, WORD access, WORD share,
                WORD options, DWORD value, bool temporary);

// Positions the record's file and records the answer as its last error.
WORD SeekRecord(FileRecord& record, LONG offset, int origin, LONG* position);

// Whether `text` is a counted text that may be handed on as a file name.
bool IsUsablePath(const char* text);

} // namespace wkrfile
