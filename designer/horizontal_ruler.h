#pragma once
// cHorizontalRuler: the ruler above the design view: ticks from the top
// towards the edge at 17, unit numbers right of their ticks, the mark a
// vertical line at the pointer's place. It scrolls only horizontally.

#include "designer/ruler_pane.h"

class cHorizontalRuler : public cRulerPane {
public:
    cHorizontalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale);
    ~cHorizontalRuler() override;
};
