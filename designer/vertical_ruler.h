#pragma once
// cVerticalRuler: the ruler to the left of the design view: ticks from the
// left towards the edge at 17, unit numbers below their ticks, the mark a
// horizontal line at the pointer's height. It scrolls only vertically.

#include "designer/ruler_pane.h"

class cVerticalRuler : public cRulerPane {
public:
    cVerticalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale);
    ~cVerticalRuler() override;
};
