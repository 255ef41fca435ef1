#pragma once
// What the memory glue shows: its out-of-memory box and the lines of its
// heap descriptions, error and leak reports. Both are drawn by libraries
// above the glue (the window layer's user half and the debug-output window),
// which the glue does not link, so that the libraries that take their memory
// from it (the file support and the per-task globals) load no window system.
// The library that draws them registers its calls here at start-up (the
// debug-output window does: ConnectMemoryGlue in
// libsupport/wkrdbgwin/glue_connection.h).
//
// While nothing is registered the glue writes no report and shows no box:
// an allocation that neither the reserve nor a handler could help fails as
// if the user had chosen Cancel.

#include "platform/win/wintypes.h"

#include <cstddef>

#define VIRMEM_DISPLAY_API __attribute__((visibility("default")))

namespace virmem {

struct GlueDisplay {
    // The out-of-memory box: a message box without an owner, answering the
    // button that closed it, or 0 when no box could be shown.
    int (*messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT style) = nullptr;
    BOOL (*messageBeep)(UINT type) = nullptr;
    // One line of the debug-output window; 1 when it was kept.
    WORD (*writeLine)(LPCSTR text) = nullptr;
    // The longest line writeLine keeps; longer texts are written in pieces.
    std::size_t lineMax = 0;
    // Makes the debug-output window when there is none.
    WORD (*newDisplay)() = nullptr;
    // The file-only output of the leak reports.
    WORD (*writeFileOnly)(LPCSTR text) = nullptr;
    // Closes the debug-output window; a non-zero flag also ends its class.
    void (*closeDisplay)(WORD flag) = nullptr;
};

// Registers what the glue shows in place of anything registered before;
// null takes it out. The calls must stay valid while they are registered.
VIRMEM_DISPLAY_API void SetGlueDisplay(const GlueDisplay* display);

} // namespace virmem
