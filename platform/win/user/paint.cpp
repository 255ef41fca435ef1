// Painting into a window's backing image: update regions, paint and window
// device contexts (made by GDI over the image), scrolling the client area,
// and the window's own scroll bars.
#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>

namespace win {
namespace {

// A RECT's right and bottom lie just outside it, so the differences are the size: {10, 20, 110,
// 70} becomes a QRect at 10,20 that is 100 wide and 50 high. A RECT with right before left gives a
// negative width, which Qt treats as empty.
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Adds the size to the origin rather than using QRect::right() and bottom(), which name the last
// pixel inside: for a rectangle at 0 that is 100 wide, right() is 99 while the RECT needs 100.
RECT FromQRect(const QRect& r) {
    return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// Windows with a backing image of their own: windows of registered classes,
// dialogs and owner-drawn controls (the other controls are drawn by Qt).
bool Paintable(const Window* w) {
    // Null is accepted, so a caller may pass the result of FindWindowEntry unchecked, as
    // ScrollWindow does.
    return w && w->client &&
           (w->kind == ControlKind::None || w->kind == ControlKind::Dialog || w->ownerDrawn);
}

// One shared pixel stands behind the device contexts that have no window image to draw on; GetDC
// uses it for a null window and for controls drawn by Qt.
QImage& ScreenImage() {
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

// QWidget::update only schedules a repaint, so nothing is on the screen yet when this returns, and
// several calls in a row may be merged by Qt into one paint.
void Blit(Window* w, const QRegion& region) {
    if (w && w->client)
        w->client->update(region);
}

} // namespace
} // namespace win

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w || !paint || !Paintable(w))
        return nullptr;
    *paint = PAINTSTRUCT{};
    HideCaret(window);
    // The region and the erase flag are taken and cleared before any message is sent. Whatever the
    // window procedure invalidates while it erases or paints therefore stays pending for the next
    // paint instead of being lost.
    const QRegion region = w->update.isEmpty() ? QRegion() : w->update;
    const bool erase = w->erase;
    w->update = QRegion();
    w->erase = false;
    HDC dc = CreateDeviceContextForImage(&w->image, window);
    if (!dc)
        return nullptr;
    // An empty update region (BeginPaint outside WM_PAINT) draws nothing.
    SetDeviceContextBaseClip(dc, region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    // Sent after the clip is set, so the background is erased only inside the update region.
    // fErase ends up TRUE when the window procedure answers 0, telling the painter that the
    // background is still its own job.
    if (erase && !region.isEmpty())
        paint->fErase =
            SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    paint->hdc = dc;
    // This is only the bounding box, while the clip keeps the exact region: with 10 by 10 squares
    // pending at 0,0 and 90,90, rcPaint is 0,0,100,100 but drawing between the squares has no
    // effect.
    paint->rcPaint = FromQRect(region.boundingRect());
    return dc;
}

// Needs the structure as BeginPaint filled it: hdc is released first, then rcPaint decides which
// part of the client widget is repainted. The ShowCaret at the end balances the HideCaret in
// BeginPaint.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    using namespace win;
    if (!paint)
        return FALSE;
    if (paint->hdc)
        ReleaseDeviceContext(paint->hdc);
    Window* w = FindWindowEntry(window);
    if (w)
        Blit(w, QRegion(ToQRect(paint->rcPaint)));
    ShowCaret(window);
    return TRUE;
}

HDC GetDC(HWND window) {
    using namespace win;
    if (!window)
        return CreateDeviceContextForImage(&ScreenImage(), nullptr);
    Window* w = FindWindowEntry(window);
    if (!w)
        return nullptr;
    // A control that Qt draws has no image of ours: its DC measures text in
    // the control's font, and what is drawn with it is not seen.
    if (!Paintable(w))
        return CreateDeviceContextForImage(&ScreenImage(), window);
    // The repaint is scheduled before anything is drawn, which works because it is deferred:
    // drawing finished before control returns to the event loop is in the image by then. ReleaseDC
    // schedules another for drawing that took longer.
    Blit(w, QRegion(w->image.rect()));
    return CreateDeviceContextForImage(&w->image, window);
}

HDC GetWindowDC(HWND window) {
    return GetDC(window);
}

