/*
 * Holds the preview's sheets and works out where they stand. The zoom lives in the document:
 * FitZoom sets it from the window's size, clicks step it, and the geometry methods read it back.
 * Relayout turns that geometry and the scroll position into the extent and the sheets' frames, so
 * it has to follow a change of zoom or scroll position.
 */
#include "print/preview_panorama.h"

#include "print/preview_doc.h"
#include "print/preview_page_view.h"
#include "print/print_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/event_handler.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cPreviewPanorama, cPanorama)

namespace {

// The scroll step, in pixels, on both axes.
constexpr LONG kScrollStep = 10;
// Room round the pages beside the scroll bars' widths.
constexpr LONG kGapExtra = 5;
// The area round the sheets: the dark face of the application's work area.
constexpr DWORD kBackground = StandardColor(COLOR_APPWORKSPACE);

cPoint ScalePoint(cPoint point, float factor) {
    return cPoint{static_cast<LONG>(point.x * factor), static_cast<LONG>(point.y * factor)};
}

cRect ScaleRect(const cRect& rect, float factor) {
    return cRect{static_cast<LONG>(rect.left * factor), static_cast<LONG>(rect.top * factor),
                 static_cast<LONG>(rect.right * factor), static_cast<LONG>(rect.bottom * factor)};
}

// A cursor of the resources, or none when the resources have none.
std::unique_ptr<cHeaderHelper> ResourceCursor(WORD id) {
    const cResourceModule* module = GetAppResourceModule();
    return module ? std::make_unique<cHeaderHelper>(*module, id) : nullptr;
}

} // namespace

cPreviewPanorama::cPreviewPanorama(cVisual* parent, const cRect& frame, cPreviewDoc& preview)
    : cPanorama(parent, frame, 0, WS_VISIBLE | WS_HSCROLL | WS_VSCROLL), mPreview(preview),
      mZoomIn(ResourceCursor(kZoomInCursor)), mZoomOut(ResourceCursor(kZoomOutCursor)) {
    SetDirector(&preview);
    SetPaneColor(kBackground);
    SetScrollStep(kAxisVertical, kScrollStep);
    SetScrollStep(kAxisHorizontal, kScrollStep);
}

cPreviewPanorama::~cPreviewPanorama() {
    // The page views are child panes and go with the window.
    for (cPreviewPageView* view : mPageViews)
        view->SetHelper(nullptr);
}

cRect cPreviewPanorama::WindowRect() const {
    return GetBounds();
}

// In whole numbers, 1 page gives (0 + 1) / 2 + 1 = 1 column and 2 pages give (1 + 1) / 2 + 1 = 2;
// GetRows gives 1 row for both.
WORD cPreviewPanorama::GetColumns() const {
    return static_cast<WORD>(((mPagesShown / 2) + 1) / 2 + 1);
}

WORD cPreviewPanorama::GetRows() const {
    return static_cast<WORD>(mPagesShown / 4 + 1);
}

WORD cPreviewPanorama::GetGap(WORD axis) const {
    return static_cast<WORD>((axis == kAxisHorizontal ? GetSystemMetrics(SM_CYHSCROLL)
                                                      : GetSystemMetrics(SM_CXVSCROLL)) +
                             kGapExtra);
}

// One hundredth of the width and 2 pixels more, cut to a whole number: a width of 816 gives 10.
// The height plays no part.
LONG cPreviewPanorama::GetPageMargin(cPoint size) {
    return static_cast<LONG>(0.01 * size.x + 2.0);
}

// A page's share of the window less a gap on either side: 800 pixels and two columns with gaps of
// 22 leave 356. In a small window this can be 0 or negative, which FitZoom allows for.
cPoint cPreviewPanorama::GetCellSize() const {
    const cRect window = WindowRect();
    return cPoint{window.Width() / GetColumns() - 2 * GetGap(kAxisHorizontal),
                  window.Height() / GetRows() - 2 * GetGap(kAxisVertical)};
}

cRect cPreviewPanorama::GetContentRect() const {
    const cPoint paper = mPreview.GetPaperSize();
    const LONG m = GetPageMargin(paper);
    const float f = mPreview.GetZoom() / 1000.0f;
    cRect content =
        ScaleRect(cRect{0, 0, (paper.x + m) * GetColumns(), (paper.y + m) * GetRows()}, f);
    // The gaps are added after scaling, so they keep their size at any zoom: one page 816 wide at
    // zoom 500 takes 413 pixels and, with gaps of 22, 457.
    content.right += 2 * GetColumns() * GetGap(kAxisHorizontal);
    content.bottom += 2 * GetRows() * GetGap(kAxisVertical);
    return content;
}

