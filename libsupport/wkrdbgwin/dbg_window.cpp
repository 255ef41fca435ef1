// The window half of the debug-output window.
//
// Not built yet: no window is ever made, so DBGNEWDISPLAY answers 0 and the
// log only collects lines. The class registration, the window procedure and
// the scrolling come with the window layer.

#include "libsupport/wkrdbgwin/dbg_state.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"

namespace dbgwin {

bool RegisterWindowClass() {
    return true;
}

void WindowLineAdded() {}

} // namespace dbgwin

using namespace dbgwin;

WKRDBGWIN_API WORD DBGNEWDISPLAY() {
    EnsureStarted();
    return TheState().window != nullptr ? 1 : 0;
}

WKRDBGWIN_API LRESULT DEBUGWNDPROC(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

WKRDBGWIN_API void TERMINATEDBGWND(WORD) {
    // Closing the window drops the log; without a window there is nothing to close.
    State& s = TheState();
    if (s.window != nullptr) {
        s.window = nullptr;
        DropLog();
    }
}
