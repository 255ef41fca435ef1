#pragma once
// cIcon: an icon of a module's resources (an icon group by its number), kept
// as the picture of its first image. The program's icons are opaque
// pictures: the image's mask is not used.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/bitmap.h"

#include <memory>

class cResourceModule;

class cIcon : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Icon group `id` of the module. A missing or damaged icon throws
    // cResourceException.
    cIcon(const cResourceModule& module, WORD id);
    ~cIcon() override;

    const cBitmap& GetBitmap() const { return *mBitmap; }
    LONG GetWidth() const { return mBitmap->GetWidth(); }
    LONG GetHeight() const { return mBitmap->GetHeight(); }

private:
    std::unique_ptr<cBitmap> mBitmap;
};
