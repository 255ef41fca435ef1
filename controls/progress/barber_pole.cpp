/*
 * Shows progress without a known end by stretching a picture across the thermometer's well and
 * rotating it: columns that leave at the right come back in at the left. Tick moves the offset
 * without drawing; the next Draw paints if the offset differs from the one drawn last. SetImage
 * resets offset and layout, so the well is measured again for the new picture.
 */
#include "controls/progress/barber_pole.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/draw_context.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cBarberPole, cThermometer)

cBarberPole::cBarberPole(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                         cDialogItemBlock* block)
    : cThermometer(enclosing, director, resources, block) {}

cBarberPole::~cBarberPole() = default;

void cBarberPole::SetImage(cBitmap* image) {
    mImage = image;
    mImageWidth = image ? static_cast<WORD>(std::clamp<LONG>(image->GetWidth(), 0, 0xFFFF)) : 0;
    mOffset = 0;
    // No offset equals -1, so the first Draw after this paints even though the offset is 0 again.
    mLastOffsetDrawn = -1;
    mLaidOut = false;
}

void cBarberPole::SetTicksPerStep(WORD ticks) {
    mTicksPerStep = ticks;
    mTickCounter = 0;
}

void cBarberPole::Tick() {
    if (mTickCounter < mTicksPerStep) {
        ++mTickCounter;
        return;
    }
    mTickCounter = 0;
    ++mOffset;
    if (mOffset >= mImageWidth)
        mOffset = 0;
}

void cBarberPole::LayOut(const cRect& rect) {
    cDrawContext context(*this);
    Measure();
    PaintBackground(rect);
    DrawFrame();
    mUsableWidth = static_cast<WORD>(std::max<LONG>(rect.Width() - 12, 0));
    mUsableHeight = static_cast<WORD>(std::max<LONG>(rect.Height() - 12, 0));
    // Without a picture there is no column to step by.
    mStep = mImageWidth ? static_cast<WORD>(mUsableWidth / mImageWidth) : 0;
    mRemainder = mImageWidth ? static_cast<WORD>(mUsableWidth % mImageWidth) : 0;
    mSource = cRect{0, 0, mImageWidth, mImage ? mImage->GetHeight() : 0};
    mLaidOut = true;
}

WORD cBarberPole::DrawContent(const cRect& area) {
    Draw(area);
    return 1;
}

WORD cBarberPole::Draw(const cRect&) {
    cDrawContext context(*this);
    if (!mLaidOut)
        LayOut(GetBounds());
    if (mOffset == mLastOffsetDrawn)
        return 1;
    mLastOffsetDrawn = static_cast<SHORT>(mOffset);
    if (!mImage || mImageWidth == 0 || mUsableWidth == 0 || mUsableHeight == 0)
        return 1;
    const LONG height = mSource.bottom;
    if (mOffset == 0) {
        DrawBitmapIn(*mImage, cRect{0, 0, mImageWidth, height},
                     cRect{6, 6, 6 + mUsableWidth, 6 + mUsableHeight}, SRCCOPY);
        return 1;
    }
    // The seam between the picture's end and its start, with half the leftover pixels added. A
    // usable width of 188 and 10 columns give step 18 and remainder 8, so offset 1 puts it at 18 +
    // 4 = 22, and the last column fills x 6 to 28.
    const LONG split = static_cast<LONG>(mOffset) * mStep + mRemainder / 2;
    DrawBitmapIn(*mImage, cRect{mImageWidth - mOffset, 0, mImageWidth, height},
                 cRect{6, 6, 6 + split, 6 + mUsableHeight}, SRCCOPY);
    DrawBitmapIn(*mImage, cRect{0, 0, mImageWidth - mOffset, height},
                 cRect{6 + split, 6, 6 + mUsableWidth, 6 + mUsableHeight}, SRCCOPY);
    return 1;
}
