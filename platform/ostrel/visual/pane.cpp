/*
 * Gives a window a drawing surface with its own pen, brush, font, scale and scroll origin, and
 * turns paint and mouse messages into calls on Draw and the DoMouse methods. The drawing methods
 * open a cDrawContext and then work through mDC; ApplyTools prepares a context from the pane's
 * members. Drawing uses content coordinates: mOrigin is the content point at the client area's top
 * left corner, added to mouse and paint positions and subtracted when invalidating. mBaseOrigin
 * holds the window origin found in the context, so that a printer's mapping and the scrolling
 * combine.
 */
#include "platform/ostrel/visual/pane.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/printer.h"

OSTREL_DEFINE_CLASS(cPane, cVisual)

cPane::cPane(cVisual* parent, const cRect& frame, WORD id, DWORD style, WORD options)
    : cVisual(parent), mOptions(options) {
    if (options & kPaneBordered)
        style |= WS_BORDER;
    CreateVisualWindow(nullptr, style, 0, frame, cString(), id);
}

cPane::cPane(cVisual* enclosing, cDirector* director, const cResourceModule*,
             cDialogItemBlock* block, WORD options)
    : cVisual(enclosing), mOptions(options) {
    (void)director;
    // Keeps the general window styles in the high word and drops the low 16 bits, which belong to
    // the control class: 0x50010081 becomes 0x50010000. Without a block the pane is just visible.
    const DWORD style =
        block ? (block->style & ~static_cast<DWORD>(0xFFFF)) | WS_CHILD : WS_VISIBLE;
    CreateVisualWindow(nullptr, style, block ? block->exStyle : 0, block ? block->rect : cRect{},
                       block ? block->title : cString(), block ? block->id : 0);
}

cPane::cPane(cVisual* parent, NoWindow, WORD options) : cVisual(parent), mOptions(options) {}

cPane::~cPane() = default;

// The background goes first, since it would cover the drawing; with kPaneNoErase, Draw must cover
// the area itself. DrawOnPage calls Draw directly, so a page gets no background from here.
WORD cPane::DrawContent(const cRect& area) {
    if (!(mOptions & kPaneNoErase))
        PaintBackground(area);
    return Draw(area);
}

WORD cPane::Draw(const cRect&) {
    return 1;
}

void cPane::PaintBackground(const cRect& area) {
    if (mBackColor != kColorNone)
        FillRect(area, mBackColor);
}

// Null tools fall back to stock objects. The mapping is set before the origins, and mBaseOrigin is
// read before the pane's own origin is added, because SetDrawingOrigin later counts from it.
void cPane::ApplyTools(HDC dc) {
    SelectObject(dc, mPen ? mPen->GetObjectHandle() : GetStockObject(BLACK_PEN));
    SelectObject(dc, mBrush ? mBrush->GetObjectHandle() : GetStockObject(WHITE_BRUSH));
    if (mFont) {
        SelectObject(dc, mFont->GetObjectHandle());
    } else if (HFONT windowFont =
                   reinterpret_cast<HFONT>(SendMessage(GetHandle(), WM_GETFONT, 0, 0))) {
        SelectObject(dc, windowFont);
    } else {
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    SetROP2(dc, mPenMode);
    ::SetTextColor(dc, cColor::ToRGB(mTextColor));
    SetBkMode(dc, TRANSPARENT);
    // A pane drawn at a scale multiplies the mapping the context has (a
    // printer's, or none).
    if (mScaleNumerator != mScaleDenominator) {
        // Scale 1/2 on a plain context gives window 2 and viewport 1, so 100 units cover 50
        // pixels. On a printer mapping of 96 to 600, scale 3/2 gives 192 to 1800, so 96 units
        // cover 900 dots instead of 600.
        SIZE window{1, 1};
        SIZE viewport{1, 1};
        if (GetMapMode(dc) == MM_ANISOTROPIC) {
            GetWindowExtEx(dc, &window);
            GetViewportExtEx(dc, &viewport);
        }
        // The mode must be set before the extents, which Windows ignores in fixed modes such as
        // MM_TEXT.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, static_cast<int>(window.cx * mScaleDenominator),
                       static_cast<int>(window.cy * mScaleDenominator), nullptr);
        SetViewportExtEx(dc, static_cast<int>(viewport.cx * mScaleNumerator),
                         static_cast<int>(viewport.cy * mScaleNumerator), nullptr);
    }
    // A scrolled pane draws in its content coordinates, through the window
    // origin, so that the device origin stays what the context has (a
    // printer's page offset). (An unscrolled one sets nothing: a picture
    // being recorded keeps no origin of the pane's.)
    GetWindowOrgEx(dc, &mBaseOrigin);
    // With base 0 and mOrigin.y 300, content row 300 lands on the first client row.
    if (mOrigin.x || mOrigin.y)
        SetWindowOrgEx(dc, mBaseOrigin.x + mOrigin.x, mBaseOrigin.y + mOrigin.y, nullptr);
}

