#include "designer/vertical_ruler.h"

#include "designer/designer_ids.h"
#include "designer/ruler_scale.h"

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <cmath>

cVerticalRuler::cVerticalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale)
    : cRulerPane(parent, frame, scale) {
    SetScrollStep(kAxisVertical, kRulerScrollStep);
    SetExtent(cPoint{kRulerThickness, kRulerHeight});
}

cVerticalRuler::~cVerticalRuler() = default;

WORD cVerticalRuler::Draw(const cRect&) {
    const cRulerScale* scale = GetScale();
    if (!scale)
        return 1;
    cFont font(kRulerFontFamily, kRulerFontSize, 0);
    cPen pen(1, StandardColor(kRulerInkColour));
    const cToolSelection useFont(*this, font);
    const cToolSelection usePen(*this, pen);
    const double perUnit = scale->ToLayoutPoint(kAxisVertical);
    const cRect visible = GetVisibleRect();
    const WORD divisions = scale->GetDivisions() ? scale->GetDivisions() : 1;
    MoveTo(kRulerEdge, visible.top);
    DrawLineTo(kRulerEdge, visible.bottom);
    if (perUnit > 0) {
        LONG i = static_cast<LONG>(visible.top / perUnit) * divisions;
        for (;;) {
            const auto pos = static_cast<LONG>(std::lround(i * perUnit / divisions));
            const LONG start = TickStart(i, divisions, scale->GetMetricUnits());
            if (i % divisions == 0)
                DrawLabel(i / divisions, 0, pos + kRulerLabelBelowTick);
            MoveTo(start, pos);
            DrawLineTo(kRulerEdge, pos);
            ++i;
            if (pos > visible.bottom)
                break;
        }
    }
    SetMarkPosition(cPoint{GetMarkPosition().x, kRulerMarkStart});
    DrawMark();
    return 1;
}

void cVerticalRuler::DrawMark() {
    const LONG v = GetMarkPosition().y;
    InvertLine(cPoint{0, v}, cPoint{kRulerEdge, v});
}

void cVerticalRuler::MoveMark(cPoint point) {
    if (point.y < 0)
        return;
    DrawMark();
    SetMarkPosition(cPoint{GetMarkPosition().x, point.y});
    DrawMark();
}

WORD cVerticalRuler::DoMouseMove(const cMouseEvent& event) {
    MoveMark(event.where);
    return cRulerPane::DoMouseMove(event);
}

void cVerticalRuler::Scroll(cPoint units) {
    DrawMark();
    cRulerPane::Scroll(cPoint{0, units.y});
    DrawMark();
}
