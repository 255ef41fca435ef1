#pragma once
// A top-level window's menu bar as the user sees it: a Qt menu bar along
// the top of the frame, filled from the window's menu, above the client
// area, which gives up the bar's height. Choosing an item posts WM_COMMAND
// with its id to the window.

#include "platform/win/windows.h"

namespace win {

// Shows `menu` as the window's bar (null takes the bar away).
void ShowMenuBar(HWND window, HMENU menu);
// Fills the window's bar again from its menu (the items, texts and states).
void RefreshMenuBar(HWND window);
// Opens the drop-down menu of the bar of `window`'s top-level window whose
// mnemonic (the letter after "&") is `letter`, without regard to case, or
// chooses the plain item of the bar that has it. False when the bar has no
// enabled item with that mnemonic (or there is no bar).
bool OpenMenuBarMnemonic(HWND window, char letter);
// The height the window's bar takes from the frame; 0 without one.
int MenuBarHeight(HWND window);

} // namespace win
