#pragma once
// WKRDBGWIN, the debug-output window: the shared library (wkrdbgwin.so,
// "WKRDBGWIN.dll") that collects diagnostic lines of the memory glue and the
// class library in one log and shows them in a scrollable window made on
// demand. One log serves every caller. Plain C exports; nothing is thrown
// across them.

#include "platform/win/wintypes.h"

#define WKRDBGWIN_API extern "C" __attribute__((visibility("default")))

// The longest line the log keeps.
#define DBG_MAX_LINE 128

/*  1 */ WKRDBGWIN_API WORD WEP(WORD exitType);
// Makes the window when there is none; 1 when a window exists afterwards.
/*  2 */ WKRDBGWIN_API WORD DBGNEWDISPLAY();
// Appends one line (at most 128 characters); 1 when it was stored.
/*  3 */ WKRDBGWIN_API WORD DBGCSTR(LPCSTR text);
// condition not 0: answers 1 and writes nothing; otherwise writes
// "Assert failed - File: <file>, Line: <line>, <text>" and answers DBGCSTR's answer.
/*  4 */ WKRDBGWIN_API WORD DBGASSERT(WORD condition, LPCSTR fileName, WORD line, LPCSTR text);
// Writes "<text>  <value>"; DBGCSTR's answer.
/*  5 */ WKRDBGWIN_API WORD DBGVALUE(LONG value, LPCSTR text);
// The file-only output: writes no file; answers 0.
/*  8 */ WKRDBGWIN_API WORD DBGTOFILEONLY(LPCSTR text);
/*  9 */ WKRDBGWIN_API LRESULT DEBUGWNDPROC(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
// Closes the window (which drops the log); flag non-zero also unregisters the
// window class when no window is left.
/* 10 */ WKRDBGWIN_API void TERMINATEDBGWND(WORD flag);
