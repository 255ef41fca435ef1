#pragma once
// cWindowDC: a window's device context (window 0: the screen's) for the
// length of a block of code, released with the same window when it ends,
// normally or by an exception.

#include "foundation/core/exc_object.h"

#include "platform/win/wintypes.h"

class cWindowDC : public cExcObject {
public:
    // GetDC of the window; a refusal throws cCodedException (0, 0).
    explicit cWindowDC(HWND window);
    cWindowDC(const cWindowDC&) = delete;
    cWindowDC& operator=(const cWindowDC&) = delete;
    ~cWindowDC() override;

    HWND GetWindow() const { return mWindow; }
    HDC GetDC() const { return mDC; }

private:
    HWND mWindow;
    HDC mDC;
};
