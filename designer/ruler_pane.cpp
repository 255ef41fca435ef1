/*
 * Draws a ruler along one axis, with ticks, unit numbers and an inverted line that follows the
 * pointer. The axis is hidden behind At and Along, so most of the code works with a place along
 * the ruler and one across it. A pane without a scale is the blank corner, and IsRuler turns its
 * ticks, mark and mark movement off. The mark is removed by inverting it a second time, so mMark
 * must name the line on the screen whenever it is moved or scrolled.
 */
#include "designer/ruler_pane.h"

#include "designer/designer_ids.h"
#include "designer/ruler_scale.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <cmath>
#include <string>

namespace {

// The drawing mode that copies the pen, and the one that inverts.
constexpr int kCopyMode = 13;
constexpr int kInvertMode = 6;

// The shift that brings division `i` of `divisions` per inch to
// sixteenths, or -1 when the divisions are no power of two up to 16.
int SixteenthsShift(WORD divisions) {
    // With 4 divisions, division 1 shifted by 2 gives 4 sixteenths, a quarter of the unit.
    switch (divisions) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 8:
        return 1;
    case 16:
        return 0;
    default:
        return -1;
    }
}

} // namespace

cRulerPane::cRulerPane(cVisual* parent, const cRect& frame, const cRulerScale* scale)
    : cPanorama(parent, frame, 0, WS_VISIBLE), mScale(nullptr) {
    (void)scale; // the corner shows no scale
}

cRulerPane::cRulerPane(cVisual* parent, const cRect& frame, const cRulerScale* scale, WORD axis)
    : cPanorama(parent, frame, 0, WS_VISIBLE), mScale(scale), mAxis(axis) {
    SetScrollStep(axis, kRulerScrollStep);
    SetExtent(axis == kAxisVertical ? cPoint{kRulerThickness, kRulerHeight}
                                    : cPoint{kRulerWidth, kRulerThickness});
}

cPoint cRulerPane::At(LONG along, LONG across) const {
    return mAxis == kAxisVertical ? cPoint{across, along} : cPoint{along, across};
}

WORD cRulerPane::Draw(const cRect&) {
    if (!IsRuler())
        return 1;
    cFont font(kRulerFontFamily, kRulerFontSize, 0);
    cPen pen(1, StandardColor(kRulerInkColour));
    // The selections are declared after the font and pen, so they end before the tools they use
    // are destroyed.
    const cToolSelection useFont(*this, font);
    const cToolSelection usePen(*this, pen);
    const double perUnit = mScale->ToLayoutPoint(mAxis);
    const cRect visible = GetVisibleRect();
    const bool vertical = mAxis == kAxisVertical;
    const LONG first = vertical ? visible.top : visible.left;
    const LONG last = vertical ? visible.bottom : visible.right;
    // The divisions are used as a divisor below, so 0 is replaced by 1.
    const WORD divisions = mScale->GetDivisions() ? mScale->GetDivisions() : 1;
    MoveTo(At(first, kRulerEdge));
    DrawLineTo(At(last, kRulerEdge));
    // With a scale of 0 the start could not be computed, and the loop would never get past the
    // end.
    if (perUnit > 0) {
        // Starts at the whole unit at or before the visible part, so a number that begins outside
        // it is still drawn. With first 250, 96 per unit and 8 divisions, 250 / 96 gives 2, so i
        // starts at 16, at position 192.
        LONG i = static_cast<LONG>(first / perUnit) * divisions;
        for (;;) {
            // Each position is computed from i rather than by adding a rounded step, so errors do
            // not build up. At 37.795 per centimetre and 10 divisions, division 100 lies at 378;
            // adding a step rounded to 4 would put it at 400.
            const auto pos = static_cast<LONG>(std::lround(i * perUnit / divisions));
            const LONG start = TickStart(i, divisions, mScale->GetMetricUnits());
            if (i % divisions == 0) {
                // Below the tick on the vertical ruler, right of it on the
                // horizontal one.
                if (vertical)
                    DrawLabel(i / divisions, 0, pos + kRulerLabelBelowTick);
                else
                    DrawLabel(i / divisions, pos + 1, kRulerLabelBottom);
            }
            MoveTo(At(pos, start));
            DrawLineTo(At(pos, kRulerEdge));
            ++i;
            if (pos > last)
                break;
        }
    }
    // The position is set before the mark is drawn, because MoveMark later takes the mark off by
    // inverting at mMark.
    mMark = vertical ? cPoint{mMark.x, kRulerMarkStart} : cPoint{kRulerMarkStart, mMark.y};
    DrawMark();
    return 1;
}