cRect cPreviewPanorama::GetExtentRect() const {
    const cRect content = GetContentRect();
    const cRect window = WindowRect();
    return cRect{0, 0, std::max(content.Width(), window.Width()),
                 std::max(content.Height(), window.Height())};
}

cRect cPreviewPanorama::GetPageViewRect(WORD index) const {
    const cPoint paper = mPreview.GetPaperSize();
    const LONG m = GetPageMargin(paper);
    const float f = mPreview.GetZoom() / 1000.0f;
    const WORD columns = GetColumns();
    const LONG c = index % columns;
    const LONG r = index / columns;
    cRect view = ScaleRect(
        cRect{c * paper.x, r * paper.y, c * paper.x + paper.x + m, r * paper.y + paper.y + m}, f);
    const cRect content = GetContentRect();
    const cRect window = WindowRect();
    // Content smaller than the window is centred. The result is in content coordinates, which
    // Relayout shifts by the scroll position.
    const LONG dx = window.Width() > content.Width() ? (window.Width() - content.Width()) / 2 : 0;
    const LONG dy =
        window.Height() > content.Height() ? (window.Height() - content.Height()) / 2 : 0;
    view.Offset(GetGap(kAxisHorizontal) * (c + 1) + dx, GetGap(kAxisVertical) * (r + 1) + dy);
    return view;
}

void cPreviewPanorama::FitZoom(cPoint cell) {
    const cPoint paper = mPreview.GetPaperSize();
    if (paper.x <= 0 || paper.y <= 0 || cell.x <= 0 || cell.y <= 0) {
        mPreview.SetZoom(cPreviewDoc::kLeastFitZoom);
        return;
    }
    const float pageRatio = static_cast<float>(paper.x) / static_cast<float>(paper.y);
    const float cellRatio = static_cast<float>(cell.x) / static_cast<float>(cell.y);
    cPoint fitted;
    // A cell wider in proportion than the page is limited by its height, otherwise by its width:
    // paper of 816 by 1056 in a cell of 756 by 556 is fitted as 429 by 556.
    if (paper.x < paper.y) {
        fitted = cellRatio > pageRatio ? cPoint{static_cast<LONG>(cell.y * pageRatio), cell.y}
                                       : cPoint{cell.x, static_cast<LONG>(cell.x / pageRatio)};
    } else {
        fitted = cellRatio < pageRatio ? cPoint{cell.x, static_cast<LONG>(cell.x / pageRatio)}
                                       : cPoint{static_cast<LONG>(cell.y * pageRatio), cell.y};
    }
    // The margin is part of the sheet's frame, so it comes off before the zoom is worked out: 429
    // - 6 leaves 423, which is 51 % of 816, so the zoom is 510.
    fitted.x -= GetPageMargin(fitted);
    const LONG percent = static_cast<LONG>(100.0 * fitted.x / paper.x);
    // A window too small for a page still draws it, at the least zoom.
    const LONG zoom = std::max<LONG>(10 * percent, cPreviewDoc::kLeastFitZoom);
    // The cap keeps the value within a WORD; a greater one would wrap round to a small zoom.
    mPreview.SetZoom(static_cast<WORD>(std::min<LONG>(zoom, 0xFFF0)));
}

void cPreviewPanorama::FitInWindow() {
    Invalidate();
    // The zoom comes first, since Relayout reads it; the scroll goes back to the corner because
    // the old position belonged to the old zoom.
    FitZoom(GetCellSize());
    ScrollToUnits(cPoint{});
    Relayout();
    UpdateCursor(mPreview.GetZoomMode());
}

void cPreviewPanorama::Relayout() {
    Invalidate();
    SetExtent(cPoint{GetExtentRect().Width(), GetExtentRect().Height()});
    const cPoint scroll = GetScrollPos();
    for (std::size_t i = 0; i < mPageViews.size(); ++i) {
        cRect frame = GetPageViewRect(static_cast<WORD>(i));
        mPageViews[i]->SetFrameWidth(GetPageMargin(cPoint{frame.Width(), frame.Height()}));
        frame.Offset(-scroll.x, -scroll.y);
        mPageViews[i]->SetFrame(frame, true);
    }
}

