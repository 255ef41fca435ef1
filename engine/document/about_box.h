#pragma once
// The About box: a Windows dialog from the resource library's template
// "ABOUTBOX", driven by the exported dialog procedure ABOUTDLGPROC. It shows
// the free memory, the free resources of the machine (memory and file
// handles), three version numbers, the state of the program's helpers, and
// the processor and the mode the program runs in, as the system tells them.
// The application opens it modally over its main window with the resource
// library's instance as the dialog's parameter, from which the texts are
// loaded.

#include "platform/win/windows.h"

// Control ids of the template.
inline constexpr int kAboutMemoryId = 1001;
inline constexpr int kAboutResourcesId = 1002;
inline constexpr int kAboutVersionsId = 1003;
inline constexpr int kAboutHelpersId = 1004;
inline constexpr int kAboutSystemId = 1005;

// WM_INITDIALOG fills, fits and centres the box (the long parameter is the
// resource library's instance); OK (command 1), and Escape or the close box
// (command 2), end it with 0. Answers 1 for the messages it handled, else 0.
// No exception leaves it.
extern "C" BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the five texts of the box from the strings of `instance`.
void FillAboutBox(HWND dialog, HINSTANCE instance);
// Widens the box and its texts, when a line needs more room than its text
// has, so that every line shows whole on one line.
void FitAboutBox(HWND dialog);
// Moves the window, keeping its size, to the middle of its owner's window,
// inside the screen.
void CenterDialog(HWND window);
