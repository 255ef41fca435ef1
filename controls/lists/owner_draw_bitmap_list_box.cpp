/*
 * Implements a list of picture tiles and the entries that paint them. The list forces variable
 * item heights before its window is made, so each entry is measured by itself. Painting goes
 * through PlaceBitmap, which draws the picture and leaves the caption area in mTextRect. Highlight
 * and focus reuse that rectangle, so they depend on an earlier DrawItem or PlaceBitmap.
 */
#include "controls/lists/owner_draw_bitmap_list_box.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"

OSTREL_DEFINE_CLASS(cOwnerDrawBitmapListBox, cBaseOwnerDrawListBox)
OSTREL_DEFINE_CLASS(cOwnerDrawBitmapStrObject, cOwnerDrawStrObject)

cDialogItemBlock* cOwnerDrawBitmapListBox::Variable(cDialogItemBlock* block) {
    // Called while the base constructor's arguments are evaluated, hence static. The base class
    // adds the fixed style only when the variable one is absent, so setting it here decides the
    // matter.
    if (block)
        block->style =
            (block->style & ~static_cast<DWORD>(LBS_OWNERDRAWFIXED)) | LBS_OWNERDRAWVARIABLE;
    return block;
}

cOwnerDrawBitmapListBox::cOwnerDrawBitmapListBox(cVisual* enclosing, cDirector* director,
                                                 const cResourceModule* resources,
                                                 cDialogItemBlock* block)
    : cBaseOwnerDrawListBox(enclosing, director, resources, Variable(block)) {}

cOwnerDrawBitmapListBox::cOwnerDrawBitmapListBox(cVisual* parent, const cRect& frame, WORD id,
                                                 DWORD style)
    : cBaseOwnerDrawListBox(parent, frame, id,
                            (style & ~static_cast<DWORD>(LBS_OWNERDRAWFIXED)) |
                                LBS_OWNERDRAWVARIABLE) {}

cOwnerDrawBitmapListBox::~cOwnerDrawBitmapListBox() = default;

int cOwnerDrawBitmapListBox::FillFromStrings(const std::vector<cString>&) {
    return 0;
}

cOwnerDrawBitmapStrObject::cOwnerDrawBitmapStrObject(void* userData, cPane&, const cString& text,
                                                     const cResourceModule& module, UINT bitmapId)
    : cOwnerDrawStrObject(text, cOwnerDrawStrObject::kOwnCopy),
      mPicture(std::make_unique<cBitmap>(module, bitmapId)), mUserData(userData) {}

// The same entry with a null user pointer.
cOwnerDrawBitmapStrObject::cOwnerDrawBitmapStrObject(cPane& list, const cString& text,
                                                     const cResourceModule& module, UINT bitmapId)
    : cOwnerDrawBitmapStrObject(nullptr, list, text, module, bitmapId) {}

cOwnerDrawBitmapStrObject::~cOwnerDrawBitmapStrObject() = default;

cRect cOwnerDrawBitmapStrObject::MeasureItem(cPane& list, WORD margin) {
    cDrawContext context(list);
    const LONG line = list.GetLineHeight();
    const cRect client = list.GetBounds();
    const LONG pictureHeight = mPicture ? mPicture->GetHeight() : 0;
    // With margin 1, a picture 32 high and a line of 16, the tile is 2 + 32 + 16 + 4 = 54 high.
    // The 4 is the gap that PlaceBitmap leaves above the picture.
    mItemRect = cRect{0, 0, client.right - client.left, 2 * margin + pictureHeight + line + 4};
    return mItemRect;
}

void cOwnerDrawBitmapStrObject::PlaceBitmap(WORD, const cRect& rect, cPane& pane) {
    const LONG pictureWidth = mPicture ? mPicture->GetWidth() : 0;
    const LONG pictureHeight = mPicture ? mPicture->GetHeight() : 0;
    // A 16-bit division, truncating toward zero: a picture wider than the
    // list starts left of it and is clipped.
    const auto x =
        static_cast<SHORT>(static_cast<SHORT>(rect.right - rect.left - pictureWidth) / 2);
    const LONG y = rect.top + 4;
    if (mPicture)
        pane.DrawBitmap(*mPicture, cPoint{x, y}, SRCCOPY);
    // In a tile 54 high with a picture of 32, the caption area starts at 36 and is 18 high: one
    // line of 16 and a margin of 1 on either side.
    mTextRect = cRect{rect.left, rect.top + pictureHeight + 4, rect.right, rect.bottom};
}

void cOwnerDrawBitmapStrObject::DrawItem(cPane& pane, const cRect& rect, WORD margin) {
    mItemRect = rect;
    cDrawContext context(pane);
    // Must come before the caption is drawn, because it sets mTextRect for this rectangle.
    PlaceBitmap(margin, rect, pane);
    HDC dc = context.GetDC();
    // Text colour and background mode are changed below; RestoreDC puts them back for whatever is
    // painted next.
    const int saved = SaveDC(dc);
    // An enabled entry keeps the text colour already set in the device context.
    if (!mEnabled)
        SetTextColor(dc, cColor::ToRGB(StandardColor(4)));
    // Leaves the background visible behind the letters.
    SetBkMode(dc, TRANSPARENT);
    cRect caption = mTextRect;
    caption.Grow(-static_cast<LONG>(margin), -static_cast<LONG>(margin));
    const cString& text = GetText();
    RECT r = caption.ToRECT();
    ::DrawText(dc, text.Buffer(), static_cast<int>(text.Length()), &r,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RestoreDC(dc, saved);
}

void cOwnerDrawBitmapStrObject::HighlightItem(cPane& pane, const cRect& rect, WORD margin,
                                              WORD selected) {
    // The caption area as the last painting left it: nothing before the first.
    PaintHighlight(pane, rect, mTextRect, margin, selected);
}

void cOwnerDrawBitmapStrObject::DrawItemFocus(cPane& pane, const cRect&, WORD) {
    cDrawContext context(pane);
    // DrawFocusRect inverts pixels, so a second call with the same rectangle removes the mark. If
    // mTextRect changed between the two calls, traces would remain.
    const RECT r = mTextRect.ToRECT();
    DrawFocusRect(context.GetDC(), &r);
}
