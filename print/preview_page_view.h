#pragma once
// cPreviewPageView: one sheet of the preview: a view pane showing the page
// that is `index` steps after the print job's current page, drawn by the
// preview at its zoom one pixel inside the sheet's edge.

#include "platform/ostrel/visual/view_pane.h"

class cPreviewDoc;
class cPreviewPanorama;

class cPreviewPageView : public cViewPane {
    OSTREL_DECLARE_CLASS()
public:
    cPreviewPageView(cPreviewPanorama& panorama, cPreviewDoc& preview, const cRect& frame);
    ~cPreviewPageView() override;

    WORD GetIndex() const { return mIndex; }
    void SetIndex(WORD index) { mIndex = index; }

    // Page Up and Page Down go to the panorama, which scrolls.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // A click zooms in the zoom modes.
    WORD DoMouseDown(const cMouseEvent& event) override;
    // The sheet, then the page.
    WORD Draw(const cRect& area) override;

private:
    cPreviewPanorama& mPanorama;
    cPreviewDoc& mPreview;
    WORD mIndex = 0;
};
