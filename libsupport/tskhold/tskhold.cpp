/*
 * Gives each task one object in a block of its own and passes memory calls on to the memory glue.
 * GetPerTaskRecord finds or makes the block under a lock, and PerTaskRecordConstruct falls back on
 * it when the caller brings no object. Destroying only clears fields, so the next construction
 * finds the same address.
 */
#include "libsupport/tskhold/tskhold.h"

#include "libsupport/virmem/virmem.h"
#include "platform/win/kernel.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// A task's own block: 16 bytes of the platform's, then the object.
struct TaskBlock {
    alignas(PerTaskRecord) BYTE reserved[kPerTaskRecordOffset];
    PerTaskRecord record;
};
static_assert(offsetof(TaskBlock, record) == kPerTaskRecordOffset);

// Guards the map of blocks; the self pointer is written outside it.
std::mutex gMutex;

// Blocks by task. A block is never freed or moved while the process runs, so
// a task finds its object at the same address every time.
std::map<HTASK, std::unique_ptr<TaskBlock>>& Blocks() {
    static std::map<HTASK, std::unique_ptr<TaskBlock>> blocks;
    return blocks;
}

} // namespace

TSKHOLD_API WORD WEP(WORD) {
    return 1;
}

TSKHOLD_API void* PerTaskAlloc(DWORD size) {
    return VYALLOCPTR(size);
}

TSKHOLD_API void PerTaskHugeCopy(const void* source, void* destination, DWORD count) {
    if (source == nullptr || destination == nullptr || count == 0)
        return;
    // hmemcpy takes the destination first, the reverse of this function's order.
    hmemcpy(destination, source, static_cast<long>(count));
}

TSKHOLD_API WORD PerTaskFree(void* block) {
    if (block == nullptr)
        return 0;
    return VYFREEPTR(block);
}

TSKHOLD_API DWORD PerTaskSize(void* block) {
    return VYSIZEPTR(block);
}

TSKHOLD_API void* PerTaskRealloc(void* block, DWORD size) {
    return VYREALLOCPTR(block, size);
}

TSKHOLD_API PerTaskRecord* GetPerTaskRecord(WORD) {
    try {
        std::lock_guard lock(gMutex);
        // A new task gets an empty slot first. If making the block fails, the slot stays empty and
        // the next call tries again.
        auto& slot = Blocks()[GetCurrentTask()];
        if (!slot)
            slot = std::make_unique<TaskBlock>();
        // Set on every call, because PerTaskRecordDestroy may have cleared it.
        slot->record.marker = kPerTaskMarker;
        return &slot->record;
    } catch (...) {
        return nullptr;
    }
}

TSKHOLD_API PerTaskRecord* PerTaskRecordConstruct(PerTaskRecord* object) {
    if (object == nullptr)
        object = GetPerTaskRecord(sizeof(PerTaskRecord));
    if (object == nullptr)
        return nullptr;
    object->self = object;
    return object;
}

TSKHOLD_API void PerTaskRecordRelease(PerTaskRecord*) {}

TSKHOLD_API void PerTaskRecordDestroy(WORD flags, PerTaskRecord* object) {
    if (object == nullptr)
        return;
    object->marker = 0;
    object->self = nullptr;
    if (flags & 1)
        PerTaskRecordRelease(object);
}
