#pragma once
// The numbers of the program's own controls that the rest of the front end
// and the resource library share: the tool director's window, palettes and
// panes.

#include "platform/win/wintypes.h"

// The child window id of the tool director's window in the main window.
inline constexpr WORD kToolWindowId = 10000;
// The default palette, built when no database is open.
inline constexpr WORD kDefaultToolPalette = 100;
// The pane of the mode buttons.
inline constexpr WORD kModeToolPane = 0x4832;
