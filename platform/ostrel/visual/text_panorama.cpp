/*
 * Takes the focus first, then lets cPanorama handle the press and returns its answer unchanged.
 */
#include "platform/ostrel/visual/text_panorama.h"

OSTREL_DEFINE_CLASS(cTextPanorama, cPanorama)

cTextPanorama::cTextPanorama(cVisual* parent, const cRect& frame, WORD id, DWORD style)
    : cPanorama(parent, frame, id, style) {}

cTextPanorama::~cTextPanorama() = default;

WORD cTextPanorama::DoMouseDown(const cMouseEvent& event) {
    SetFocus();
    return cPanorama::DoMouseDown(event);
}
