// The log half of the debug-output window: lines kept in one global memory
// block, the formatted writers, the file-only output and the library start.

#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "libsupport/wkrdbgwin/dbg_log_access.h"
#include "libsupport/wkrdbgwin/dbg_state.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"

namespace dbgwin {
namespace {

// Must not be 0, because Start refuses a zero heap size.
constexpr WORD kDefaultHeapSize = 8192;
// snprintf cuts longer texts to 299 characters and a zero; DBGCSTR then applies its own length
// limit to the result.
constexpr std::size_t kFormatBuffer = 300;

struct FileOnlyCapture {
    bool on = false;
    std::vector<std::string> lines;
};

// The object is never deleted, so a text written while the program's static objects are being
// destroyed still finds it.
FileOnlyCapture& Capture() {
    static FileOnlyCapture* capture = new FileOnlyCapture;
    return *capture;
}

// Stores one line at the end of the log. Answers false when the log had no
// room: the whole log is then dropped, so that it never holds a cut line.
bool AppendLine(const char* text, std::size_t length) {
    State& s = TheState();
    // The extra byte is the terminating zero: with 10 bytes used, "abc" makes 14.
    const DWORD newSize = s.bytesUsed + static_cast<DWORD>(length) + 1;
    if (s.logBlock == nullptr) {
        s.logBlock = GlobalAlloc(kLogBlockFlags, newSize);
        if (s.logBlock == nullptr)
            return false;
    } else {
        // A failed resize leaves the old block allocated, so DropLog can still free it. A
        // successful one may answer another handle, which has to be stored before the block is
        // locked.
        HGLOBAL grown = GlobalReAlloc(s.logBlock, newSize, 0);
        if (grown == nullptr) {
            DropLog();
            return false;
        }
        s.logBlock = grown;
    }
    auto* bytes = static_cast<char*>(GlobalLock(s.logBlock));
    if (bytes == nullptr) {
        DropLog();
        return false;
    }
    std::memcpy(bytes + s.bytesUsed, text, length + 1);
    s.bytesUsed = newSize;
    s.lines += 1;
    // The window may repaint inside this call, so the new text, size and line count must already
    // be in place.
    WindowLineAdded();
    GlobalUnlock(s.logBlock);
    return true;
}

} // namespace

State& TheState() {
    static State state;
    return state;
}

// Only success is remembered. After a refusal started stays false, and the next call tries again.
bool Start(HINSTANCE instance, WORD heapSize) {
    State& s = TheState();
    if (s.started)
        return true;
    if (heapSize == 0)
        return false;
    // Instance and class name have to be set first, since RegisterWindowClass reads both from the
    // state.
    s.instance = instance;
    LoadString(instance, kStrWindowTitle, s.title, sizeof s.title);
    LoadString(instance, kStrClassName, s.className, sizeof s.className);
    if (!RegisterWindowClass())
        return false;
    s.started = true;
    return true;
}

// The result of the start is not passed on. Writing to the log needs no window class, so DBGCSTR
// can store lines even when the start was refused.
void EnsureStarted() {
    if (!TheState().started)
        Start(win::ThisModule(), kDefaultHeapSize);
}

void DropLog() {
    State& s = TheState();
    if (s.logBlock != nullptr)
        GlobalFree(s.logBlock);
    s.logBlock = nullptr;
    s.bytesUsed = 0;
    s.lines = 0;
}

} // namespace dbgwin

using namespace dbgwin;

// The start the module loader runs when the library is loaded by name.
extern "C" __attribute__((visibility("default"))) int LibMain(HINSTANCE instance, WORD,
                                                              WORD heapSize, LPSTR) {
    try {
        return Start(instance, heapSize) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

WKRDBGWIN_API WORD WEP(WORD) {
    return 1;
}

WKRDBGWIN_API WORD DBGCSTR(LPCSTR text) {
    try {
        EnsureStarted();
        if (text == nullptr)
            return 0;
        const std::size_t length = std::strlen(text);
        // A line that is too long is refused whole, not cut, and does not reach the file-only
        // output either.
        if (length > DBG_MAX_LINE)
            return 0;
        const bool stored = AppendLine(text, length);
        // Passed on even when the log had no room, so a captured text can be missing from the log.
        DBGTOFILEONLY(text);
        return stored ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// A non-zero condition means the assertion holds, and nothing is logged. A failed one answers what
// DBGCSTR answers, so 1 also comes back when the failure was logged.
WKRDBGWIN_API WORD DBGASSERT(WORD condition, LPCSTR fileName, WORD line, LPCSTR text) {
    if (condition != 0)
        return 1;
    char buffer[kFormatBuffer];
    int n = std::snprintf(buffer, sizeof buffer, "Assert failed - File: %s, Line: %ld, %s",
                          fileName ? fileName : "", static_cast<long>(line), text ? text : "");
    if (n <= 0)
        return 0;
    return DBGCSTR(buffer);
}

// Text first, then two spaces and the number: 42 with "rows" is logged as "rows  42".
WKRDBGWIN_API WORD DBGVALUE(LONG value, LPCSTR text) {
    char buffer[kFormatBuffer];
    int n =
        std::snprintf(buffer, sizeof buffer, "%s  %ld", text ? text : "", static_cast<long>(value));
    if (n <= 0)
        return 0;
    return DBGCSTR(buffer);
}

WKRDBGWIN_API WORD DBGTOFILEONLY(LPCSTR text) {
    // No log file is written. A test may keep the texts in memory instead.
    try {
        FileOnlyCapture& capture = Capture();
        if (capture.on && text != nullptr)
            capture.lines.emplace_back(text);
    } catch (...) {
    }
    return 0;
}

namespace dbglog {

std::vector<std::string> DbgLogLines() {
    std::vector<std::string> lines;
    State& s = TheState();
    if (s.logBlock == nullptr)
        return lines;
    const auto* bytes = static_cast<const char*>(GlobalLock(s.logBlock));
    if (bytes == nullptr)
        return lines;
    // Steps from zero to zero: the lines "ab" and "" take 4 bytes, so at goes 0, 3, 4 and the
    // empty line is kept. strnlen keeps the search inside the used bytes.
    for (DWORD at = 0; at < s.bytesUsed;) {
        const std::size_t length = strnlen(bytes + at, s.bytesUsed - at);
        lines.emplace_back(bytes + at, length);
        at += static_cast<DWORD>(length) + 1;
    }
    GlobalUnlock(s.logBlock);
    return lines;
}

void DbgCaptureFileOnly(bool on) {
    Capture().on = on;
    Capture().lines.clear();
}

std::vector<std::string> DbgFileOnlyLines() {
    return Capture().lines;
}

// Capturing stays on if it was on; only the kept texts go.
void DbgClearLog() {
    DropLog();
    Capture().lines.clear();
}

} // namespace dbglog
