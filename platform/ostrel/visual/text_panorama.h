#pragma once
// cTextPanorama: a panorama that takes the keyboard: a press of a mouse
// button gives it the focus, and its keys come to DoKeyDown (the panorama's
// scrolling keys unless a derived class takes them first).

#include "platform/ostrel/visual/panorama.h"

class cTextPanorama : public cPanorama {
    OSTREL_DECLARE_CLASS()
public:
    cTextPanorama(cVisual* parent, const cRect& frame, WORD id = 0,
                  DWORD style = WS_VISIBLE | WS_TABSTOP);
    ~cTextPanorama() override;

    WORD DoMouseDown(const cMouseEvent& event) override;
};
