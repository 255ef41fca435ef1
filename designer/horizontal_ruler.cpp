/*
 * Fixes a cRulerPane to the horizontal axis; drawing, scrolling and the mark come from the base.
 */
#include "designer/horizontal_ruler.h"

cHorizontalRuler::cHorizontalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale)
    : cRulerPane(parent, frame, scale, kAxisHorizontal) {}

cHorizontalRuler::~cHorizontalRuler() = default;