void cRulerPane::DrawMark() {
    if (!IsRuler())
        return;
    const LONG at = Along(mMark);
    InvertLine(At(at, 0), At(at, kRulerEdge));
}

void cRulerPane::MoveMark(cPoint point) {
    if (!IsRuler() || Along(point) < 0)
        return;
    // Inverts the old line away before mMark changes, then draws it at the new place. Only the
    // coordinate along the ruler is taken over.
    DrawMark();
    if (mAxis == kAxisVertical)
        mMark.y = point.y;
    else
        mMark.x = point.x;
    DrawMark();
}

WORD cRulerPane::DoMouseMove(const cMouseEvent& event) {
    MoveMark(event.where);
    return cPanorama::DoMouseMove(event);
}

void cRulerPane::Scroll(cPoint units) {
    if (!IsRuler()) {
        cPanorama::Scroll(units);
        return;
    }
    // The mark has to go before the scroll moves the picture; inverted afterwards, it would no
    // longer meet the line drawn earlier.
    DrawMark();
    cPanorama::Scroll(mAxis == kAxisVertical ? cPoint{0, units.y} : cPoint{units.x, 0});
    DrawMark();
}

cRulerPane::~cRulerPane() = default;

WORD cRulerPane::PaintRulerBackground(const cRect& area) {
    try {
        cBrush brush(cBrush::kPatternSolid, StandardColor(kRulerBackColour), StandardColor(0));
        // The pen has the brush's colour, so the rectangle shows no border.
        cPen pen(1, StandardColor(kRulerBackColour));
        const cPenModeSelection mode(*this, kCopyMode);
        const cToolSelection useBrush(*this, brush);
        const cToolSelection usePen(*this, pen);
        DrawRect(area);
        return 1;
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
}

WORD cRulerPane::DrawContent(const cRect& area) {
    PaintRulerBackground(area);
    return Draw(area);
}

void cRulerPane::DrawLabel(LONG n, LONG left, LONG bottom) {
    // The previous text colour is put back at the end, so a label leaves the pane's setting as it
    // was.
    const DWORD before = GetTextColor();
    SetTextColor(StandardColor(kRulerInkColour));
    DrawText(cString(std::to_string(n).c_str()), kRulerLabelFormat,
             cRect{left, bottom - kRulerLabelHeight, left + kRulerLabelWidth, bottom});
    SetTextColor(before);
}

void cRulerPane::InvertLine(cPoint from, cPoint to) {
    if (!GetHandle())
        return;
    // The mark is also drawn from mouse moves and scrolling, outside Draw, so the line brings its
    // own context.
    const cDrawContext context(*this);
    cPen pen(1, StandardColor(kRulerInkColour));
    const cPenModeSelection mode(*this, kInvertMode);
    const cToolSelection usePen(*this, pen);
    MoveTo(from);
    DrawLineTo(to);
}

LONG cRulerPane::TickStart(LONG i, WORD divisions, WORD metric) {
    // Whole units are settled first, so below this point i lies strictly between two units.
    if (i % divisions == 0)
        return kTickUnit;
    // Metric scales, and divisions that are no power of two up to 16, have no halves and quarters
    // here: all their ticks between units get the length of an eighth.
    const int shift = metric ? -1 : SixteenthsShift(divisions);
    if (shift < 0)
        return kTickEighth;
    // In sixteenths the lowest bit set tells the tick's rank, so the tests run from the finest up.
    // With 8 divisions, i = 3 gives m = 6, whose bit 2 makes it an eighth; with 16, i = 20 gives m
    // = 20, whose lowest bit is 4, a quarter.
    const LONG m = i << shift;
    if ((m & 1) && divisions == 16)
        return kTickSixteenth;
    if (m & 2)
        return kTickEighth;
    if (m & 4)
        return kTickQuarter;
    if (m & 8)
        return kTickHalf;
    return kTickEighth;
}