// Values of 0 or below are ignored, which keeps the division in ToDeviceUnits valid. A context
// already open keeps its mapping until ApplyTools runs on one again.
void cPane::SetScale(LONG numerator, LONG denominator) {
    if (numerator <= 0 || denominator <= 0)
        return;
    mScaleNumerator = numerator;
    mScaleDenominator = denominator;
}

cPoint cPane::ToDeviceUnits(cPoint point) const {
    // Rounds halves away from zero, so that both signs behave alike: at scale 3/2, 5 gives (15 +
    // 1) / 2 = 8 and -5 gives -8. The product is 64 bits wide so that it does not overflow a LONG.
    const auto scale = [this](LONG value) {
        const long long product = static_cast<long long>(value) * mScaleNumerator;
        const long long half = mScaleDenominator / 2;
        return static_cast<LONG>(product >= 0 ? (product + half) / mScaleDenominator
                                              : (product - half) / mScaleDenominator);
    };
    const cPoint scaled{scale(point.x), scale(point.y)};
    return mPrinter ? mPrinter->ToDeviceUnits(scaled) : scaled;
}

// During a drawing the colour goes into mTextColor and the open context; otherwise cVisual handles
// it.
void cPane::SetTextColor(DWORD color) {
    if (!mDC) {
        cVisual::SetTextColor(color);
        return;
    }
    mTextColor = color;
    ::SetTextColor(mDC, cColor::ToRGB(color));
}

// Takes effect at once in an open context, and through ApplyTools in later ones. Null goes back to
// the black stock pen.
void cPane::SetPen(cPen* pen) {
    mPen = pen;
    if (mDC)
        SelectObject(mDC, mPen ? mPen->GetObjectHandle() : GetStockObject(BLACK_PEN));
}

void cPane::SetBrush(cBrush* brush) {
    mBrush = brush;
    if (mDC)
        SelectObject(mDC, mBrush ? mBrush->GetObjectHandle() : GetStockObject(WHITE_BRUSH));
}

void cPane::SetFont(cFont* font) {
    mFont = font;
    if (mDC)
        SelectObject(mDC, mFont ? mFont->GetObjectHandle() : GetStockObject(DEFAULT_GUI_FONT));
}

void cPane::SetPenMode(int mode) {
    mPenMode = mode;
    if (mDC)
        SetROP2(mDC, mode);
}

// The current point is kept by the device context, so it serves DrawLineTo only while both calls
// share one context, as inside a single Draw.
void cPane::MoveTo(LONG x, LONG y) {
    cDrawContext context(*this);
    MoveToEx(mDC, x, y, nullptr);
}

void cPane::DrawLineTo(LONG x, LONG y) {
    cDrawContext context(*this);
    LineTo(mDC, x, y);
}

// Fills the inside with the pane's brush too, white when none is set. Unscaled, the right and
// bottom edges are left out: {0, 0, 10, 10} covers pixels 0 to 9.
void cPane::DrawRect(const cRect& rect) {
    cDrawContext context(*this);
    Rectangle(mDC, rect.left, rect.top, rect.right, rect.bottom);
}

