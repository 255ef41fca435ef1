/*
 * Holds one shared picture and copies single images out of it, unscaled.
 */
#include "layout/model/label_marker.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/pane.h"

namespace {

std::unique_ptr<cBitmap>& MarkerPicture() {
    static std::unique_ptr<cBitmap> picture;
    return picture;
}

constexpr DWORD kRopCopy = 0x00CC0020;

} // namespace

const cBitmap* LabelMarkerPicture() {
    return MarkerPicture().get();
}

void SetLabelMarkerPicture(std::unique_ptr<cBitmap> picture) {
    // The former picture is deleted here, so pointers obtained earlier from LabelMarkerPicture
    // become invalid.
    MarkerPicture() = std::move(picture);
}

void DrawMarkerImage(cPane& pane, const cBitmap& picture, int image, cPoint at) {
    const cRect source = picture.GetBounds(static_cast<WORD>(image));
    // Taking the size from the source rectangle keeps the copy unscaled.
    const cRect dest{at.x, at.y, at.x + source.Width(), at.y + source.Height()};
    pane.DrawBitmapIn(picture, source, dest, kRopCopy);
}
