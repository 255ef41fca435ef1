#pragma once
// Scrolling a panorama so that a box of its content (a field, a caret) is
// in view.

#include "platform/ostrel/visual/rect.h"

class cPanorama;

// Scrolls `panorama` so that `box` (content coordinates) is visible. Each
// axis on its own: a box out of view on one side comes to the middle of the
// visible part; with `minimal` set it comes only just into view instead.
// The panorama never scrolls before its start or past its end, and only in
// whole steps. Answers whether it scrolled.
bool ScrollIntoView(cPanorama& panorama, const cRect& box, bool minimal);

// The box one line of `lineHeight` taller, with a margin of 2 on every
// side: what is kept in view round a field or a caret being typed at.
cRect WithTypingMargin(cRect box, LONG lineHeight);
