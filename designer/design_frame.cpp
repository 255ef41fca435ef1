/*
 * Hosts the tool pane, rulers and design view as a frame that draws no content itself, leaving
 * their arrangement to the document and handing keyboard focus on to the view.
 */
#include "designer/design_frame.h"

#include "designer/design_document.h"
#include "designer/design_panorama.h"

// WS_CLIPCHILDREN keeps the frame's own painting off the child panes.
cDesignFrame::cDesignFrame(cVisual* parent, const cRect& frame, cDesignDocument& document)
    : cModePanorama(parent, frame, &document, WS_VISIBLE | WS_CLIPCHILDREN), mDocument(document) {}

cDesignFrame::~cDesignFrame() = default;

cPanorama* cDesignFrame::GetLayoutSurface() {
    return mDocument.GetDesignPanorama();
}

WORD cDesignFrame::DrawContent(const cRect&) {
    return 1;
}

LRESULT cDesignFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = cModePanorama::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        mDocument.ArrangeViews();
    // Without a design view the focus stays on the frame.
    if (message == WM_SETFOCUS)
        if (cDesignPanorama* view = mDocument.GetDesignPanorama())
            view->SetFocus();
    return answer;
}
