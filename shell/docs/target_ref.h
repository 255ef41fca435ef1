#pragma once
// cTargetRef: what a posted command keeps of the handler it will run on, so
// that it can find the handler again when the loop reaches it and do nothing
// when the handler has gone in the meantime. A command may wait in the queue
// while the document, window or control it names is destroyed; running on
// the freed object would be a crash or worse.
//
// A handler is found again by one of:
//  - the application: while it is still the program's current application;
//  - a visual (window, pane, control): by its window handle, while that
//    handle still names this very visual;
//  - a handler that registered itself (RegisterTarget; the program's
//    documents do, in their constructors): by a serial number that is never
//    given twice, while it stays registered;
//  - a document listed with the application: while it is still listed.
// Any other handler cannot be found again; a reference to it answers null.

#include "platform/win/wintypes.h"

#include <cstdint>

class cDocument;
class cEventHandler;

// Registers `handler` as one that posted commands may find again; call
// UnregisterTarget before it is destroyed. Registering twice is harmless.
void RegisterTarget(cEventHandler* handler);
void UnregisterTarget(cEventHandler* handler) noexcept;

class cTargetRef {
public:
    cTargetRef() = default;
    // Notes how `handler` (may be null) can be found again.
    explicit cTargetRef(cEventHandler* handler);

    // The handler, or null when it is gone (or was null, or cannot be
    // found again).
    cEventHandler* Get() const;
    // The pointer as it was given, for comparisons only; never call through it.
    const cEventHandler* Raw() const { return mHandler; }

private:
    enum class Kind { None, Application, Visual, Registered, Listed };
    cEventHandler* mHandler = nullptr;
    Kind mKind = Kind::None;
    HWND mWindow = nullptr;
    std::uint64_t mSerial = 0;
    const cDocument* mDocument = nullptr; // Listed: the pointer the list is searched for
};
