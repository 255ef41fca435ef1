#include "designer/ruler_pane.h"

#include "designer/designer_ids.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <string>

namespace {

// The drawing mode that copies the pen, and the one that inverts.
constexpr int kCopyMode = 13;
constexpr int kInvertMode = 6;

// The shift that brings division `i` of `divisions` per inch to
// sixteenths, or -1 when the divisions are no power of two up to 16.
int SixteenthsShift(WORD divisions) {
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
    : cPanorama(parent, frame, 0, WS_VISIBLE), mScale(scale) {}

cRulerPane::~cRulerPane() = default;

WORD cRulerPane::PaintRulerBackground(const cRect& area) {
    try {
        cBrush brush(cBrush::kPatternSolid, StandardColor(kRulerBackColour), StandardColor(0));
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
    const DWORD before = GetTextColor();
    SetTextColor(StandardColor(kRulerInkColour));
    DrawText(cString(std::to_string(n).c_str()), kRulerLabelFormat,
             cRect{left, bottom - kRulerLabelHeight, left + kRulerLabelWidth, bottom});
    SetTextColor(before);
}

void cRulerPane::InvertLine(cPoint from, cPoint to) {
    if (!GetHandle())
        return;
    const cDrawContext context(*this);
    cPen pen(1, StandardColor(kRulerInkColour));
    const cPenModeSelection mode(*this, kInvertMode);
    const cToolSelection usePen(*this, pen);
    MoveTo(from);
    DrawLineTo(to);
}

LONG cRulerPane::TickStart(LONG i, WORD divisions, WORD metric) {
    if (i % divisions == 0)
        return kTickUnit;
    const int shift = metric ? -1 : SixteenthsShift(divisions);
    if (shift < 0)
        return kTickEighth;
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
