#pragma once
// cPictureRecorder: a pane without a window whose drawing is recorded as a
// metafile picture instead of being shown: whatever draws into a pane draws
// into it (through its drawing contexts), and TakeMetaFile hands over the
// picture. The picture's frame is the coordinates the drawing uses; the
// metafile maps that frame (window origin and extent) so that it plays into
// any rectangle. Text is measured in the recorder's fonts at the screen's
// resolution.

#include "platform/ostrel/visual/pane.h"

class cPictureRecorder : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A recording of a picture of `frame`. Throws cCodedException (0, 0)
    // when no metafile can be made.
    explicit cPictureRecorder(const cRect& frame);
    // A recording not taken is deleted.
    ~cPictureRecorder() override;

    const cRect& GetPictureFrame() const { return mFrame; }
    // The picture's frame.
    cRect GetBounds() const override { return mFrame; }
    // Ends the recording and hands over its metafile, which the recorder
    // forgets (null when it was taken before or could not be finished).
    // Drawing afterwards records nothing.
    HMETAFILE TakeMetaFile();

protected:
    HDC AcquireDC() override { return mRecording; }
    void ReleaseAcquiredDC(HDC) override {}

private:
    cRect mFrame;
    HDC mRecording = nullptr;
};
