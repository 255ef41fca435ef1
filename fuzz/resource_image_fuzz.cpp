// The compiled-resource image parser over any bytes: a damaged image is
// refused with ResourceImageError, and every entry of an image it accepts
// lies inside the bytes.

#include "fuzz/fuzz_support.h"
#include "platform/win/resource_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
