/*
 * Wraps a cursor handle from LoadCursor; numbers go through StandardName, where 1 and unlisted
 * numbers alike take the default, the arrow.
 */
#include "platform/ostrel/visual/cursor.h"

OSTREL_DEFINE_CLASS(cCursor, cObject)

cCursor::cCursor(LPCSTR standard) : mCursor(LoadCursor(nullptr, standard)) {}

cCursor::cCursor(HINSTANCE instance, LPCSTR name) : mCursor(LoadCursor(instance, name)) {}

// Nothing is destroyed here: LoadCursor hands out shared cursors, which must not go to
// DestroyCursor.
cCursor::~cCursor() = default;

LPCSTR cCursor::StandardName(WORD number) {
    switch (number) {
    case 2:
        return IDC_CROSS;
    case 3:
        return IDC_IBEAM;
    case 4:
        return IDC_WAIT;
    case 5:
        return IDC_SIZENESW;
    case 6:
        return IDC_SIZENS;
    case 7:
        return IDC_SIZENWSE;
    case 8:
        return IDC_SIZEWE;
    case 9:
        return IDC_SIZEALL;
    case 10:
        return IDC_UPARROW;
    default:
        return IDC_ARROW;
    }
}

cCursor cCursor::Standard(WORD number) {
    return cCursor(StandardName(number));
}

HCURSOR cCursor::Set() const {
    return SetCursor(mCursor);
}
