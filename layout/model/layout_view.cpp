/*
 * Supplies the plain behaviour of a layout view, which derived views override where they have a
 * grid, field restrictions or field binding; drawing requests and status text are passed on to the
 * panorama and the application.
 */
#include "layout/model/layout_view.h"

#include "layout/model/geometry.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/application.h"

OSTREL_DEFINE_CLASS(cLayoutView, cPanorama)

cLayoutView::cLayoutView(cVisual* parent, const cRect& frame, cVantorViewDoc* document, WORD id,
                         DWORD style)
    : cPanorama(parent, frame, id, style), mDocument(document) {}

cLayoutView::~cLayoutView() = default;

cPoint cLayoutView::GetResolution() const {
    return DisplayResolution();
}

// With no grid here, the point stays unchanged even when snapping is forced.
void cLayoutView::SnapToGrid(cPoint& point, WORD force) {
    (void)point;
    (void)force;
}

void cLayoutView::InvalidateLayoutRect(const cRect& rect, WORD flag) {
    InvalidateContent(rect, flag != 0);
}

void cLayoutView::ShowStatusText(const cString& text) {
    if (cApplication* application = GetApplication())
        application->ShowStatusText(text);
}

bool cLayoutView::HoldsFieldRestriction() const {
    return false;
}

// Does nothing, so the objects keep the bindings they came with.
void cLayoutView::RebindFieldObjects(WORD, const std::vector<cGraphicObject*>&,
                                     const std::vector<cGraphicObject*>&) {}
