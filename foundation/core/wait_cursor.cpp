/*
 * Holds the registered wait cursor in one process-wide handle that guards read when built; a later
 * registration leaves living guards unaffected.
 */
#include "foundation/core/wait_cursor.h"

#include "platform/win/windows.h"

namespace {
HCURSOR gWaitCursor = nullptr;
} // namespace

void SetWaitCursor(HCURSOR cursor) {
    gWaitCursor = cursor;
}

HCURSOR GetWaitCursor() {
    return gWaitCursor;
}

cWaitCursor::cWaitCursor() {
    if (gWaitCursor)
        mPreviousCursor = SetCursor(gWaitCursor);
}

cWaitCursor::~cWaitCursor() {
    if (mPreviousCursor)
        SetCursor(mPreviousCursor);
}
