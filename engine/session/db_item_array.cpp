/*
 * Keeps a working copy of one engine block in a growable buffer and, when the block is a record
 * store, finds and replaces its records by key. A fetch loads the block and returns a copy of the
 * record; the caller changes that copy and hands it to the store, which puts it in the buffer and
 * saves the whole block. The store does not load: it works on the buffer as last loaded, and the
 * save passes the block ID that the load received. Addresses into the buffer come from a lock and
 * are stale after a reallocation.
 */
#include "engine/session/db_item_array.h"

#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kInitialSize = 4096;

WORD Get16(const BYTE* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

void Put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>(value >> 8);
}

// Either key may be shorter than `room`: its zero differs from the other key's byte or ends the
// comparison, so nothing is read past it.
bool KeysEqual(const char* a, const char* b, std::size_t room) {
    for (std::size_t i = 0; i < room; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
    // Keys that fill the room without a zero are equal when all their bytes match.
    return true;
}

// The block stays locked for the length of one store or fetch.
class Locked {
public:
    // The reference lets Resize put a moved block's handle straight into the owner's field.
    explicit Locked(DWORD& buffer) : mBuffer(buffer) { Take(); }
    ~Locked() {
        if (mData)
            UnlockEngineBlock(mBuffer);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    BYTE* Data() const { return mData; }
    DWORD Size() const { return EngineBlockSize(mBuffer); }
    // Grows or shrinks the block; the data's address is taken again, since
    // the block may move.
    void Resize(DWORD size) {
        UnlockEngineBlock(mBuffer);
        mData = nullptr;
        const DWORD moved = ReAllocEngineBlock(mBuffer, size);
        if (moved)
            mBuffer = moved;
        // Locked again even after a failed reallocation: the old block is still the owner's, and
        // the destructor's unlock needs a lock to match.
        Take();
        if (!moved)
            throw cCodedException::NoMemory(size);
    }

private:
    void Take() {
        mData = static_cast<BYTE*>(LockEngineBlock(mBuffer));
        if (!mData)
            throw cCodedException::NoMemory(EngineBlockSize(mBuffer));
    }
    DWORD& mBuffer;
    BYTE* mData = nullptr;
};

} // namespace

cDbItemArray::cDbItemArray(cDbSession* session, WORD kind)
    : mSession(session), mKind(kind), mSessionNumber(session ? session->GetSessionNumber() : 0) {
    mBuffer = AllocEngineBlock(kInitialSize);
    if (!mBuffer)
        throw cCodedException::NoMemory(kInitialSize);
}

cDbItemArray::~cDbItemArray() {
    FreeEngineBlock(mBuffer);
}

WORD cDbItemArray::LoadBlock(WORD update) {
    const WORD status =
        DbAllocBlock(mSessionNumber, mBuffer, mKind, update, &mBlockId, &mEngineWord);
    if (mSession)
        mSession->ThrowIfFailed();
    return status;
}

void cDbItemArray::SaveBlock() {
    WORD status = 0;
    {
        Locked locked(mBuffer);
        // The engine call takes the size as a WORD, so it is capped before the cast; bytes past
        // DB_MAXBLOCK are not stored.
        const DWORD size = std::min<DWORD>(locked.Size(), DB_MAXBLOCK);
        status = DbReallocBlock(mSessionNumber, locked.Data(), static_cast<WORD>(size), mBlockId);
    }
    if (mSession)
        mSession->Check(status, __LINE__);
    else
        CheckEngineStatus(mSessionNumber, status, __LINE__, 0);
}

void* cDbItemArray::LockData(DWORD* size) {
    if (size)
        *size = EngineBlockSize(mBuffer);
    return LockEngineBlock(mBuffer);
}

void cDbItemArray::UnlockData() {
    UnlockEngineBlock(mBuffer);
}

DWORD cDbItemArray::DataSize() const {
    return EngineBlockSize(mBuffer);
}

void cDbItemArray::Resize(WORD size) {
    const DWORD moved = ReAllocEngineBlock(mBuffer, size);
    if (!moved)
        throw cCodedException::NoMemory(size);
    // Assigned only on success, so after a failure the old block is still owned and the destructor
    // frees it.
    mBuffer = moved;
}

// ---- the keyed record store ----------------------------------------------------------

WORD cDbItemArray::RecordSize(const BYTE* data) const {
    // 0 means an empty store, and also a buffer too small for the 16-byte header, whose size field
    // is then not read.
    return EngineBlockSize(mBuffer) >= kRecordStoreHeader ? Get16(data + 4) : 0;
}

int cDbItemArray::Find(const BYTE* data, const char* key) const {
    const WORD size = RecordSize(data);
    // A record needs its two stamp bytes and at least one key byte.
    if (size < 3)
        return -1;
    const DWORD room = EngineBlockSize(mBuffer);
    const WORD count = Get16(data + 2);
    for (WORD i = 0; i < count; ++i) {
        const DWORD at = kRecordStoreHeader + DWORD{i} * size;
        // A count the block cannot hold ends the search at its end.
        if (at + size > room)
            break;
        if (KeysEqual(reinterpret_cast<const char*>(data + at + 2), key, size - 2u))
            return i;
    }
    return -1;
}

std::vector<BYTE> cDbItemArray::FetchRecord(const char* key, WORD update) {
    LoadBlock(update);
    mUpdateFlag = update;
    Locked locked(mBuffer);
    const WORD size = RecordSize(locked.Data());
    const std::size_t keyLength = std::strlen(key);
    // The 3 is the stamp's two bytes and the key's ending zero: with 64-byte records a key of 61
    // characters passes and one of 62 is refused.
    if (keyLength + 3 > std::max<WORD>(size, kRecordStoreRecordSize))
        throw cEngineError(mSessionNumber, DBERR_BADARGUMENT, __LINE__);
    // Zero-filled, so a new record is blank after its key and a stored one of less than 64 bytes
    // is padded.
    std::vector<BYTE> result(std::max<WORD>(size, kRecordStoreRecordSize), 0);
    const int found = size ? Find(locked.Data(), key) : -1;
    if (found >= 0)
        std::memcpy(result.data(), locked.Data() + kRecordStoreHeader + found * size, size);
    else
        std::memcpy(result.data() + 2, key, keyLength + 1);
    return result;
}

WORD cDbItemArray::NewStamp(BYTE* data) {
    WORD counter = static_cast<WORD>(Get16(data) + 1);
    if (counter == 0) {
        // The counter wrapped: the stamps keep their order at a quarter of
        // their value, below the counter's new start.
        const WORD size = RecordSize(data);
        const WORD count = Get16(data + 2);
        for (WORD i = 0; i < count; ++i) {
            BYTE* record = data + kRecordStoreHeader + DWORD{i} * size;
            Put16(record, static_cast<WORD>(Get16(record) / 4 + 1));
        }
        // The highest old stamp, 0xFFFF, has become 0xFFFF / 4 + 1 = 0x4000, so 0x4001 is still
        // above them all.
        counter = 0x4001;
    }
    Put16(data, counter);
    return counter;
}

void cDbItemArray::StoreRecord(const BYTE* record, DWORD recordBytes) {
    {
        Locked locked(mBuffer);
        WORD size = RecordSize(locked.Data());
        const WORD wanted = size ? size : kRecordStoreRecordSize;
        const char* key = reinterpret_cast<const char*>(record + 2);
        // Tested before the buffer changes. The length test comes first, so strnlen stays inside
        // the record; with 64-byte records a key without a zero in its room gives 62, more than
        // 61, and is refused.
        if (wanted < 3 || recordBytes < wanted || strnlen(key, wanted - 2u) > wanted - 3u)
            throw cEngineError(mSessionNumber, DBERR_BADARGUMENT, __LINE__);
        // An empty store is cut down to its header with counter 1 and no records; the first record
        // then grows it to 80 bytes and gets stamp 2.
        if (size == 0) {
            BYTE header[kRecordStoreHeader] = {};
            Put16(header, 1);
            Put16(header + 4, kRecordStoreRecordSize);
            locked.Resize(kRecordStoreHeader);
            std::memcpy(locked.Data(), header, sizeof header);
            size = kRecordStoreRecordSize;
        }
        // A count the buffer cannot hold is taken as far as the records reach.
        WORD count = static_cast<WORD>(
            std::min<DWORD>(Get16(locked.Data() + 2), (locked.Size() - kRecordStoreHeader) / size));
        int slot = Find(locked.Data(), key);
        if (slot < 0) {
            const DWORD grown = locked.Size() + size;
            // With 64-byte records, 959 of them take 16 + 959 * 64 = 61392 bytes; one more would
            // need 61456, past the limit of 61440.
            if (grown > kRecordStoreLimit) {
                // Full: the record in slot 0 goes, the last one takes its place.
                if (count > 0) {
                    --count;
                    if (count > 0)
                        std::memmove(locked.Data() + kRecordStoreHeader,
                                     locked.Data() + kRecordStoreHeader + DWORD{count} * size,
                                     size);
                }
            } else {
                locked.Resize(grown);
            }
            // The new record goes behind the kept ones: in a full block of 959, the last moves to
            // slot 0 and the new one takes slot 958.
            slot = count;
            ++count;
        }
        // Written before NewStamp runs, which on a wrap walks this many records.
        Put16(locked.Data() + 2, count);
        BYTE* target = locked.Data() + kRecordStoreHeader + DWORD(slot) * size;
        std::memcpy(target, record, size);
        // Stamped after the copy, which brings the caller's old stamp along.
        Put16(target, NewStamp(locked.Data()));
    }
    SaveBlock();
    // Not reached when the save throws, so the flag then stays as the fetch set it.
    mUpdateFlag = 0;
}
