#pragma once
// Marks a filter library's exported entry points. The libraries are built with
// hidden visibility, so that each keeps its own copy of the shared helpers
// (their state is per library) and only the interface's names are exported.

#define IE_EXPORT extern "C" __attribute__((visibility("default")))

#include "filters/common/filter_message.h"
#include "platform/win/wintypes.h"

#include <new>

namespace filters {

// The frame of an export's work: the library's message cleared, and no
// exception let out: running out of memory answers `noMemory`, anything else
// `failure`.
template <typename Work> SHORT GuardedExport(SHORT noMemory, SHORT failure, Work&& work) {
    ClearFilterMessage();
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return noMemory;
    } catch (...) {
        return failure;
    }
}

} // namespace filters
