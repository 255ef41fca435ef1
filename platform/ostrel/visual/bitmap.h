#pragma once
// cBitmap: a bitmap of the class library, from a module's bitmap resource or
// of a size; owns its GDI bitmap.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

#include <string>

class cResourceModule;
struct cDibData;

class cBitmap : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Bitmap `id` of the module. A missing or damaged bitmap throws
    // cResourceException; a bitmap GDI refuses throws cCodedException (0, 0).
    cBitmap(const cResourceModule& module, UINT id);
    // A bitmap of the DIB's bytes; `what` names it in the refusals (the
    // same as above).
    cBitmap(const cDibData& dib, const std::string& what);
    // A blank bitmap of the screen's format.
    cBitmap(LONG width, LONG height);
    // A bitmap without pixels (no GDI bitmap, size 0 by 0).
    cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;
    ~cBitmap() override;

    HBITMAP GetHandle() const { return mBitmap; }
    LONG GetWidth() const { return mWidth; }
    LONG GetHeight() const { return mHeight; }
    // Image n of the bitmap; a plain bitmap is one image: (0, 0, width, height).
    virtual cRect GetBounds(WORD n = 0) const;

protected:
    // Takes the GDI bitmap `bitmap` (may be null) of that size, deleting the
    // one held before.
    void SetBitmap(HBITMAP bitmap, LONG width, LONG height);

private:
    HBITMAP mBitmap = nullptr;
    LONG mWidth = 0;
    LONG mHeight = 0;
};
