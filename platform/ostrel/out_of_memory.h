#pragma once
// cOutOfMemoryHandler: an object the class library asks to free memory when
// an allocation fails. While one or more handlers live, the library's
// new-handler (std::set_new_handler) asks them, the one made last first:
// the first that answers 1 has freed memory and the allocation is tried
// again; when every one answers 0 the allocation fails with std::bad_alloc
// as it would without them. A handler is asked only while it lives: it is
// listed by its constructor and leaves the list in its destructor.

#include "platform/win/wintypes.h"

class cOutOfMemoryHandler {
public:
    cOutOfMemoryHandler();
    virtual ~cOutOfMemoryHandler();
    cOutOfMemoryHandler(const cOutOfMemoryHandler&) = delete;
    cOutOfMemoryHandler& operator=(const cOutOfMemoryHandler&) = delete;

    // An allocation failed: 1 when memory was freed (the allocation is tried
    // again), 0 when this handler has nothing to give. Must not throw.
    virtual WORD HandleOutOfMemory() = 0;
};