// The corner sizes are the full width and height of the rounding ellipse, so 8 by 8 rounds with a
// radius of 4.
void cPane::DrawRoundRect(LONG cornerWidth, LONG cornerHeight, const cRect& rect) {
    cDrawContext context(*this);
    RoundRect(mDC, rect.left, rect.top, rect.right, rect.bottom, cornerWidth, cornerHeight);
}

void cPane::DrawEllipse(const cRect& rect) {
    cDrawContext context(*this);
    Ellipse(mDC, rect.left, rect.top, rect.right, rect.bottom);
}

void cPane::FillRect(const cRect& rect, DWORD color) {
    if (color == kColorNone)
        return;
    cDrawContext context(*this);
    HBRUSH brush = CreateSolidBrush(cColor::ToRGB(color));
    const RECT r = rect.ToRECT();
    ::FillRect(mDC, &r, brush);
    DeleteObject(brush);
}

// Inverting the same rectangle a second time restores it.
void cPane::InvertRect(const cRect& rect) {
    cDrawContext context(*this);
    const RECT r = rect.ToRECT();
    ::InvertRect(mDC, &r);
}

LONG cPane::DrawText(const cString& text, UINT format, const cRect& rect) {
    cDrawContext context(*this);
    RECT r = rect.ToRECT();
    return ::DrawText(mDC, text.Buffer(), static_cast<int>(text.Length()), &r, format);
}

void cPane::DrawTextAt(LONG x, LONG y, const cString& text) {
    cDrawContext context(*this);
    TextOut(mDC, x, y, text.Buffer(), static_cast<int>(text.Length()));
}

// Wraps the text at the width. If it takes two lines of 16 whose longer one is 180 wide within
// 200, mode 0 answers 200 by 32 and other modes 180 by 32.
cPoint cPane::MeasureText(const cString& text, LONG width, WORD mode) {
    const cRect block = MeasureTextBlock(text, DT_WORDBREAK, cRect{0, 0, width, 0});
    if (mode == 0)
        return cPoint{width, block.Height()};
    return cPoint{block.Width(), block.Height()};
}

// DT_CALCRECT makes DrawText adjust the rectangle without drawing anything.
cRect cPane::MeasureTextBlock(const cString& text, UINT format, const cRect& rect) {
    cDrawContext context(*this);
    RECT r = rect.ToRECT();
    ::DrawText(mDC, text.Buffer(), static_cast<int>(text.Length()), &r, format | DT_CALCRECT);
    return cRect::FromRECT(r);
}

LONG cPane::GetTextExtent(const cString& text) {
    return GetStringExtent(text).x;
}

// Measures the text as a single line; line breaks in it do not add height.
cPoint cPane::GetStringExtent(const cString& text) {
    cDrawContext context(*this);
    SIZE size{};
    GetTextExtentPoint(mDC, text.Buffer(), static_cast<int>(text.Length()), &size);
    return cPoint{size.cx, size.cy};
}

