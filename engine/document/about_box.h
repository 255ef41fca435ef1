#pragma once
// The About box: a Windows dialog from the resource library's template
// "ABOUTBOX", driven by the exported dialog procedure ABOUTDLGPROC. It shows
// the free memory, the free system resources, three version numbers, the
// state of the program's helpers, and the processor and mode of the system.
// The application opens it modally with the resource library's instance as
// the dialog's parameter, from which the texts are loaded.

#include "platform/win/windows.h"

// Control ids of the template.
inline constexpr int kAboutMemoryId = 1001;
inline constexpr int kAboutResourcesId = 1002;
inline constexpr int kAboutVersionsId = 1003;
inline constexpr int kAboutHelpersId = 1004;
inline constexpr int kAboutSystemId = 1005;

// The system flags the box reads: the mode and the processor kind.
inline constexpr DWORD kWinFlagCpu286 = 0x0002;
inline constexpr DWORD kWinFlagCpu386 = 0x0004;
inline constexpr DWORD kWinFlagCpu486 = 0x0008;
inline constexpr DWORD kWinFlagEnhanced = 0x0400;

// WM_INITDIALOG fills and centres the box (the long parameter is the
// resource library's instance); OK (command 1) ends it with 0. Answers 1
// for the messages it handled, else 0. No exception leaves it.
extern "C" BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the five texts of the box from the strings of `instance`.
void FillAboutBox(HWND dialog, HINSTANCE instance);
// Moves the window to the middle of the screen's width, one third down.
void CenterDialog(HWND window);

// The processor name for the system flags: "80286", "80386", "i486" or
// "80x86" for none of them.
const char* AboutProcessorName(DWORD flags);
// The flags this platform reports: enhanced mode, and the newest of the
// three processor kinds (every processor here is at least that).
DWORD AboutSystemFlags();
