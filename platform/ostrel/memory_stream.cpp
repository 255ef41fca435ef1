/*
 * Keeps a growing byte stream in a block from the OSTVMOS functions, which is locked only while
 * bytes are copied or cleared. Writes and lengthening go through EnsureRoom, which may replace the
 * block, so the lock is always taken after it. The position never passes the length, and the
 * length never passes the capacity; the subtractions in the methods depend on this.
 */
#include "platform/ostrel/memory_stream.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream_exception.h"

#include "libsupport/virmem/virmem.h"

#include <algorithm>
#include <cstring>
#include <limits>

OSTREL_DEFINE_CLASS(cMemoryStream, cStream)

namespace {

// Locks a block for one operation and unlocks it at the end, whatever happens.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block)
        : mBlock(block), mBytes(static_cast<BYTE*>(OSTVMOSLOCK(block))) {
        // A throw here means the destructor does not run, so a lock that was never obtained is not
        // released.
        if (!mBytes)
            throw cCodedException(0, kCodedKindRefused, "memory stream block cannot be locked");
    }
    ~BlockLock() { OSTVMOSUNLOCK(mBlock); }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    BYTE* bytes() const { return mBytes; }

private:
    HGLOBAL mBlock;
    BYTE* mBytes;
};

} // namespace

cMemoryStream::cMemoryStream(DWORD initialSize) {
    // At least one byte is requested even for an empty stream, so a null block can only mean a
    // failed allocation or a stream that was moved away.
    const DWORD size = std::max<DWORD>(initialSize, 1);
    mBlock = OSTVMOSALLOC(size);
    if (!mBlock)
        throw cCodedException::NoMemory(size);
}

cMemoryStream cMemoryStream::FromBytes(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<DWORD>::max())
        throw cCodedException::NoMemory(std::numeric_limits<DWORD>::max());
    cMemoryStream stream(static_cast<DWORD>(bytes.size()));
    stream.WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    // Writing left the position at the end; readers expect to start at the first byte.
    stream.SetPosition(0);
    return stream;
}

cMemoryStream::cMemoryStream(cMemoryStream&& other) noexcept
    : cStream(), mBlock(other.mBlock), mLength(other.mLength), mPosition(other.mPosition) {
    // Ownership passes to the new object; without the null both destructors would free the same
    // block.
    other.mBlock = nullptr;
    other.mLength = 0;
    other.mPosition = 0;
}

cMemoryStream::~cMemoryStream() {
    if (mBlock)
        OSTVMOSFREE(mBlock);
}

DWORD cMemoryStream::GetCapacity() const {
    return mBlock ? OSTVMOSGETSIZE(mBlock) : 0;
}

void cMemoryStream::SetPosition(DWORD position) {
    if (position > mLength)
        throw cStreamException(cStreamException::Cause::BadPosition,
                               "position " + std::to_string(position) + " beyond the end " +
                                   std::to_string(mLength));
    mPosition = position;
}

void cMemoryStream::EnsureRoom(DWORD needed) {
    if (!mBlock)
        throw cStreamException(cStreamException::Cause::BadPosition, "stream was moved away");
    const DWORD room = OSTVMOSGETSIZE(mBlock);
    if (needed <= room)
        return;
    // Doubling keeps a run of small writes from resizing each time. With room 100 and 120 needed,
    // 200 is tried first and then 120; with 250 needed, 250 is tried at once and there is no
    // second attempt.
    DWORD grown =
        room > std::numeric_limits<DWORD>::max() / 2 ? std::numeric_limits<DWORD>::max() : room * 2;
    grown = std::max(grown, needed);
    HGLOBAL bigger = OSTVMOSRESIZE(mBlock, grown);
    if (!bigger && grown > needed) {
        grown = needed; // doubling may be too much; the exact size may still fit
        bigger = OSTVMOSRESIZE(mBlock, grown);
    }
    if (!bigger)
        throw cCodedException::NoMemory(grown);
    mBlock = bigger;
}

void cMemoryStream::ReadBlock(void* buffer, DWORD* count) {
    if (!count)
        return;
    // A read is all or nothing: with 10 bytes left, asking for 12 throws and moves neither the
    // position nor the count.
    if (*count > mLength - mPosition)
        throw cStreamException(cStreamException::Cause::EndOfData,
                               "read of " + std::to_string(*count) + " bytes with " +
                                   std::to_string(mLength - mPosition) + " left");
    if (*count == 0)
        return;
    BlockLock lock(mBlock);
    std::memcpy(buffer, lock.bytes() + mPosition, *count);
    mPosition += *count;
}

void cMemoryStream::Write(const void* buffer, DWORD* count) {
    if (!count || *count == 0)
        return;
    // Tested by subtraction because the sum could wrap around 32 bits and pass for a small end.
    if (*count > std::numeric_limits<DWORD>::max() - mPosition)
        throw cCodedException::NoMemory(std::numeric_limits<DWORD>::max());
    const DWORD end = mPosition + *count;
    EnsureRoom(end);
    BlockLock lock(mBlock);
    std::memcpy(lock.bytes() + mPosition, buffer, *count);
    mPosition = end;
    // Overwriting in the middle keeps the length: 4 bytes written at position 2 of a 10-byte
    // stream end at 6, and the length stays 10.
    mLength = std::max(mLength, end);
}

void cMemoryStream::SetLength(DWORD length) {
    if (length > mLength) {
        EnsureRoom(length);
        BlockLock lock(mBlock);
        // Shortening leaves old bytes in the block, so lengthening has to clear them or they would
        // show up again as data.
        std::memset(lock.bytes() + mLength, 0, length - mLength);
    }
    mLength = length;
    mPosition = std::min(mPosition, mLength);
}

std::string cMemoryStream::Bytes() const {
    if (mLength == 0 || !mBlock)
        return {};
    BlockLock lock(mBlock);
    return std::string(reinterpret_cast<const char*>(lock.bytes()), mLength);
}
