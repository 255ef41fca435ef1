#pragma once
// The state of the debug-output window library, shared by its log half
// (dbg_log.cpp) and its window half (dbg_window.cpp). One state serves every
// caller of the library.

#include "platform/win/windows.h"

namespace dbgwin {

// String ids of the library's own resources.
constexpr UINT kStrWindowTitle = 512; // "Ostrel Debug Window Manager"
constexpr UINT kStrClassName = 514;   // "DBGWINCLS"
constexpr UINT kStrLogHeader = 516;   // header of a log file, with its date and time
constexpr UINT kStrLogFileName = 520; // "OSTREL.LOG"

// GlobalAlloc flags of the log block: movable, zero-filled, shareable.
constexpr UINT kLogBlockFlags = 0x2042;

struct State {
    bool started = false;
    HINSTANCE instance = nullptr;
    HGLOBAL logBlock = nullptr; // every line, zero-terminated, one after another
    DWORD bytesUsed = 0;
    DWORD lines = 0;
    HWND window = nullptr;
    WORD closing = 0;
    bool classRegistered = false; // ended by TERMINATEDBGWND with a non-zero flag
    char title[31] = {};
    char className[17] = {};
};

State& TheState();

// The library's start (with its instance and the heap size it was given);
// false when it is refused. Runs once; later calls answer the first result.
bool Start(HINSTANCE instance, WORD heapSize);
// Starts with the library's own instance when nothing started it yet.
void EnsureStarted();

// Frees the log block and forgets every line.
void DropLog();

// The window half's part in a new line: when the window exists, bring the
// line into view. Called by DBGCSTR after the line is stored.
void WindowLineAdded();
// The window half's part of the start: registering the window class. Also
// run by the next DBGNEWDISPLAY after TERMINATEDBGWND ended the class, as a
// library loaded again would.
bool RegisterWindowClass();

} // namespace dbgwin
