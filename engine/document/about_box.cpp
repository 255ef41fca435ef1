#include "engine/document/about_box.h"

#include "platform/win/kernel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// String ids of the box's texts.
constexpr UINT kStringFreeMemory = 300;
constexpr UINT kStringFreeResources = 301;
constexpr UINT kStringVersions = 302;
constexpr UINT kStringHelpers = 303;
constexpr UINT kString64BitMode = 308;
constexpr UINT kString32BitMode = 309;
constexpr UINT kStringSystem = 310;
constexpr UINT kStringUnknown = 311;

// Room left beside the widest line, in pixels.
constexpr int kLineMargin = 4;

void SetFormatted(HWND dialog, int id, HINSTANCE instance, UINT format, auto... args) {
    char pattern[256] = {};
    char text[1024] = {}; // wsprintf writes up to 1,024 bytes
    LoadString(instance, format, pattern, sizeof pattern);
    wsprintf(text, pattern, args...);
    SetDlgItemText(dialog, id, text);
}

std::string LoadedString(HINSTANCE instance, UINT id) {
    char text[256] = {};
    LoadString(instance, id, text, sizeof text);
    return text;
}

// A percentage as the box shows it; `unknown` when the system does not tell.
std::string PercentText(int percent, const std::string& unknown) {
    return percent < 0 ? unknown : std::to_string(percent);
}

bool IsStatic(HWND control) {
    char name[16] = {};
    GetClassName(control, name, sizeof name);
    return strcasecmp(name, "STATIC") == 0;
}

RECT ClientPlace(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace

void FillAboutBox(HWND dialog, HINSTANCE instance) {
    const std::string unknown = LoadedString(instance, kStringUnknown);
    // Kilobytes in 32 bits hold up to 4 TB free.
    const std::uint64_t freeKb = win::AvailableMemory() >> 10;
    SetFormatted(dialog, kAboutMemoryId, instance, kStringFreeMemory,
                 static_cast<DWORD>(std::min<std::uint64_t>(freeKb, 0xFFFFFFFFu)));
    const std::string memory = PercentText(win::FreeMemoryPercent(), unknown);
    const std::string files = PercentText(win::FreeFileHandlesPercent(), unknown);
    SetFormatted(dialog, kAboutResourcesId, instance, kStringFreeResources, memory.c_str(),
                 files.c_str());
    SetFormatted(dialog, kAboutVersionsId, instance, kStringVersions, 10, 10, 10);
    std::string processor = win::ProcessorName();
    if (processor.empty())
        processor = unknown;
    const std::string mode =
        LoadedString(instance, sizeof(void*) >= 8 ? kString64BitMode : kString32BitMode);
    SetFormatted(dialog, kAboutSystemId, instance, kStringSystem, processor.c_str(), mode.c_str());
    SetFormatted(dialog, kAboutHelpersId, instance, kStringHelpers, "not running", "off",
                 "running");
}

void FitAboutBox(HWND dialog) {
    std::vector<HWND> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsStatic(child))
            texts.push_back(child);
    HDC dc = GetDC(dialog);
    if (!dc)
        return;
    const auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    int wanting = 0;
    for (HWND text : texts) {
        char line[1024] = {};
        const int length = GetWindowText(text, line, sizeof line);
        SIZE size{};
        GetTextExtentPoint(dc, line, length, &size);
        const RECT place = ClientPlace(dialog, text);
        wanting = std::max(wanting, static_cast<int>(size.cx) + kLineMargin -
                                        static_cast<int>(place.right - place.left));
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    if (wanting <= 0)
        return;
    // Every text grows by the same width, so centred ones stay centred; the
    // box grows with them and the OK button keeps the middle.
    for (HWND text : texts) {
        const RECT place = ClientPlace(dialog, text);
        MoveWindow(text, place.left, place.top, place.right - place.left + wanting,
                   place.bottom - place.top, FALSE);
    }
    if (const HWND ok = GetDlgItem(dialog, IDOK)) {
        const RECT place = ClientPlace(dialog, ok);
        MoveWindow(ok, place.left + wanting / 2, place.top, place.right - place.left,
                   place.bottom - place.top, FALSE);
    }
    RECT frame{};
    GetWindowRect(dialog, &frame);
    MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left + wanting,
               frame.bottom - frame.top, FALSE);
}

void CenterDialog(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const RECT place =
        win::CentredFrame(GetWindow(window, GW_OWNER), r.right - r.left, r.bottom - r.top);
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top,
               FALSE);
}

extern "C" BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            // The whole parameter is the instance: a handle here is wider than
            // the low word the box was once given.
            FillAboutBox(dialog, reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(lParam)));
            FitAboutBox(dialog);
            CenterDialog(dialog);
            return 1;
        }
        // OK, and Escape or the close box (IDCANCEL) as the box's only button.
        if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(dialog, 0);
            return 1;
        }
    } catch (...) {
        // Nothing may leave a dialog procedure; a box left unfilled is shown
        // as it is.
    }
    return 0;
}
