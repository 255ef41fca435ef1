/*
 * Paints the bar and updates single fields without repainting the rest. Each full paint works out
 * the boxes again and stores them, and field updates draw straight into the stored boxes. While a
 * message covers the bar, mBarMessageShown makes the next field change repaint everything instead
 * of one box. DrawContent, the field updates and ShowBarMessage open a cDrawContext; PlaceBoxes,
 * Draw and Repaint rely on their caller's.
 */
#include "shell/app/status_bar.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_context.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cVantorStatusBar, cPane)

namespace {

constexpr DWORD kBarColor = StandardColor(COLOR_MENU);                       // 4
constexpr DWORD kDarkLine = StandardColor(COLOR_WINDOWTEXT);                 // 8
constexpr DWORD kShadowLine = StandardColor(COLOR_SCROLLBAR);                // 0
constexpr DWORD kLightLine = StandardColor(COLOR_APPWORKSPACE);              // 12
constexpr DWORD kBarMessageColor = StandardColor(COLOR_INACTIVECAPTIONTEXT); // 19

// Vertically centred text on one line.
constexpr UINT kFieldFormat = DT_VCENTER | DT_SINGLELINE;

// Widths of the two right-hand fields, in widths of the character "W".
constexpr LONG kFieldChars = 12;

// The strip starts at x 0; a client bottom of 400 and a height of 20 give a top of 380.
cRect BottomOf(const cVisual* owner, WORD height) {
    const cRect client = owner ? owner->GetBounds() : cRect{};
    return cRect{0, client.bottom - height, client.right, client.bottom};
}

} // namespace

// BottomOf runs before the cPane base is built, so it works from the owner and not from this
// object.
cVantorStatusBar::cVantorStatusBar(cVisual* owner, WORD height)
    : cPane(owner, BottomOf(owner, height), 0, WS_VISIBLE, kPaneBordered), mHeight(height) {
    SetUp();
}

// The height comes from the built pane's bounds. It is held at 0 or more, since a negative value
// cast to WORD would wrap: -1 would become 65535.
cVantorStatusBar::cVantorStatusBar(cVisual* enclosing, cDirector* director,
                                   const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block, kPaneBordered),
      mHeight(static_cast<WORD>(std::max<LONG>(0, GetBounds().bottom - GetBounds().top))) {
    SetUp();
}

void cVantorStatusBar::SetUp() {
    SetBackColor(kBarColor);
    mFont = std::make_unique<cFont>(2, 10, 0);
    SetFont(mFont.get());
    mBarMessageShown = 0;
}

cVantorStatusBar::~cVantorStatusBar() {
    // The pane lets go of the font first, as mFont is destroyed before the base destructor runs.
    SetFont(nullptr);
}

void cVantorStatusBar::FitToOwner() {
    SetFrame(BottomOf(GetParentVisual(), mHeight));
}

// Boxes are laid out from the right edge leftwards, and the message box takes what remains. With
// width 600, boxGap 8 and charWidth 10, third spans 473 to 592, second 346 to 465 and message 7 to
// 338, before each is shrunk.
void cVantorStatusBar::PlaceBoxes() {
    const cRect client = GetBounds();
    const LONG width = client.right - client.left + 1;
    const LONG height = client.bottom - client.top;
    const LONG lineGap = GetHeight(1);
    const LONG boxGap = GetWidth(4);
    const LONG margin = GetHeight(3);
    const LONG charWidth = GetTextExtent(cString("W"));

    FillRect(cRect{-1, 0, width, 1}, kDarkLine);
    FillRect(cRect{-1, lineGap, width, lineGap + 1}, kShadowLine);

    cRect third;
    third.right = width - boxGap;
    third.left = third.right - kFieldChars * charWidth + 1;
    third.top = margin;
    third.bottom = height - margin + 1;
    cRect second;
    second.right = third.left - boxGap;
    second.left = second.right - kFieldChars * charWidth + 1;
    second.top = margin;
    second.bottom = third.bottom;
    cRect message;
    message.left = boxGap - 1;
    message.right = second.left - boxGap;
    message.top = margin;
    message.bottom = third.bottom;

    for (cRect* box : {&message, &second, &third}) {
        const cRect& b = *box;
        // Right and bottom edges in shadow, top and left in light: a sunken box.
        FillRect(cRect{b.right, b.top, b.right + 1, b.bottom}, kShadowLine);
        FillRect(cRect{b.left + 1, b.bottom, b.right + 1, b.bottom + 1}, kShadowLine);
        // Drawn after the shadow, so the top right corner pixel, which both cover, ends up light.
        FillRect(cRect{b.left + 1, b.top, b.right + 1, b.top + 1}, kLightLine);
        FillRect(cRect{b.left, b.top, b.left + 1, b.bottom}, kLightLine);
        // The stored box lies inside its edges, so emptying a field later leaves the edges
        // standing.
        box->Grow(-1, -1);
    }
    mMessageBox = message;
    mSecondBox = second;
    mThirdBox = third;
    mBarMessageShown = 0;
}

