#pragma once
// cHandlerRef: what work that runs later keeps of the event handler it will
// run on: the handler's serial number. Get finds the handler again while it
// lives and answers null once it has gone, whatever has been built at its
// address since. Copying a reference is free; it owns nothing.

#include "platform/ostrel/visual/event_handler.h"

#include <cstdint>

class cHandlerRef {
public:
    cHandlerRef() = default;
    // Refers to `handler`; a null handler gives a reference that finds nothing.
    explicit cHandlerRef(const cEventHandler* handler)
        : mSerial(handler ? handler->GetSerial() : 0) {}

    // The handler, or null when it has gone (or none was given).
    cEventHandler* Get() const { return cEventHandler::FromSerial(mSerial); }
    // The handler's serial number, 0 for none; for keeping sets of handlers.
    std::uint64_t GetSerial() const { return mSerial; }

    bool operator==(const cHandlerRef&) const = default;

private:
    std::uint64_t mSerial = 0;
};
