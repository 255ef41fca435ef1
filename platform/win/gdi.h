#pragma once
// GDI on this platform: device contexts, pens, brushes, fonts, bitmaps and
// regions over QPainter.

#include "platform/win/wintypes.h"
