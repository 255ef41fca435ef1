#pragma once
// The sign-on picture: the bitmap "signon" of the bootstrap's resources,
// shown in a borderless window centred on the screen while the front end
// is being started.

#include "platform/win/windows.h"

class SignOnWindow {
public:
    SignOnWindow() = default;
    // Releases what Show obtained, in the reverse order: the bitmap is put
    // back out of the memory context, then the bitmap, the memory context
    // and the window's context are freed and the window is destroyed.
    ~SignOnWindow();
    SignOnWindow(const SignOnWindow&) = delete;
    SignOnWindow& operator=(const SignOnWindow&) = delete;

    // Loads the bitmap "signon" from `instance`, makes the window at the
    // centre of the screen, exactly as large as the bitmap, brings it to the
    // top and copies the picture onto it. Answers false at the first step
    // that fails (the reason is then in error()); what was obtained up to
    // there is kept for the destructor.
    bool Show(HINSTANCE instance);

    HWND window() const { return mWindow; }
    const char* error() const { return mError; }

private:
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Fail(const char* why);

    HBITMAP mBitmap = nullptr;
    HDC mMemoryDC = nullptr;
    HGDIOBJ mOldBitmap = nullptr;
    HDC mWindowDC = nullptr;
    HWND mWindow = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    const char* mError = nullptr;
};