LONG cPane::GetLineHeight() {
    cDrawContext context(*this);
    TEXTMETRIC tm{};
    GetTextMetrics(mDC, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

void cPane::DrawBitmap(const cBitmap& bitmap, cPoint at, DWORD rop) {
    const cRect bounds = bitmap.GetBounds();
    DrawBitmapIn(bitmap, bounds, cRect{at.x, at.y, at.x + bounds.Width(), at.y + bounds.Height()},
                 rop);
}

void cPane::DrawBitmapIn(const cBitmap& bitmap, const cRect& source, const cRect& dest, DWORD rop) {
    if (!bitmap.GetHandle())
        return;
    cDrawContext context(*this);
    HDC memory = CreateCompatibleDC(mDC);
    if (!memory)
        return;
    HGDIOBJ old = SelectObject(memory, bitmap.GetHandle());
    // Equal sizes copy pixel for pixel; only a real change of size needs the stretching.
    if (source.Width() == dest.Width() && source.Height() == dest.Height())
        BitBlt(mDC, dest.left, dest.top, dest.Width(), dest.Height(), memory, source.left,
               source.top, rop);
    else
        StretchBlt(mDC, dest.left, dest.top, dest.Width(), dest.Height(), memory, source.left,
                   source.top, source.Width(), source.Height(), rop);
    // A bitmap can be selected into only one context at a time, so it is taken out before the
    // memory context goes.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void cPane::DrawPicture(const cBitmap& bitmap, const cRect& dest, DWORD rop) {
    // The qualified call takes cBitmap's own bounds even when a derived class overrides GetBounds.
    const cRect whole = bitmap.cBitmap::GetBounds();
    DrawBitmapIn(bitmap, whole, dest, rop);
}

// A printer takes precedence over the window; with neither, the answer is null. Contexts from here
// go back through ReleaseAcquiredDC, which leaves the printer's alone.
HDC cPane::AcquireDC() {
    if (mPrinter)
        return mPrinter->GetDC();
    return GetHandle() ? ::GetDC(GetHandle()) : nullptr;
}

void cPane::ReleaseAcquiredDC(HDC dc) {
    // The printer's context stays the printer's.
    if (mPrinter && dc == mPrinter->GetDC())
        return;
    ReleaseDC(GetHandle(), dc);
}

bool cPane::DrawPicture(const cPicture& picture, const cRect& dest) {
    const cRect frame = picture.GetFrame();
    if (!picture.GetMetaFile() || frame.IsEmpty() || dest.IsEmpty())
        return false;
    cDrawContext context(*this);
    // The picture's frame goes onto where `dest` lies on the device, under
    // whatever mapping the context has.
    POINT corners[2] = {{dest.left, dest.top}, {dest.right, dest.bottom}};
    // Viewport values are device units, so the corners are converted while the old mapping still
    // holds. At double scale {10, 10, 110, 60} becomes {20, 20, 220, 120}, giving viewport origin
    // 20, 20 and extent 200 by 100.
    LPtoDP(mDC, corners, 2);
    // Restored below, which undoes the mapping and whatever state the picture's records changed.
    const int saved = SaveDC(mDC);
    SetMapMode(mDC, MM_ANISOTROPIC);
    SetWindowOrgEx(mDC, frame.left, frame.top, nullptr);
    SetWindowExtEx(mDC, frame.Width(), frame.Height(), nullptr);
    SetViewportOrgEx(mDC, corners[0].x, corners[0].y, nullptr);
    SetViewportExtEx(mDC, corners[1].x - corners[0].x, corners[1].y - corners[0].y, nullptr);
    const bool played = PlayMetaFile(mDC, picture.GetMetaFile()) != FALSE;
    RestoreDC(mDC, saved);
    return played;
}

void cPane::ScrollTo(cPoint point) {
    MoveOrigin(point);
}

void cPane::ScrollBy(LONG dx, LONG dy) {
    const cPoint now = GetScrollPos();
    ScrollTo(cPoint{now.x + dx, now.y + dy});
}

// Draws the content in `area` with its corner at `at` of the page. With page origin 0, `at` 100,
// 50 and area corner 0, 300, the window origin ends at -100, 250, so content point 0, 300 falls on
// 100, 50. `clip` is in content coordinates. The pane's origins and the context's state are put
// back afterwards.
void cPane::DrawOnPage(HDC dc, cPoint at, const cRect& area, const cRect& clip) {
    const cPoint before = mOrigin;
    const bool nested = mDC == dc;
    const POINT base = mBaseOrigin;
    const int saved = SaveDC(dc);
    {
        // The window origin places the area's corner at `at` of the page,
        // under the mapping the page has (its device origin kept).
        POINT now{};
        // When the pane is already drawing on this context, the origin read here includes its
        // scrolling, so mBaseOrigin is used instead. Otherwise mOrigin is cleared, to keep the
        // scroll position out of the page.
        GetWindowOrgEx(dc, &now);
        if (nested)
            now = mBaseOrigin;
        else
            mOrigin = cPoint{};
        SetWindowOrgEx(dc, now.x - at.x, now.y - at.y, nullptr);
        const cDrawContext context(*this, dc);
        // SetDrawingOrigin counts from mBaseOrigin, so that must hold the shifted origin before
        // the next call.
        if (nested)
            mBaseOrigin = POINT{now.x - at.x, now.y - at.y};
        SetDrawingOrigin(cPoint{area.left, area.top});
        // Comes after the origin is set, since the context reads the clip in its current logical
        // coordinates.
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        Draw(area);
    }
    RestoreDC(dc, saved);
    mBaseOrigin = base;
    mOrigin = before;
}

// Changes where drawing lands, in an open context too, but moves no pixels on the screen;
// MoveOrigin does that.
void cPane::SetDrawingOrigin(cPoint origin) {
    mOrigin = origin;
    if (mDC)
        SetWindowOrgEx(mDC, mBaseOrigin.x + mOrigin.x, mBaseOrigin.y + mOrigin.y, nullptr);
}

void cPane::MoveOrigin(cPoint origin) {
    // Old minus new: going from row 0 to row 30 gives -30, which shifts the pixels up.
    const LONG dx = mOrigin.x - origin.x;
    const LONG dy = mOrigin.y - origin.y;
    if (dx == 0 && dy == 0)
        return;
    // The origin changes before the window scrolls, so that painting the uncovered strip already
    // uses the new one.
    SetDrawingOrigin(origin);
    if (GetHandle())
        ScrollWindow(GetHandle(), dx, dy, nullptr, nullptr);
}

void cPane::InvalidateContent(const cRect& area, bool erase) {
    cRect client = area;
    // With the origin at row 280, content row 300 is client row 20.
    client.Offset(-mOrigin.x, -mOrigin.y);
    Invalidate(&client, erase);
}

LRESULT cPane::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(GetHandle(), &paint);
    if (!dc)
        return 0;
    // EndPaint must run even when the drawing throws.
    struct End {
        HWND window;
        PAINTSTRUCT* paint;
        ~End() { EndPaint(window, paint); }
    } end{GetHandle(), &paint};
    // Declared after `end`, so it is closed before EndPaint gives the context back.
    cDrawContext context(*this, dc);
    cRect area = cRect::FromRECT(paint.rcPaint);
    // Draw expects content coordinates: scrolled by 280, client row 20 becomes content row 300.
    area.Offset(mOrigin.x, mOrigin.y);
    DrawContent(area);
    return 0;
}

LRESULT cPane::OnEraseBackground(HDC) {
    // DrawContent paints the background with the rest.
    return 1;
}

LRESULT cPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: {
        if ((mOptions & kPaneTakesKeys) && message == WM_LBUTTONDOWN)
            SetFocus();
        // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is also set at
        // each move.
        if (message == WM_MOUSEMOVE && mHelper)
            mHelper->Set();
        // Mouse positions in content coordinates, as the drawing uses them.
        cMouseEvent event = MouseEventOf(message, wParam, lParam);
        event.where.x += mOrigin.x;
        event.where.y += mOrigin.y;
        WORD handled = 0;
        // With the left button held, DoMouseStillDown is asked first, and DoMouseMove only if that
        // answers 0.
        if (message == WM_MOUSEMOVE)
            handled = ((wParam & MK_LBUTTON) && DoMouseStillDown(event)) || DoMouseMove(event);
        else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP)
            handled = DoMouseUp(event);
        else
            handled = DoMouseDown(event);
        return handled ? 0 : DefaultProc(message, wParam, lParam);
    }
    case WM_SETCURSOR:
        // Child windows pass this message up to their parent; the check leaves their cursors
        // alone. TRUE ends the processing, so the class cursor is not put back.
        if (mHelper && reinterpret_cast<HWND>(wParam) == GetHandle()) {
            mHelper->Set();
            return TRUE;
        }
        return cVisual::WindowProc(message, wParam, lParam);
    default:
        return cVisual::WindowProc(message, wParam, lParam);
    }
}
