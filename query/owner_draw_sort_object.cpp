#include "query/owner_draw_sort_object.h"

#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cOwnerDrawSortObject, cOwnerDrawStrObject)
OSTREL_DEFINE_CLASS(cSortObject, cObject)

namespace {

// The standard colour whose pixel under an image asks for the image to be
// merged rather than masked in.
constexpr WORD kMergeColour = 4;

// Whether an image drawn on `ground` is merged (its black drawn light), not
// masked in: on the merge colour, and on a selected line's highlight, where
// black would vanish.
bool MergesOn(COLORREF ground) {
    return ground == cColor::ToRGB(StandardColor(kMergeColour)) ||
           ground == GetSysColor(COLOR_HIGHLIGHT);
}

} // namespace

cOwnerDrawSortObject::cOwnerDrawSortObject(const cString& text, const cCellBitmap* images,
                                           WORD flags)
    : cOwnerDrawStrObject(text, flags), mImages(images) {
    if (images && (flags & kOwnImages))
        mOwnedImages.reset(images);
}

cOwnerDrawSortObject::~cOwnerDrawSortObject() = default;

void cOwnerDrawSortObject::NextDirection() {
    mDirection = static_cast<WORD>((mDirection + 1) % DirectionCount());
}

void cOwnerDrawSortObject::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    if (mImages) {
        const LONG width = mImages->GetWidth() / DirectionCount();
        const LONG height = mImages->GetHeight();
        const cRect cell{width * mDirection, 0, width * (mDirection + 1), height};
        bool merge = false;
        {
            cDrawContext context(pane);
            merge = MergesOn(GetPixel(context.GetDC(), rect.left + 1, rect.top + 1));
        }
        const LONG left = rect.left + indent;
        pane.DrawBitmapIn(*mImages, cell, cRect{left, rect.top, left + width, rect.top + height},
                          merge ? MERGEPAINT : SRCAND);
        mImageRect = cRect{rect.left, rect.top, rect.left + width, rect.top + height};
    }
    cRect text = rect;
    text.left = rect.left + pane.GetLineHeight() + 4;
    cOwnerDrawStrObject::DrawItem(pane, text, indent);
    // The whole line is the entry's, not only its text.
    SetItemRect(rect);
}

cSortObject::~cSortObject() = default;

int cSortObject::Compare(const cObject& other) const {
    const auto* pair = ObjectCast<cSortObject>(&other);
    return pair ? static_cast<int>(mLevel) - static_cast<int>(pair->mLevel) : 0;
}
