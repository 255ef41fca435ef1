#pragma once
// cMetafileRecorder: the picture recorder through which an object is drawn
// into a metafile for the clipboard. Its bounds are unlimited, so that
// nothing the object draws is clipped by them.

#include "platform/ostrel/visual/picture_recorder.h"

class cMetafileRecorder : public cPictureRecorder {
    OSTREL_DECLARE_CLASS()
public:
    using cPictureRecorder::cPictureRecorder;
    ~cMetafileRecorder() override;

    // (-2147483648, -2147483648, 2147483647, 2147483647).
    cRect GetBounds() const override;
};
