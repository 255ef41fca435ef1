/*
 * Ties GetDC and ReleaseDC to one object; a failed construction throws before anything needs
 * releasing.
 */
#include "foundation/core/window_dc.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/win/windows.h"

cWindowDC::cWindowDC(HWND window) : mWindow(window), mDC(::GetDC(window)) {
    if (!mDC)
        throw cCodedException(0, kCodedKindRefused);
}

cWindowDC::~cWindowDC() {
    ::ReleaseDC(mWindow, mDC);
}
