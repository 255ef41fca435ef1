#include "platform/ostrel/visual/icon.h"

#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"

#include <cstring>
#include <string>

OSTREL_DEFINE_CLASS(cIcon, cObject)

namespace {

WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

[[noreturn]] void Damaged(const std::string& what) {
    throw cResourceException(cResourceException::Cause::Damaged, what + " is damaged");
}

} // namespace

cIcon::cIcon(const cResourceModule& module, WORD id) {
    const std::string what = "icon " + std::to_string(id);
    // The group: a six-byte head (reserved, type 1, count), then 14-byte
    // entries whose last word is the number of the image's resource.
    const cResourceData group(module, RT_GROUP_ICON, id);
    if (group.Size() < 6 + 14 || ReadWord(group.Data() + 2) != 1 || ReadWord(group.Data() + 4) == 0)
        Damaged(what);
    const WORD imageId = ReadWord(group.Data() + 6 + 12);
    const cResourceData image(module, RT_ICON, imageId);
    const BYTE* p = image.Data();
    const DWORD size = image.Size();
    if (size < 40 || ReadDword(p) < 40 || ReadDword(p) > size)
        Damaged(what);
    // The image is a DIB twice as high as the icon: the picture, then the
    // mask. The picture alone is the icon's bitmap.
    const LONG width = static_cast<LONG>(ReadDword(p + 4));
    const LONG height = static_cast<LONG>(ReadDword(p + 8)) / 2;
    const WORD bits = ReadWord(p + 14);
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || (bits != 24 && bits != 32))
        Damaged(what);
    const DWORD rowBytes = ((static_cast<DWORD>(width) * bits + 31) / 32) * 4;
    const DWORD headerSize = ReadDword(p);
    if (size - headerSize < rowBytes * static_cast<DWORD>(height))
        Damaged(what);
    cDibData dib;
    dib.bytes.assign(reinterpret_cast<const char*>(p), headerSize + rowBytes * height);
    const LONG pictureHeight = height;
    std::memcpy(dib.bytes.data() + 8, &pictureHeight, sizeof pictureHeight);
    dib.width = width;
    dib.height = height;
    dib.bitCount = bits;
    mBitmap = std::make_unique<cBitmap>(dib, what);
}

cIcon::~cIcon() = default;
