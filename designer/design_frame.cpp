#include "designer/design_frame.h"

#include "designer/design_document.h"

cDesignFrame::cDesignFrame(cVisual* parent, const cRect& frame, cDesignDocument& document)
    : cPane(parent, frame, 0, WS_VISIBLE | WS_CLIPCHILDREN), mDocument(document) {}

cDesignFrame::~cDesignFrame() = default;

LRESULT cDesignFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = cPane::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        mDocument.ArrangeViews();
    return answer;
}
