// WinHelp: this platform has no help viewer, so a request for help is
// answered with a message box that says so. The help context numbers of
// windows.

#include "platform/win/windows.h"

#include "platform/win/user/user_internal.h"

#include <string>

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, std::uintptr_t data) {
    // Closing help that was never opened has nothing to do.
    if (command == HELP_QUIT)
        return TRUE;
    try {
        std::string text = "No help file is installed.";
        if (helpFile != nullptr && *helpFile != '\0') {
            text += std::string("\n\nThe help file \"") + helpFile + "\" cannot be shown";
            // A topic asked for by its context number is named with it.
            if (command == HELP_CONTEXT)
                text += " at topic " + std::to_string(data);
            text += ".";
        }
        MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONINFORMATION);
    } catch (...) {
        // Without memory for the text there is nothing to show; the answer
        // says that no help was shown.
    }
    return FALSE;
}

BOOL SetWindowContextHelpId(HWND window, DWORD context) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return FALSE;
    w->helpContext = context;
    return TRUE;
}

DWORD GetWindowContextHelpId(HWND window) {
    const win::Window* w = win::FindWindowEntry(window);
    return w ? w->helpContext : 0;
}
