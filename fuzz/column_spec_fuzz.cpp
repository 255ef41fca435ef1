// The column-specification compiler over any text, in the dialect the
// program is built for (ZV_CROSS_TAB 0: columns, 1: cross-tab). Byte 0
// chooses the capacity: twice the text's length, as the columnar conversion
// gives, or a smaller one. The compiler writes nothing past the capacity;
// a list it answers ends with 0 and holds its items inside it: each text
// within the list, each format group closed by 720.

#include "fuzz/fuzz_support.h"
#include "reports/colspec/column_spec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifndef ZV_CROSS_TAB
#define ZV_CROSS_TAB 0
#endif

namespace {

constexpr WORD kCanary = 0xA5C3;

// Walks the list as its reader does; answers the index of the end word.
std::size_t WalkList(const std::vector<WORD>& list, std::size_t n) {
    std::size_t i = 0;
    if (ZV_CROSS_TAB) {
        if (list[0] == 500) {
            fuzz::Check(n >= 2);
            i = 2;
        }
    } else {
        i = (list[0] & 0x8000) ? 2 : 1;
    }
    for (;;) {
        fuzz::Check(i < n);
        const WORD word = list[i++];
        if (word == 0)
            return i - 1;
        const WORD code = word & 0x3FFF;
        if (word & 0x8000) {
            fuzz::Check(i < n && list[i] != 0);
            ++i;
        }
        if (word & 0x4000) {
            fuzz::Check(i < n);
            const std::size_t length = list[i++];
            i += (length + 1) / 2;
            fuzz::Check(i < n);
        }
        if (ZV_CROSS_TAB && code == 3)
            i += 4;
        if (code == 729) {
            for (;;) {
                fuzz::Check(i < n);
                const WORD format = list[i++];
                fuzz::Check(format >= 19 && (format <= 61 || format == 720));
                if (format == 720)
                    break;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));
    const int whole = static_cast<int>(2 * text.size() + 2);
    const int capacity = data[0] < 128 ? whole : whole * data[0] / 256;
    std::vector<WORD> buffer(static_cast<std::size_t>(capacity) + 8, kCanary);
    const int n = CompileColumnSpec(capacity, ZV_CROSS_TAB, buffer.data(), text.c_str());
    for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i)
        fuzz::Check(buffer[i] == kCanary);
    if (n < 0)
        return 0;
    fuzz::Check(n >= 1 && n <= capacity);
    const std::size_t end = WalkList(buffer, static_cast<std::size_t>(n));
    // Only the cross-tab start "500, number, 0" may stand before the end word.
    fuzz::Check(end + 1 == static_cast<std::size_t>(n) ||
                (ZV_CROSS_TAB && end == 2 && end + 2 == static_cast<std::size_t>(n)));
    return 0;
}