int ReleaseDC(HWND window, HDC dc) {
    using namespace win;
    if (!dc)
        return 0;
    // The outcome decides only the return value. The whole image is repainted either way, since
    // nothing records where the caller drew.
    const bool ok = ReleaseDeviceContext(dc);
    if (Window* w = FindWindowEntry(window))
        Blit(w, QRegion(w->image.rect()));
    return ok ? 1 : 0;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    if (!Paintable(w)) {
        // A list draws its items in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->frame.data()))
            rect ? area->viewport()->update(ToQRect(*rect)) : area->viewport()->update();
        else if (w->frame)
            w->frame->update();
        return TRUE;
    }
    // Only the part inside the client area is kept: in a client 100 wide, a rectangle from 80 to
    // 150 adds 80 to 100.
    const QRect all(0, 0, w->client->width(), w->client->height());
    const QRect area = rect ? ToQRect(*rect).intersected(all) : all;
    if (!area.isEmpty())
        w->update += area;
    // The flag is only ever raised here. A later call with erase false does not withdraw an erase
    // that an earlier call asked for; BeginPaint clears it.
    if (erase)
        w->erase = true;
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    QRegion area;
    // A null region means the whole client area, and a handle that yields no region is treated the
    // same way.
    if (!region || !RegionFromHandle(region, &area))
        return InvalidateRect(window, nullptr, erase);
    if (!Paintable(w))
        return TRUE;
    w->update += area.intersected(QRect(0, 0, w->client->width(), w->client->height()));
    if (erase)
        w->erase = true;
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    if (rect)
        w->update -= ToQRect(*rect);
    else
        w->update = QRegion();
    return TRUE;
}

BOOL ValidateRgn(HWND window, HRGN region) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    QRegion area;
    if (!region || !RegionFromHandle(region, &area))
        w->update = QRegion();
    else
        w->update -= area;
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    // Reading leaves the region pending. With nothing pending the rectangle comes back as 0,0,0,0
    // and the answer is FALSE.
    if (rect)
        *rect = FromQRect(w->update.boundingRect());
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w || !region)
        return 0; // ERROR
    SetRegionFromQRegion(region, w->update);
    if (w->update.isEmpty())
        return 1;                              // NULLREGION
    return w->update.rectCount() == 1 ? 2 : 3; // SIMPLEREGION, COMPLEXREGION
}

BOOL UpdateWindow(HWND window) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    // While the frame is hidden nothing is sent and the update region stays as it is, ready for a
    // later paint.
    if (!w->update.isEmpty() && w->frame && w->frame->isVisible()) {
        // WM_PAINT is dispatched directly rather than posted, so the window procedure has painted
        // by the time this returns.
        MSG msg{window, WM_PAINT, 0, 0, GetMessageTime(), {0, 0}};
        DispatchMessage(&msg);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags) {
    // Invalidation comes first so that an immediate update in the same call already includes the
    // new area. A region takes precedence over the rectangle.
    if (flags & RDW_INVALIDATE) {
        if (region)
            InvalidateRgn(window, region, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(window, update, (flags & RDW_ERASE) != 0);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(window);
    return TRUE;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!Paintable(w))
        return FALSE;
    const QRect all = w->image.rect();
    const QRect area = scroll ? ToQRect(*scroll).intersected(all) : all;
    const QRect limit = clip ? ToQRect(*clip).intersected(all) : all;
    // The pixels that have both a source and a destination inside the scrolled area. For an area
    // 100 wide and dx of -10, the shifted area is -10 to 90, so the target is 0 to 90 and its
    // source is 10 to 100.
    const QRect target = area.translated(dx, dy).intersected(area).intersected(limit);
    if (!target.isEmpty()) {
        // Source and target usually overlap in the same image, so the pixels are copied out before
        // any are overwritten.
        const QImage copy = w->image.copy(target.translated(-dx, -dy));
        QPainter painter(&w->image);
        // Replaces the destination pixels, alpha included, instead of blending the moved ones over
        // them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target.topLeft(), copy);
    }
    // What the move uncovered must be drawn again; what was waiting to be
    // drawn moves with the pixels.
    QRegion pending = w->update.intersected(area);
    // The old pending part is removed before its shifted copy is added; otherwise the place it
    // moved from would stay marked as well. With dx of -10, a pending strip from 50 to 60 becomes
    // 40 to 50, and the uncovered strip from 90 to 100 is added next.
    w->update -= area;
    w->update += pending.translated(dx, dy).intersected(area);
    w->update += (QRegion(area) - QRegion(target)).intersected(limit);
    w->erase = true;
    if (!scroll) {
        // Child windows move with the contents.
        for (HWND child : w->children)
            if (Window* c = FindWindowEntry(child); c && c->frame)
                c->frame->move(c->frame->pos() + QPoint(dx, dy));
    }
    Blit(w, QRegion(area));
    return TRUE;
}

// ---- the window's own scroll bars ----------------------------------------------------------

namespace win {
namespace {

// Answers null for a null window and for any bar other than SB_VERT or SB_HORZ, SB_BOTH included,
// and then leaves *widget untouched. The widget can be null even when the state is found, so
// callers test both.
ScrollInfo* BarInfo(Window* w, int bar, QScrollBar** widget) {
    if (!w)
        return nullptr;
    if (bar == SB_VERT) {
        *widget = w->vbar;
        return &w->vscroll;
    }
    if (bar == SB_HORZ) {
        *widget = w->hbar;
        return &w->hscroll;
    }
    return nullptr;
}

// The info must be one of w's own two, since its address tells which style bit to change.
// Returning early when nothing changes spares a new layout of the frame.
void ShowBar(Window* w, ScrollInfo* info, bool show) {
    if (info->shown == show)
        return;
    info->shown = show;
    if (show)
        w->style |= (info == &w->vscroll ? WS_VSCROLL : WS_HSCROLL);
    else
        w->style &= ~(info == &w->vscroll ? WS_VSCROLL : WS_HSCROLL);
    LayoutFrame(*w);
}

} // namespace
} // namespace win

int SetScrollPos(HWND window, int bar, int pos, BOOL) {
    using namespace win;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(pos), TRUE));
    QScrollBar* widget = nullptr;
    ScrollInfo* info = BarInfo(FindWindowEntry(window), bar, &widget);
    if (!info)
        return 0;
    const int old = info->pos;
    // std::clamp requires its lower bound not to exceed the upper one, hence min and max for a
    // reversed range. With a range of 0 to 50, a position of 80 is stored as 50.
    info->pos =
        std::clamp(pos, std::min(info->minPos, info->maxPos), std::max(info->minPos, info->maxPos));
    if (widget) {
        // Without the blocker, setValue would emit valueChanged and a position set by the program
        // would look like a scroll by the user.
        const QSignalBlocker block(widget);
        widget->setValue(info->pos);
    }
    return old;
}