void cPreviewPanorama::SetPagesShown(WORD pages) {
    try {
        for (cPreviewPageView* view : mPageViews)
            delete view;
        // Emptied at once, since FitInWindow below walks the list and must not meet deleted views.
        mPageViews.clear();
        Invalidate();
        // Set before fitting, because the cell and so the zoom depend on the number of columns;
        // the frames below are then computed with the new zoom.
        mPagesShown = pages;
        FitInWindow();
        for (WORD i = 0; i < pages; ++i) {
            const cRect frame = GetPageViewRect(i);
            auto view = std::make_unique<cPreviewPageView>(*this, mPreview, frame);
            view->SetFrameWidth(GetPageMargin(cPoint{frame.Width(), frame.Height()}));
            view->SetIndex(i);
            mPageViews.push_back(view.release());
            mPageViews.back()->Invalidate();
        }
        Relayout();
        UpdateCursor(mPreview.GetZoomMode());
    } catch (const cException& exception) {
        ReportException(exception);
    }
    Invalidate();
}

void cPreviewPanorama::UpdateCursor(WORD zoomMode) {
    const cCursor* cursor = nullptr;
    // At the limits a click would change nothing, so the cursor is left off, as it is in Fit in
    // Window.
    if (zoomMode == cPreviewDoc::kZoomInMode && mPreview.GetZoom() < cPreviewDoc::kMaximumZoom)
        cursor = mZoomIn.get();
    else if (zoomMode == cPreviewDoc::kZoomOutMode &&
             mPreview.GetZoom() > cPreviewDoc::kMinimumZoom)
        cursor = mZoomOut.get();
    for (cPreviewPageView* view : mPageViews)
        view->SetHelper(cursor);
}

void cPreviewPanorama::RepaintPages() {
    for (cPreviewPageView* view : mPageViews)
        view->Invalidate(nullptr, false);
    Invalidate(nullptr, false);
}

void cPreviewPanorama::OnPageClick(cPreviewPageView& view, cPoint point) {
    // The zoom changes before the document is told, since the notice shows the new zoom. In Fit in
    // Window a click does nothing.
    if (mPreview.GetZoomMode() == cPreviewDoc::kZoomInMode) {
        ZoomInAt(view, point);
        mPreview.OnZoomedIn();
    } else if (mPreview.GetZoomMode() == cPreviewDoc::kZoomOutMode) {
        ZoomOutAt(view, point);
        mPreview.OnZoomedOut();
    }
}

void cPreviewPanorama::ZoomInAt(cPreviewPageView& view, cPoint point) {
    // Read before NextZoomStep, which changes the document's zoom; inside the call below the order
    // would not be certain.
    const WORD old = mPreview.GetZoom();
    ZoomAt(view, point, old, mPreview.NextZoomStep());
}

void cPreviewPanorama::ZoomOutAt(cPreviewPageView& view, cPoint point) {
    const WORD old = mPreview.GetZoom();
    ZoomAt(view, point, old, mPreview.PrevZoomStep());
}

void cPreviewPanorama::ZoomAt(cPreviewPageView& view, cPoint point, WORD oldZoom, WORD newZoom) {
    if (newZoom == oldZoom)
        return;
    const float ratio = static_cast<float>(newZoom) / static_cast<float>(oldZoom);
    ScrollToUnits(cPoint{});
    Relayout();
    // The clicked spot, on the page as it is drawn now, in the content's
    // coordinates.
    const cPoint scaled = ScalePoint(point, ratio);
    const cRect frame = GetPageViewRect(view.GetIndex());
    const cPoint spot{frame.left + scaled.x, frame.top + scaled.y};
    const cRect extent = GetExtentRect();
    const cRect visible = GetBounds();
    const cPoint half{visible.Width() / 2, visible.Height() / 2};
    // Centres the spot and then keeps the window within the extent: a spot at 500 in a window 800
    // wide gives 100, but with an extent of 861 the last possible start is 61.
    LONG x = std::max<LONG>(spot.x - half.x, 0);
    LONG y = std::max<LONG>(spot.y - half.y, 0);
    if (x > 0 && spot.x + half.x > extent.right)
        x = extent.right - visible.Width();
    if (y > 0 && spot.y + half.y > extent.bottom)
        y = extent.bottom - visible.Height();
    // Scrolling counts in steps of 10 pixels, so 61 becomes 6 steps and the window starts at 60.
    ScrollToUnits(cPoint{x / GetScrollStep(kAxisHorizontal), y / GetScrollStep(kAxisVertical)});
    Relayout();
}

WORD cPreviewPanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    const WORD handled = cPanorama::DoKeyDown(event, virtualKey);
    Relayout();
    return handled;
}

LRESULT cPreviewPanorama::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base goes first, so that the size and scroll position read below are the new ones.
    const LRESULT result = cPanorama::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        // In Fit in Window the pages follow the window; in the zoom modes
        // they keep their size and place.
        if (mPreview.GetZoomMode() == cPreviewDoc::kFitInWindow) {
            FitZoom(GetCellSize());
            Relayout();
            mPreview.RefreshZoomState();
        }
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Relayout();
        break;
    default:
        break;
    }
    return result;
}
