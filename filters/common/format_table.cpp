#include "filters/common/format_table.h"

#include "platform/win/kernel.h"

#include <cstring>

namespace filters {

namespace {
void CopyBounded(char* dest, std::size_t size, const char* text) {
    std::size_t n = text == nullptr ? 0 : std::strlen(text);
    if (n >= size)
        n = size - 1;
    if (n > 0)
        std::memcpy(dest, text, n);
    std::memset(dest + n, 0, size - n);
}
} // namespace

SHORT FillFormatInfo(HINSTANCE module, const FormatTemplate* templates, int count,
                     IEFORMATINFO* formats) {
    if (formats == nullptr)
        return 0;
    for (int k = 0; k < count; ++k) {
        const FormatTemplate& t = templates[k];
        IEFORMATINFO& info = formats[k];
        // WKSOUT alone keeps the caller's new-database word; every other
        // library writes the whole record.
        info = IEFORMATINFO{};
        info.formatId = t.formatId;
        info.newDatabase = t.newDatabase;
        info.hasOptions = t.hasOptions;

        char text[64];
        const UINT base = 210 + 10 * static_cast<UINT>(k);
        if (module != nullptr && LoadString(module, base, text, sizeof text) > 0)
            CopyBounded(info.name, sizeof info.name, text);
        else
            CopyBounded(info.name, sizeof info.name, t.name);
        bool fromTable = false;
        for (int e = 0; e < 4; ++e) {
            if (module != nullptr && LoadString(module, base + 1 + e, text, sizeof text) > 0) {
                CopyBounded(info.extensions[e], sizeof info.extensions[e], text);
                fromTable = true;
            }
        }
        // The table's strings decide when it has any; the template stands in
        // only for a library without its string table.
        if (!fromTable && (module == nullptr || LoadString(module, base, text, sizeof text) <= 0))
            for (int e = 0; e < 4; ++e)
                CopyBounded(info.extensions[e], sizeof info.extensions[e], t.extensions[e]);
    }
    return static_cast<SHORT>(count);
}

} // namespace filters