int GetScrollPos(HWND window, int bar) {
    using namespace win;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0));
    QScrollBar* widget = nullptr;
    ScrollInfo* info = BarInfo(FindWindowEntry(window), bar, &widget);
    return info ? info->pos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL) {
    using namespace win;
    if (bar == SB_CTL) {
        SendMessage(window, SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
        return TRUE;
    }
    Window* w = FindWindowEntry(window);
    QScrollBar* widget = nullptr;
    ScrollInfo* info = BarInfo(w, bar, &widget);
    if (!info)
        return FALSE;
    info->minPos = minPos;
    info->maxPos = maxPos;
    // A narrower range pulls the position in: at 80, a new range of 0 to 50 moves it to 50.
    info->pos = std::clamp(info->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    if (widget) {
        const QSignalBlocker block(widget);
        // The range goes in before the value, because the widget would limit the new value to its
        // old range.
        widget->setRange(std::min(minPos, maxPos), std::max(minPos, maxPos));
        widget->setValue(info->pos);
    }
    // An empty range hides the bar, as it does on Windows.
    ShowBar(w, info, maxPos > minPos);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minPos, int* maxPos) {
    using namespace win;
    if (bar == SB_CTL) {
        SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                    reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    QScrollBar* widget = nullptr;
    ScrollInfo* info = BarInfo(FindWindowEntry(window), bar, &widget);
    if (!info)
        return FALSE;
    if (minPos)
        *minPos = info->minPos;
    if (maxPos)
        *maxPos = info->maxPos;
    return TRUE;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    using namespace win;
    QScrollBar* widget = nullptr;
    ScrollInfo* own = BarInfo(FindWindowEntry(window), bar, &widget);
    if (!own || !info)
        return FALSE;
    // Only the fields named in fMask are written; the others keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = own->minPos;
        info->nMax = own->maxPos;
    }
    // No page size is kept for these bars, so the answer is 0.
    if (info->fMask & SIF_PAGE)
        info->nPage = 0;
    if (info->fMask & SIF_POS)
        info->nPos = own->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = own->trackPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    QScrollBar* widget = nullptr;
    // SB_BOTH passes this test and the next one, so each bar is switched, and the frame laid out,
    // separately.
    if (bar == SB_VERT || bar == SB_BOTH)
        ShowBar(w, BarInfo(w, SB_VERT, &widget), show != 0);
    if (bar == SB_HORZ || bar == SB_BOTH)
        ShowBar(w, BarInfo(w, SB_HORZ, &widget), show != 0);
    return TRUE;
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return FALSE;
    // For SB_CTL the window is itself the scroll bar. EnableWindow's result is dropped because it
    // reports the earlier state, not success.
    if (bar == SB_CTL)
        return EnableWindow(window, arrows != ESB_DISABLE_BOTH), TRUE;
    // The widget is enabled or disabled as a whole, so disabling just one arrow leaves the bar
    // fully enabled.
    if ((bar == SB_VERT || bar == SB_BOTH) && w->vbar)
        w->vbar->setEnabled(arrows != ESB_DISABLE_BOTH);
    if ((bar == SB_HORZ || bar == SB_BOTH) && w->hbar)
        w->hbar->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}
