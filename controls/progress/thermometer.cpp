/*
 * Draws a percentage as a bar with text over it, inside a bevelled frame. SetPercent stores the
 * clamped value, rebuilds the shown text from the template and invalidates just the well, an area
 * that DrawContent hands straight to Draw without touching the frame. Both drawing methods measure
 * the nested rectangles again, so these follow the pane's bounds, while the brushes and pens are
 * made once in the constructor.
 */
#include "controls/progress/thermometer.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>
#include <string>

OSTREL_DEFINE_CLASS(cThermometer, cPane)

cThermometer::cThermometer(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block, 0),
      mBarColor(block ? block->params.barColor : cControlParams{}.barColor),
      mBarTextColor(block ? block->params.barTextColor : cControlParams{}.barTextColor),
      mTextTemplate(block ? block->title : cString()) {
    mShownText = mTextTemplate;
    mShownText.Substitute("0", 1);
    CreateTools();
}

cThermometer::~cThermometer() = default;

void cThermometer::CreateTools() {
    // The well's background is the buttons' face, taken now as an RGB value.
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    mNoFillBrush = std::make_unique<cBrush>(kColorNone);
    mBarBrush = std::make_unique<cBrush>(mBarColor);
    mBackgroundBrush = std::make_unique<cBrush>(GetBackColor());
    mHighlightPen = std::make_unique<cPen>(1, StandardColor(0));
    mFramePen = std::make_unique<cPen>(1, StandardColor(8));
    mShadowPen = std::make_unique<cPen>(1, GetSysColor(COLOR_BTNSHADOW));
    Measure();
}

void cThermometer::Measure() {
    mR0 = GetBounds();
    mR1 = mR0;
    mR1.Grow(-1, -1);
    mR2 = mR1;
    mR2.Grow(-4, -4);
    mR3 = mR2;
    mR3.Grow(-1, -1);
}

void cThermometer::SetPercent(SHORT percent) {
    if (percent == mPercent)
        return;
    // The bar never runs out of the well, on either side.
    mPercent = std::clamp<SHORT>(percent, 0, 100);
    // Starts from the template each time, because the substitution uses up the placeholder in the
    // shown text.
    mShownText = mTextTemplate;
    mShownText.Substitute(std::string_view(std::to_string(mPercent)), 1);
    Measure();
    InvalidateContent(mR3, false);
    Update();
}

void cThermometer::SetText(const cString& text) {
    mTextTemplate = text;
}

// Light comes from the top left: R1 has its left and top edges bright and the other two dark, so
// it looks raised, and R2 swaps them to look sunken. R2's lines sit just outside the well, at x 5
// and 194 for a pane 200 wide, so filling R3 leaves them intact.
void cThermometer::DrawFrame() {
    {
        cToolSelection pen(*this, *mFramePen);
        cToolSelection brush(*this, *mNoFillBrush);
        DrawRect(mR0);
    }
    {
        cToolSelection pen(*this, *mHighlightPen);
        MoveTo(mR1.left, mR1.bottom - 2);
        DrawLineTo(mR1.left, mR1.top);
        DrawLineTo(mR1.right - 2, mR1.top);
        MoveTo(mR2.left, mR2.bottom - 1);
        DrawLineTo(mR2.right - 1, mR2.bottom - 1);
        DrawLineTo(mR2.right - 1, mR2.top);
    }
    {
        cToolSelection pen(*this, *mShadowPen);
        MoveTo(mR1.left, mR1.bottom - 1);
        DrawLineTo(mR1.right - 1, mR1.bottom - 1);
        DrawLineTo(mR1.right - 1, mR1.top);
        MoveTo(mR2.left, mR2.bottom);
        DrawLineTo(mR2.left, mR2.top);
        DrawLineTo(mR2.right, mR2.top);
    }
}

WORD cThermometer::DrawContent(const cRect& area) {
    Measure();
    const bool inWell = area.left >= mR3.left && area.top >= mR3.top &&
                        area.right <= mR3.right && area.bottom <= mR3.bottom;
    if (inWell) {
        Draw(area);
        return 0;
    }
    cDrawContext context(*this);
    cPane::DrawContent(area);
    DrawFrame();
    return 1;
}

WORD cThermometer::Draw(const cRect&) {
    Measure();
    cDrawContext context(*this);
    HDC dc = context.GetDC();
    const int saved = SaveDC(dc);
    ::SetTextColor(dc, cColor::ToRGB(mBarTextColor));
    SetBkMode(dc, TRANSPARENT);
    // A text lower than its font is drawn in a font four pixels lower than
    // the text rectangle.
    HFONT reduced = nullptr;
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    if (mR2.Height() <= metrics.tmHeight) {
        char face[LF_FACESIZE] = "";
        GetTextFace(dc, sizeof face, face);
        // A negative height asks for the character height without internal leading; the floor of 1
        // avoids 0, which would select a default size. A text rectangle 10 high asks for -6.
        reduced = CreateFont(-std::max<LONG>(mR2.Height() - 4, 1), 0, 0, 0, metrics.tmWeight,
                             metrics.tmItalic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        if (reduced)
            SelectObject(dc, reduced);
    }
    cRect bar = mR3;
    // Multiplied before dividing, in 64 bits, to keep the fraction and avoid overflow: 188 x 33 /
    // 100 is 62, which puts the bar's right edge at 68. The rest starts there, so the two fills
    // neither overlap nor leave a gap.
    bar.right = mR3.left + static_cast<LONG>(static_cast<long long>(mR3.Width()) * mPercent / 100);
    cRect rest = mR3;
    rest.left = bar.right;
    if (!bar.IsEmpty()) {
        const RECT r = bar.ToRECT();
        ::FillRect(dc, &r, static_cast<HBRUSH>(mBarBrush->GetObjectHandle()));
    }
    if (!rest.IsEmpty()) {
        const RECT r = rest.ToRECT();
        ::FillRect(dc, &r, static_cast<HBRUSH>(mBackgroundBrush->GetObjectHandle()));
    }
    RECT text = mR2.ToRECT();
    ::DrawText(dc, mShownText.Buffer(), static_cast<int>(mShownText.Length()), &text,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Puts the old font back before the reduced one is deleted, since a font must not be deleted
    // while a device context has it selected.
    RestoreDC(dc, saved);
    if (reduced)
        DeleteObject(reduced);
    return 1;
}
