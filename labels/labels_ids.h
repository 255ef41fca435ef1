#pragma once
// The numbers of the mailing labels that the resource library and the
// labels' own classes share.

#include "platform/win/wintypes.h"

// The read-only flag of a label sheet preview's dialog-template item, a bit
// of its class's own style: no handles, no dragging, every label alike.
inline constexpr DWORD kPreviewReadOnlyStyle = 0x0001;
// The two arrows of the options preview's start label, side by side:
// across first (0), down first (1).
inline constexpr UINT kPrintOrderArrowsBitmap = 800;
