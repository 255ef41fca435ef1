#pragma once
// cWaitCursor: shows the wait cursor while it lives and puts back the cursor
// shown before it when it ends, also when an exception leaves its block.
// Guards nest: an inner guard keeps the wait cursor as its previous cursor,
// so the hourglass stays until the outermost guard ends.

#include "foundation/core/exc_object.h"

#include "platform/win/wintypes.h"

// Registers the cursor every later guard shows (null: none, guards then
// change nothing). The application registers it once at start-up.
void SetWaitCursor(HCURSOR cursor);
HCURSOR GetWaitCursor();

class cWaitCursor : public cExcObject {
public:
    // Shows the registered wait cursor and keeps the cursor it replaced.
    cWaitCursor();
    cWaitCursor(const cWaitCursor&) = delete;
    cWaitCursor& operator=(const cWaitCursor&) = delete;
    // Puts the previous cursor back; with none (no wait cursor registered,
    // or no cursor was shown before) the cursor is left as it is.
    ~cWaitCursor() override;

    HCURSOR GetPreviousCursor() const { return mPreviousCursor; }

private:
    HCURSOR mPreviousCursor = nullptr;
};
