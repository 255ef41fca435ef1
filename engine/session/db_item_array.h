#pragma once
// cDbItemArray: a copy of one of the blocks the engine keeps for the front
// end (the per-user settings records, kind 30; the task table, kind 35; the
// item array of a task kind), in a growable engine block, and the keyed
// record store that the settings block holds.
//
// Record-store block:
//   0   2  use counter: the stamp given to the record stored last
//   2   2  record count
//   4   2  record size (64 in a new block; 0: the block holds nothing yet)
//   6  10  not used
//  16   .  the records: a 16-bit use stamp, a zero-terminated key from byte 2,
//          then the caller's data
// Keys compare with the letters A to Z folded. The block grows by one record
// per new key while it stays within kRecordStoreLimit bytes; past that, a new
// key drops the record in slot 0 (the last record moves there).

#include "platform/ostrel/object.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cDbSession;

inline constexpr WORD kBlockSettings = 30;
inline constexpr WORD kBlockTaskTable = 35;
inline constexpr DWORD kRecordStoreLimit = 0xF000;
inline constexpr WORD kRecordStoreHeader = 16;
inline constexpr WORD kRecordStoreRecordSize = 64;

class cDbItemArray : public cObject {
public:
    // Allocates the 4096-byte buffer; no memory: cCodedException(4096, 1).
    cDbItemArray(cDbSession* session, WORD kind);
    ~cDbItemArray() override;
    cDbItemArray(const cDbItemArray&) = delete;
    cDbItemArray& operator=(const cDbItemArray&) = delete;

    // Copies the engine's block into the buffer; answers the engine's status
    // (the store takes a block it could not have as empty).
    WORD LoadBlock(WORD update);
    // Stores the buffer as the block; checked (cEngineError).
    void SaveBlock();
    // The locked buffer; `size` (when given) receives its size.
    void* LockData(DWORD* size);
    void UnlockData();
    DWORD DataSize() const;
    // Reallocates the buffer; cCodedException(size, 1) when it cannot be.
    void Resize(WORD size);

    // The record stored under `key` (record size bytes, at least 64), or a
    // zeroed one with the key at byte 2 when none is. A key longer than the
    // record size less 3 is refused (cEngineError DBERR_BADARGUMENT).
    std::vector<BYTE> FetchRecord(const char* key, WORD update);
    // Stores the record (`size` bytes, its key at byte 2) over the one of
    // the same key, or as a new one, gives it a new stamp and saves the
    // block. A record shorter than the record size, or whose key does not
    // fit it, is refused (cEngineError DBERR_BADARGUMENT), nothing changed.
    void StoreRecord(const BYTE* record, DWORD size);

    WORD GetUpdateFlag() const { return mUpdateFlag; }

private:
    // Offsets into the buffer, taken again after every reallocation.
    WORD RecordSize(const BYTE* data) const;
    int Find(const BYTE* data, const char* key) const;
    WORD NewStamp(BYTE* data);

    cDbSession* mSession;
    WORD mKind;
    DWORD mBlockId = 0;
    WORD mSessionNumber;
    WORD mEngineWord = 0;
    DWORD mBuffer = 0;
    WORD mUpdateFlag = 0;
};
