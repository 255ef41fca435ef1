#pragma once
// cPreviewPanorama: the preview's scrolling area, with its scroll bars,
// filling the database window's content: one page view for each page shown
// side by side, laid out at the preview's zoom, centred when the window is
// larger than the pages. It works out the Fit in Window zoom, zooms at a
// clicked spot, and shows the zoom modes' cursors over the pages.

#include "platform/ostrel/visual/header_helper.h"
#include "platform/ostrel/visual/panorama.h"

#include <memory>
#include <vector>

class cPreviewDoc;
class cPreviewPageView;

class cPreviewPanorama : public cPanorama {
    OSTREL_DECLARE_CLASS()
public:
    cPreviewPanorama(cVisual* parent, const cRect& frame, cPreviewDoc& preview);
    ~cPreviewPanorama() override;

    // Builds the page views again for `pages` pages, in Fit in Window.
    void SetPagesShown(WORD pages);
    void FitInWindow();
    void UpdateCursor(WORD zoomMode);
    void RepaintPages();
    void OnPageClick(cPreviewPageView& view, cPoint point);
    void ZoomInAt(cPreviewPageView& view, cPoint point);
    void ZoomOutAt(cPreviewPageView& view, cPoint point);

    // ---- geometry, in pixels
    WORD GetColumns() const;
    WORD GetRows() const;
    WORD GetGap(WORD axis) const;
    static LONG GetPageMargin(cPoint size);
    cPoint GetCellSize() const;
    cRect GetContentRect() const;
    cRect GetExtentRect() const;
    cRect GetPageViewRect(WORD index) const;
    // The Fit in Window zoom for a cell of `cell`, stored in the preview.
    void FitZoom(cPoint cell);
    void Relayout();
    const std::vector<cPreviewPageView*>& GetPageViews() const { return mPageViews; }

    // Page Up and Page Down scroll; the rest as the panorama.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ZoomAt(cPreviewPageView& view, cPoint point, WORD oldZoom, WORD newZoom);
    // The size of the window that holds the pages.
    cRect WindowRect() const;

    std::vector<cPreviewPageView*> mPageViews;
    cPreviewDoc& mPreview;
    std::unique_ptr<cHeaderHelper> mZoomIn;
    std::unique_ptr<cHeaderHelper> mZoomOut;
    WORD mPagesShown = 1;
};