WORD cVantorStatusBar::DrawContent(const cRect& area) {
    try {
        cDrawContext context(*this);
        // The order matters: the background would cover the lines and boxes, and Draw needs the
        // boxes just placed.
        PaintBackground(area);
        PlaceBoxes();
        Draw(area);
        return 1;
    } catch (const cException& exception) {
        ReportException(exception);
        return 0;
    }
}

void cVantorStatusBar::DrawField(const cRect& box, const cString& text) {
    DrawText(text, kFieldFormat, box);
}

WORD cVantorStatusBar::Draw(const cRect&) {
    DrawField(mMessageBox, mMessageText);
    if (!mSecondText.IsEmpty())
        DrawField(mSecondBox, mSecondText);
    if (!mThirdText.IsEmpty())
        DrawField(mThirdBox, mThirdText);
    return 1;
}

void cVantorStatusBar::Repaint() {
    const cRect all = GetBounds();
    PaintBackground(all);
    PlaceBoxes();
    Draw(all);
}

void cVantorStatusBar::SetField(cRect& box, cString& text, const cString& newText) {
    try {
        cDrawContext context(*this);
        // Filling one box would leave the rest of the bar message standing. The text is stored
        // first so that Repaint shows it, and PlaceBoxes clears the flag on the way.
        if (mBarMessageShown) {
            text = newText;
            Repaint();
            return;
        }
        // The box is emptied first whatever the widths: text is drawn
        // without a ground of its own, so a new digit drawn over an old one
        // of the same width would leave both showing.
        FillRect(box, kBarColor);
        text = newText;
        DrawField(box, text);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

void cVantorStatusBar::SetMessage(const cString& text) {
    SetField(mMessageBox, mMessageText, text);
}

void cVantorStatusBar::SetField2(const cString& text) {
    SetField(mSecondBox, mSecondText, text);
}

void cVantorStatusBar::SetField3(const cString& text) {
    SetField(mThirdBox, mThirdText, text);
}

// The texts are emptied before any drawing, so a failed drawing still leaves them empty; SetField
// keeps the old text when its context cannot be opened.
void cVantorStatusBar::ClearFields(bool message, bool second, bool third) {
    if (message)
        mMessageText = cString();
    if (second)
        mSecondText = cString();
    if (third)
        mThirdText = cString();
    try {
        cDrawContext context(*this);
        if (mBarMessageShown) {
            Repaint();
            return;
        }
        if (message)
            FillRect(mMessageBox, kBarColor);
        if (second)
            FillRect(mSecondBox, kBarColor);
        if (third)
            FillRect(mThirdBox, kBarColor);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

void cVantorStatusBar::ClearAll() {
    ClearFields(true, true, true);
}
void cVantorStatusBar::ClearMessage() {
    ClearFields(true, false, false);
}
void cVantorStatusBar::ClearField2() {
    ClearFields(false, true, false);
}
void cVantorStatusBar::ClearField3() {
    ClearFields(false, false, true);
}

void cVantorStatusBar::ShowBarMessage(const cString& text) {
    try {
        cDrawContext context(*this);
        cRect area = GetBounds();
        area.Grow(-1, -1);
        // With bounds from 0 to 20 the area runs from 2 to 19, so the dark line in row 0 stays.
        area.top += 1;
        // Set before drawing, so that if drawing throws, the next field update still repaints the
        // whole bar.
        mBarMessageShown = 1;
        FillRect(area, kBarColor);
        // The text colour of the drawing open now, put back afterwards; the
        // pane's own text colour is not changed, as that would repaint the
        // bar over the message.
        const COLORREF previous = ::SetTextColor(GetOpenDC(), cColor::ToRGB(kBarMessageColor));
        DrawText(text, kFieldFormat, area);
        ::SetTextColor(GetOpenDC(), previous);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}
