/*
 * Adds no behaviour of its own: it passes kAxisVertical to cRulerPane, which does the work for
 * that axis.
 */
#include "designer/vertical_ruler.h"

cVerticalRuler::cVerticalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale)
    : cRulerPane(parent, frame, scale, kAxisVertical) {}

cVerticalRuler::~cVerticalRuler() = default;
