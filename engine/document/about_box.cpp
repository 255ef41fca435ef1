#include "engine/document/about_box.h"

#include <cstdint>

namespace {

// String ids of the box's texts.
constexpr UINT kStringFreeMemory = 300;
constexpr UINT kStringFreeResources = 301;
constexpr UINT kStringVersions = 302;
constexpr UINT kStringHelpers = 303;
constexpr UINT kStringEnhancedMode = 308;
constexpr UINT kStringStandardMode = 309;
constexpr UINT kStringSystem = 310;

// System resources are no scarce heap here: every kind is wholly free.
constexpr WORD kFreeResourcePercent = 100;

void SetFormatted(HWND dialog, int id, HINSTANCE instance, UINT format, auto... args) {
    char pattern[256] = {};
    char text[1024] = {}; // wsprintf writes up to 1,024 bytes
    LoadString(instance, format, pattern, sizeof pattern);
    wsprintf(text, pattern, args...);
    SetDlgItemText(dialog, id, text);
}

} // namespace

const char* AboutProcessorName(DWORD flags) {
    if (flags & kWinFlagCpu286)
        return "80286";
    if (flags & kWinFlagCpu386)
        return "80386";
    if (flags & kWinFlagCpu486)
        return "i486";
    return "80x86";
}

DWORD AboutSystemFlags() {
    return kWinFlagEnhanced | kWinFlagCpu486;
}

void FillAboutBox(HWND dialog, HINSTANCE instance) {
    // Asking for all memory makes the free figure the largest possible.
    const DWORD freeBytes = GlobalCompact(static_cast<DWORD>(-1));
    SetFormatted(dialog, kAboutMemoryId, instance, kStringFreeMemory, freeBytes >> 10);
    // GDI, USER, then the system, as 16-bit percentages.
    const int gdi = kFreeResourcePercent, user = kFreeResourcePercent,
              system = kFreeResourcePercent;
    SetFormatted(dialog, kAboutResourcesId, instance, kStringFreeResources, gdi, user, system);
    SetFormatted(dialog, kAboutVersionsId, instance, kStringVersions, 10, 10, 10);
    const DWORD flags = AboutSystemFlags();
    char mode[32] = {};
    LoadString(instance, (flags & kWinFlagEnhanced) ? kStringEnhancedMode : kStringStandardMode,
               mode, sizeof mode);
    SetFormatted(dialog, kAboutSystemId, instance, kStringSystem, AboutProcessorName(flags),
                 static_cast<const char*>(mode));
    SetFormatted(dialog, kAboutHelpersId, instance, kStringHelpers, "not running", "off",
                 "running");
}

void CenterDialog(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - w / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 3;
    MoveWindow(window, x, y, w, h, FALSE);
}

extern "C" BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            // The whole parameter is the instance: a handle here is wider than
            // the low word the box was once given.
            FillAboutBox(dialog, reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(lParam)));
            CenterDialog(dialog);
            return 1;
        }
        if (message == WM_COMMAND && wParam == IDOK) {
            EndDialog(dialog, 0);
            return 1;
        }
    } catch (...) {
        // Nothing may leave a dialog procedure; a box left unfilled is shown
        // as it is.
    }
    return 0;
}
