/*
 * Keeps the two optional names of a list line with their ids and types, and paints them in one of
 * two layouts. An item built with an arrow is painted as second text, picture, first text; one
 * without is painted as a single text. PairWith and Unpair touch the source half alone, so a
 * target line keeps its own name, id and type however often it is paired. Compare goes by GetText
 * and a plain line is painted by GetDisplayText, which differ once a plain item has both texts.
 */
#include "massops/transfer/field_map_item.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

OSTREL_DEFINE_CLASS(cFieldMapItem, cOwnerDrawStrObject)

cFieldMapItem::cFieldMapItem(const cBitmap* arrow, const cString& name, WORD fieldId,
                             WORD fieldType, WORD side)
    : cOwnerDrawStrObject(cString(), kOwnCopy), mArrow(arrow) {
    if (side == kTargetSide) {
        mFirst = name;
        mTargetId = fieldId;
        mTargetType = fieldType;
    } else {
        mSecond = name;
        mSourceId = fieldId;
        mSourceType = fieldType;
    }
}

cFieldMapItem::cFieldMapItem(const cBitmap* arrow, const cString& second, WORD sourceId,
                             WORD sourceType, const cString& first, WORD targetId, WORD targetType)
    : cOwnerDrawStrObject(cString(), kOwnCopy), mFirst(first), mSecond(second), mArrow(arrow),
      mTargetId(targetId), mSourceId(sourceId), mTargetType(targetType), mSourceType(sourceType) {}

cFieldMapItem::~cFieldMapItem() = default;

const cString& cFieldMapItem::GetText() const {
    static const cString empty;
    if (mSecond)
        return *mSecond;
    return mFirst ? *mFirst : empty;
}

void cFieldMapItem::GetDisplayText(cString& text) const {
    text = !mArrow && mFirst ? *mFirst : GetText();
}

// A source without a second text still leaves an empty one here, so HasSource answers 1 after
// every pairing until Unpair.
void cFieldMapItem::PairWith(const cFieldMapItem& source) {
    mSourceId = source.mSourceId;
    mSourceType = source.mSourceType;
    mSecond = source.mSecond ? *source.mSecond : cString();
}

void cFieldMapItem::Unpair() {
    mSourceId = 0;
    mSourceType = 0;
    mSecond.reset();
}

int cFieldMapItem::Compare(const cObject& other) const {
    const auto* entry = ObjectCast<cFieldMapItem>(&other);
    if (!entry)
        return 1;
    return GetText().CompareText(entry->GetText(), 0);
}

void cFieldMapItem::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    mItemRect = rect;
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    // Restored at the end, so the grey text colour and the transparent mode do not carry over to
    // later painting on this DC.
    const int saved = SaveDC(dc);
    if (!mEnabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](const cString& text, const cRect& area) { DrawTextIn(pane, dc, text, area); };
    if (mArrow) {
        const LONG width = mArrow->GetWidth();
        // Centres the picture: on a line from 0 to 200 with an arrow 16 wide, left is 92, so the
        // second text ends at 92 and the first starts at 110.
        const LONG left = rect.left + (rect.Width() - width) / 2;
        const LONG top = rect.top + (rect.Height() - mArrow->GetHeight()) / 2;
        if (mSecond)
            draw(*mSecond, cRect{rect.left + indent + 2, rect.top, left, rect.bottom});
        // On a highlighted line the arrow is drawn light, else dark.
        const bool highlighted =
            GetPixel(dc, static_cast<int>(left), static_cast<int>(rect.top + 1)) ==
            GetSysColor(COLOR_HIGHLIGHT);
        // MERGEPAINT ORs in the inverted picture, so its black pixels come out white; SRCAND keeps
        // them black. White pixels leave the background alone either way.
        pane.DrawBitmap(*mArrow, cPoint{left, top}, highlighted ? MERGEPAINT : SRCAND);
        if (mFirst)
            draw(*mFirst, cRect{left + width + 2, rect.top, rect.right, rect.bottom});
    } else {
        cString shown;
        GetDisplayText(shown);
        draw(shown, cRect{rect.left + indent + 2, rect.top, rect.right, rect.bottom});
    }
    RestoreDC(dc, saved);
}
