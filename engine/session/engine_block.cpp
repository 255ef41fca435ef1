#include "engine/session/engine_block.h"

#include "engine/session/db_session.h"

#include "platform/ostrel/coded_exception.h"

#include <cstring>

EngineBlock::EngineBlock(DWORD size) : mBlock(cDbSession::AllocEngineBlock(size)) {
    if (!mBlock)
        throw cCodedException::NoMemory(size);
}

EngineBlock::~EngineBlock() {
    cDbSession::FreeEngineBlock(mBlock);
}

DWORD EngineBlock::Size() const {
    return cDbSession::EngineBlockSize(mBlock);
}

namespace {

// Locks a block for the length of a read.
class BlockLock {
public:
    explicit BlockLock(DWORD block) : mBlock(block) {
        mBytes = static_cast<const char*>(cDbSession::LockEngineBlock(block));
        mSize = mBytes ? cDbSession::EngineBlockSize(block) : 0;
    }
    ~BlockLock() {
        if (mBytes)
            cDbSession::UnlockEngineBlock(mBlock);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    const char* Bytes() const { return mBytes; }
    std::size_t Size() const { return mSize; }

private:
    DWORD mBlock;
    const char* mBytes = nullptr;
    std::size_t mSize = 0;
};

} // namespace

template <class F> void EngineBlock::Walk(F&& each) const {
    BlockLock lock(mBlock);
    if (!lock.Bytes())
        throw cCodedException(0, kCodedKindRefused, "The engine block could not be locked.");
    std::size_t at = 0;
    while (at < lock.Size()) {
        const void* end = std::memchr(lock.Bytes() + at, 0, lock.Size() - at);
        std::size_t length =
            end ? static_cast<const char*>(end) - (lock.Bytes() + at) : lock.Size() - at;
        if (!each(std::string_view(lock.Bytes() + at, length)))
            return;
        at += length + 1;
    }
}

cString EngineBlock::Text() const {
    cString text;
    Walk([&](std::string_view item) {
        text = item;
        return false;
    });
    return text;
}

std::unique_ptr<cOrderedCollection> EngineBlock::CountedList(std::size_t count) const {
    auto list = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    if (count == 0)
        return list;
    Walk([&](std::string_view item) {
        list->Add(std::make_unique<cString>(item));
        return list->Count() < count;
    });
    return list;
}

std::unique_ptr<cOrderedCollection> EngineBlock::TerminatedList() const {
    auto list = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    Walk([&](std::string_view item) {
        if (item.empty())
            return false;
        list->Add(std::make_unique<cString>(item));
        return true;
    });
    return list;
}
