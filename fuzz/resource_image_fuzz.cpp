// The compiled-resource image parser over any bytes: a damaged image is
// refused with ResourceImageError, and every entry of an image it accepts
// lies inside the bytes. The cursor reader takes the same bytes as a cursor
// group and as a cursor image: a picture it accepts has one value per pixel
// and its hot spot inside.

#include "fuzz/fuzz_support.h"
#include "platform/win/cursor_resource.h"
#include "platform/win/resource_image.h"

#include <cstddef>
#include <cstdint>

namespace {

void ReadAsCursor(const std::uint8_t* data, std::size_t size) {
    win::ChooseCursorImage(data, size);
    win::CursorPicture picture;
    if (!win::ReadCursorImage(data, size, picture)) {
        fuzz::Check(picture.argb.empty());
        return;
    }
    fuzz::Check(picture.width > 0 && picture.width <= win::kMostCursorSide);
    fuzz::Check(picture.height > 0 && picture.height <= win::kMostCursorSide);
    fuzz::Check(picture.argb.size() ==
                static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    fuzz::Check(picture.hotX < picture.width && picture.hotY < picture.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsCursor(data, size);
    try {
        const win::ResourceImage image(data, size);
        unsigned sum = 0;
        for (const win::ResourceEntry& e : image.entries()) {
            fuzz::Check(image.Contains(&e));
            for (DWORD i = 0; i < e.size; ++i)
                sum += e.data[i];
        }
        image.Find(MAKEINTRESOURCE(6), MAKEINTRESOURCE(1));
        image.Find("#300", "#10000");
        image.Find("NAME", "TYPE");
        std::u16string text;
        for (UINT id = 0; id < 64; ++id)
            image.FindString(id, text);
        image.FindString(0xFFFF, text);
        return static_cast<int>(sum & 0);
    } catch (const win::ResourceImageError&) {
        return 0;
    }
}
