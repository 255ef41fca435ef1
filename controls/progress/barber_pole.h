#pragma once
// cBarberPole: the thermometer's frame around a picture that is stretched
// across the well and scrolled one picture column further at a pace its
// owner sets (for work whose length is not known): every Tick counts, and
// after "ticks per step" ticks the next one moves the picture. It is laid out
// at its first drawing; a drawing with the picture where it was drawn last
// draws nothing.

#include "controls/progress/thermometer.h"

class cBitmap;

class cBarberPole : public cThermometer {
    OSTREL_DECLARE_CLASS()
public:
    cBarberPole(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                cDialogItemBlock* block);
    ~cBarberPole() override;

    // The picture (borrowed: it must outlive the pole, or be set again).
    void SetImage(cBitmap* image);
    void SetTicksPerStep(WORD ticks);
    // One tick: the picture moves one column every ticks-per-step + 1 ticks,
    // back to 0 after its width. The owner draws the pole again.
    void Tick();
    WORD GetOffset() const { return mOffset; }

    // The frame, the layout from the rectangle (usable size = the
    // rectangle's less 12 each way; the step and remainder of the width by
    // the picture's), and laid out from then on.
    void LayOut(const cRect& rect);
    // Paints only what Draw paints.
    WORD DrawContent(const cRect& area) override;
    // The picture at its offset; nothing when the offset was drawn last.
    WORD Draw(const cRect& area) override;

private:
    cBitmap* mImage = nullptr;
    WORD mOffset = 0;
    WORD mImageWidth = 0;
    SHORT mLastOffsetDrawn = -1;
    WORD mTickCounter = 0;
    WORD mTicksPerStep = 2;
    WORD mUsableWidth = 0;
    WORD mUsableHeight = 0;
    WORD mStep = 0;
    WORD mRemainder = 0;
    cRect mSource;
    bool mLaidOut = false;
};
