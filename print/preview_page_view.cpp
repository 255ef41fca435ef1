/*
 * Shows one sheet and leaves the work to others: paging keys and clicks go to the panorama, which
 * scrolls or zooms, and painting the page goes to the preview document, which has the job draw it.
 */
#include "print/preview_page_view.h"

#include "print/preview_doc.h"
#include "print/preview_panorama.h"

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/event_handler.h"

OSTREL_DEFINE_CLASS(cPreviewPageView, cViewPane)

namespace {

constexpr WORD kPageUp = 0x21;
constexpr WORD kPageDown = 0x22;
// The sheet is white paper.
constexpr DWORD kPaper = StandardColor(COLOR_WINDOW);

} // namespace

cPreviewPageView::cPreviewPageView(cPreviewPanorama& panorama, cPreviewDoc& preview,
                                   const cRect& frame)
    : cViewPane(&panorama, &preview, frame, kViewPaneShadow), mPanorama(panorama),
      mPreview(preview) {
    SetPaneColor(kPaper);
}

cPreviewPageView::~cPreviewPageView() = default;

WORD cPreviewPageView::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // The panorama has to get these keys because it moves the sheets along with the scroll.
    if (virtualKey == kPageUp || virtualKey == kPageDown)
        return mPanorama.DoKeyDown(event, virtualKey);
    return cViewPane::DoKeyDown(event, virtualKey);
}

WORD cPreviewPageView::DoMouseDown(const cMouseEvent& event) {
    cViewPane::DoMouseDown(event);
    mPanorama.OnPageClick(*this, event.where);
    return 1;
}

WORD cPreviewPageView::Draw(const cRect& area) {
    cViewPane::Draw(area);
    const cRect sheet = GetSheetRect();
    cRect clip{std::max(sheet.left, area.left), std::max(sheet.top, area.top),
               std::min(sheet.right, area.right), std::min(sheet.bottom, area.bottom)};
    // DrawPageInView puts the page's origin one pixel inside the sheet, so the clip is shifted by
    // as much to count from the page's corner.
    const cPoint inside = ToDeviceUnits(cPoint{1, 1});
    clip.Offset(-inside.x, -inside.y);
    mPreview.DrawPageInView(*this, clip);
    return 1;
}
