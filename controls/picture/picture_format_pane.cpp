/*
 * Works out where a sample picture goes in a pane and paints it there. The constructor loads the
 * sample once, while the settings stay with their owner and are read at each Draw, so whoever
 * changes them has to invalidate the pane. PlaceSample depends on nothing but its arguments and
 * needs no window.
 */
#include "controls/picture/picture_format_pane.h"

#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/visual/bitmap.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cPictureFormatPane, cPane)

cPictureFormatPane::cPictureFormatPane(cVisual* enclosing, cDirector* director,
                                       const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block) {
    if (resources) {
        try {
            mSample = std::make_unique<cBitmap>(*resources, kSampleBitmap);
        } catch (const cResourceException&) {
            // No sample: the preview shows its background alone.
        }
    }
}

cPictureFormatPane::~cPictureFormatPane() = default;

cRect cPictureFormatPane::PlaceSample(const cPictureFit& settings, cPoint pane, cPoint sample) {
    const double W = pane.x, H = pane.y, w = sample.x, h = sample.y;
    double dw = w, dh = h;
    if (settings.mFitMode == kFitKeepRatio && W > 0 && H > 0) {
        // The larger ratio decides, so neither side outgrows the pane: 100x50 in 200x200 gives
        // max(0.5, 0.25) = 0.5 and a size of 200x100. A 0x0 sample gives 0 and skips the division.
        const double s = std::max(w / W, h / H);
        if (s > 0) {
            dw = w / s;
            dh = h / s;
        }
    } else if (settings.mFitMode == kFitToFrame) {
        dw = W;
        dh = H;
    }
    // A sample larger than the pane gets a negative offset when centred or aligned to the end, so
    // it sticks out over the left or top edge.
    LONG x = 0, y = 0;
    if (settings.mFitMode != kFitToFrame) {
        if (settings.mHorizontalAlign == kAlignEnd)
            x = static_cast<LONG>(W - dw);
        else if (settings.mHorizontalAlign == kAlignCentre)
            x = static_cast<LONG>((W - dw) / 2);
        if (settings.mVerticalAlign == kAlignEnd)
            y = static_cast<LONG>(H - dh);
        else if (settings.mVerticalAlign == kAlignCentre)
            y = static_cast<LONG>((H - dh) / 2);
    }
    return cRect{x, y, x + static_cast<LONG>(dw), y + static_cast<LONG>(dh)};
}

WORD cPictureFormatPane::Draw(const cRect&) {
    if (!mSample || !mSettings)
        return 1;
    const cRect bounds = GetBounds();
    const cRect place =
        PlaceSample(*mSettings, cPoint{bounds.Width(), bounds.Height()},
                    cPoint{mSample->GetWidth(), mSample->GetHeight()});
    DrawPicture(*mSample, place, SRCCOPY);
    return 1;
}
