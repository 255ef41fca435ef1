/*
 * Paints the tool pane by hand: its edges, the grooves between its sections, two icons and a
 * sample each for the current fill and line. SetCurrentAttributes stores a copy of the attributes
 * and marks the samples for repainting, and Draw later reads that copy. The icons are optional,
 * and a library exception while painting ends that paint without leaving Draw.
 */
#include "controls/tools/tool_pane.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

OSTREL_DEFINE_CLASS(cToolPane, cPane)

namespace {

constexpr DWORD kWhite = 0x01000000;
constexpr DWORD kBlack = 0x01000008;

void Line(cPane& pane, DWORD color, LONG x0, LONG y0, LONG x1, LONG y1) {
    cPen pen(1, color);
    // The selection is declared after the pen, so it is destroyed first, while the pen still
    // exists.
    cToolSelection selection(pane, pen);
    pane.MoveTo(x0, y0);
    pane.DrawLineTo(x1, y1);
}

} // namespace

cToolPane::cToolPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block) {
    if (!resources)
        return;
    // The icons are kept as a pair: if the second fails to load, the first is dropped too. Draw
    // tests each pointer before using it.
    try {
        mFillIcon = std::make_unique<cBitmap>(*resources, kFillIconBitmap);
        mLineIcon = std::make_unique<cBitmap>(*resources, kLineIconBitmap);
    } catch (const cException&) {
        // The pane stands without its icons.
        mFillIcon.reset();
        mLineIcon.reset();
    }
}

cToolPane::~cToolPane() = default;

void cToolPane::SetCurrentAttributes(const cDrawingAttributes& attributes, WORD fill, WORD line) {
    // The copy is made whatever the flags say. With both flags 0 the new values are seen only when
    // something else causes a repaint.
    CopyDrawingAttributes(attributes, mAttributes);
    if (fill)
        InvalidateContent(kFillSample, false);
    if (line)
        InvalidateContent(kLineSample, false);
}

WORD cToolPane::Draw(const cRect&) {
    try {
        const cRect r = GetBounds();
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        Line(*this, kBlack, r.right - 1, r.top, r.right - 1, r.bottom - 1);
        Line(*this, kBlack, r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
        Line(*this, kWhite, r.left, r.bottom, r.left, r.top);
        Line(*this, kWhite, r.left, r.top, r.right - 2, r.top);
        Line(*this, shadow, r.right - 2, r.bottom, r.right - 2, r.top);
        // The face colour starts one pixel in and stops before right - 2, so the left, top and
        // right edge lines drawn above stay visible. The grooves, icons and samples have to come
        // after it or it would cover them.
        FillRect(cRect{r.left + 1, r.top + 1, r.right - 2, r.bottom}, GetSysColor(COLOR_BTNFACE));
        // Shadow, black and white on neighbouring rows form a groove, at 145 to 147 and again at
        // 208 to 210. Row 102 gets the white line alone.
        for (LONG y : {145, 208})
            Line(*this, shadow, r.left, r.top + y, r.right - 2, r.top + y);
        for (LONG y : {146, 209})
            Line(*this, kBlack, r.left, r.top + y, r.right - 2, r.top + y);
        for (LONG y : {102, 147, 210})
            Line(*this, kWhite, r.left, r.top + y, r.right - 2, r.top + y);
        // Source and target are both 18 by 17 (2 to 20 across, 103 to 120 and 149 to 166 down), so
        // the icons are not stretched.
        const cRect iconPart{0, 0, 18, 17};
        if (mFillIcon)
            DrawBitmapIn(*mFillIcon, iconPart, cRect{2, 103, 20, 120});
        if (mLineIcon)
            DrawBitmapIn(*mLineIcon, iconPart, cRect{2, 149, 20, 166});
        DrawFillSample();
        DrawLineSample();
    } catch (const cException&) {
        // A pane that cannot paint is left as it is.
    }
    return 1;
}

void cToolPane::DrawFillSample() {
    cDrawContext context(*this);
    cPen outline(1, kBlack);
    // For no fill the brush is made with pattern 2 and kColorNone for both colours, in place of
    // the stored pattern 0. The black outline is drawn either way.
    const bool none = mAttributes.fillPattern == kNoFill;
    cBrush fill(none ? WORD{2} : mAttributes.fillPattern, none ? kColorNone : mAttributes.fillColor,
                none ? kColorNone : kWhite);
    cToolSelection pen(*this, outline);
    cToolSelection brush(*this, fill);
    DrawRect(kFillSample);
}

void cToolPane::DrawLineSample() {
    cDrawContext context(*this);
    {
        // The white box wipes out the previous sample line. The block ends its pen and brush
        // selections before the sample's own pen is selected.
        cPen outline(1, kBlack);
        cBrush white(kWhite);
        cToolSelection pen(*this, outline);
        cToolSelection brush(*this, white);
        DrawRect(kLineSample);
    }
    const bool none = mAttributes.lineStyle == kNoLine;
    cPen line(mAttributes.lineWidth, none ? kColorNone : mAttributes.lineColor,
              none ? kColorNone : kWhite, none ? kPenNone : mAttributes.lineStyle);
    cToolSelection pen(*this, line);
    HDC dc = GetOpenDC();
    // The clip is set one pixel inside the box, so a wide line cannot paint over the outline.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, kLineSample.left + 1, kLineSample.top + 1, kLineSample.right - 1,
                      kLineSample.bottom - 1);
    // The centre is half the size added to the near edge: a box from 24 to 56 has its centre at
    // 40. The two lines cross there and run to the box edges, where the clip cuts them off.
    const LONG cx = kLineSample.left + (kLineSample.right - kLineSample.left) / 2;
    const LONG cy = kLineSample.top + (kLineSample.bottom - kLineSample.top) / 2;
    MoveTo(cx, kLineSample.top);
    DrawLineTo(cx, kLineSample.bottom);
    MoveTo(kLineSample.left, cy);
    DrawLineTo(kLineSample.right, cy);
    // The state was saved after the pen was selected, so restoring it lifts the clip and leaves
    // the pen selected until its selection object is destroyed.
    RestoreDC(dc, saved);
}
