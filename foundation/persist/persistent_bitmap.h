#pragma once
// cPersistentBitmap: the class library's bitmap with a stored form:
// version 1, the first rectangle (the bitmap's place in screen pixels, which
// also gives its size) and the second rectangle, both in layout units, then
// S = W x H x 3 (32-bit) and the S bytes of the pixels as a 24-bit
// device-independent bitmap of W by H pixels, bottom row first, rows not
// padded. W and H are the size of the first rectangle as it reads back from
// layout units; a rectangle with no width or height stores S = 0 and no
// pixels. The picture-fit settings are not stored.

#include "foundation/persist/persistent.h"
#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/rect.h"

class cResourceModule;

class cPersistentBitmap : public cBitmap, public cPersistent {
public:
    // The largest pixel data a stored bitmap may hold.
    static constexpr DWORD kMaxStoredBytes = 64u * 1024u * 1024u;

    cPersistentBitmap() = default;
    cPersistentBitmap(const cResourceModule& module, UINT id) : cBitmap(module, id) {}
    cPersistentBitmap(LONG width, LONG height) : cBitmap(width, height) {}
    explicit cPersistentBitmap(cStreamInit) {}
    ~cPersistentBitmap() override;

    WORD GetClassID() const override { return kClassIdPersistentBitmap; }
    // Reads both rectangles and the pixels into a new bitmap of the first
    // rectangle's size. S other than W x H x 3, or beyond kMaxStoredBytes, is
    // refused (cStreamException Damaged) and the bitmap keeps what it had.
    void Read(cObjectStream& stream) override;
    // The bitmap's pixels from its top-left corner (zeros where it has none).
    // Pixel data beyond kMaxStoredBytes is refused (cStreamException
    // TooLarge) before anything is written.
    void Write(cObjectStream& stream) const override;

    cRect mFirstRect;
    cRect mSecondRect;
    cPictureFit mFit;
};
