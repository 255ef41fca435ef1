#pragma once
// A sort key as one line of an owner-drawn list: a small direction image
// (ascending or descending) and the field's label after it. cSortObject
// pairs a key with its sort level so that keys read from a sort order can
// be put in level order.

#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/visual/rect.h"

#include <memory>

class cCellBitmap;

class cOwnerDrawSortObject : public cOwnerDrawStrObject {
    OSTREL_DECLARE_CLASS()
public:
    // Bit 1 of the flags: the entry owns the direction images.
    static constexpr WORD kOwnImages = 0x0002;
    static constexpr WORD kAscending = 0;
    static constexpr WORD kDescending = 1;

    // `images` holds the direction images side by side (null: none drawn);
    // with kOwnImages the entry destroys it, else it is shared and must
    // outlive the entry. Ascending, with an empty image rectangle.
    cOwnerDrawSortObject(const cString& text, const cCellBitmap* images, WORD flags);
    ~cOwnerDrawSortObject() override;

    // The direction image of the entry's direction at the rectangle's left
    // (merged on the highlight colour so its ink shows, masked in
    // elsewhere), the text after it one text line and four pixels further.
    void DrawItem(cPane& pane, const cRect& rect, WORD indent) override;

    WORD GetDirection() const { return mDirection; }
    void SetDirection(WORD direction) { mDirection = direction % DirectionCount(); }
    const cCellBitmap* GetImages() const { return mImages; }
    // Where the image was drawn last; empty until it is drawn.
    const cRect& GetImageRect() const { return mImageRect; }
    // The next direction, after the last the first.
    virtual void NextDirection();
    virtual WORD DirectionCount() const { return 2; }

private:
    const cCellBitmap* mImages;
    std::unique_ptr<const cCellBitmap> mOwnedImages;
    WORD mDirection = kAscending;
    cRect mImageRect;
};

// A sort key and its level; never owns the entry. Ranks by level.
class cSortObject : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cSortObject(WORD level, cOwnerDrawSortObject* entry) : mLevel(level), mEntry(entry) {}
    ~cSortObject() override;

    WORD GetLevel() const { return mLevel; }
    cOwnerDrawSortObject* GetEntry() const { return mEntry; }
    int Compare(const cObject& other) const override;

private:
    WORD mLevel;
    cOwnerDrawSortObject* mEntry;
};
