#include "designer/horizontal_ruler.h"

#include "designer/designer_ids.h"
#include "designer/ruler_scale.h"

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <cmath>

cHorizontalRuler::cHorizontalRuler(cVisual* parent, const cRect& frame, const cRulerScale* scale)
    : cRulerPane(parent, frame, scale) {
    SetScrollStep(kAxisHorizontal, kRulerScrollStep);
    SetExtent(cPoint{kRulerWidth, kRulerThickness});
}

cHorizontalRuler::~cHorizontalRuler() = default;

WORD cHorizontalRuler::Draw(const cRect&) {
    const cRulerScale* scale = GetScale();
    if (!scale)
        return 1;
    cFont font(kRulerFontFamily, kRulerFontSize, 0);
    cPen pen(1, StandardColor(kRulerInkColour));
    const cToolSelection useFont(*this, font);
    const cToolSelection usePen(*this, pen);
    const double perUnit = scale->ToLayoutPoint(kAxisHorizontal);
    const cRect visible = GetVisibleRect();
    const WORD divisions = scale->GetDivisions() ? scale->GetDivisions() : 1;
    MoveTo(visible.left, kRulerEdge);
    DrawLineTo(visible.right, kRulerEdge);
    if (perUnit > 0) {
        LONG i = static_cast<LONG>(visible.left / perUnit) * divisions;
        for (;;) {
            const auto pos = static_cast<LONG>(std::lround(i * perUnit / divisions));
            const LONG start = TickStart(i, divisions, scale->GetMetricUnits());
            if (i % divisions == 0)
                DrawLabel(i / divisions, pos + 1, kRulerLabelBottom);
            MoveTo(pos, start);
            DrawLineTo(pos, kRulerEdge);
            ++i;
            if (pos > visible.right)
                break;
        }
    }
    SetMarkPosition(cPoint{kRulerMarkStart, GetMarkPosition().y});
    DrawMark();
    return 1;
}

void cHorizontalRuler::DrawMark() {
    const LONG h = GetMarkPosition().x;
    InvertLine(cPoint{h, 0}, cPoint{h, kRulerEdge});
}

void cHorizontalRuler::MoveMark(cPoint point) {
    if (point.x < 0)
        return;
    DrawMark();
    SetMarkPosition(cPoint{point.x, GetMarkPosition().y});
    DrawMark();
}

WORD cHorizontalRuler::DoMouseMove(const cMouseEvent& event) {
    MoveMark(event.where);
    return cRulerPane::DoMouseMove(event);
}

void cHorizontalRuler::Scroll(cPoint units) {
    DrawMark();
    cRulerPane::Scroll(cPoint{units.x, 0});
    DrawMark();
}
