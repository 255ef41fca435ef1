// The dialog-template parser over any bytes: a damaged template is refused
// with DialogTemplateError, never read past its end.

#include "platform/win/dialog_template.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const win::DialogTemplate t = win::ParseDialogTemplate(data, size);
        std::size_t bytes = t.caption.size() + t.faceName.size();
        for (const win::DialogItemTemplate& item : t.items)
            bytes += item.title.text.size() + item.creationData.size();
        return static_cast<int>(bytes & 0);
    } catch (const win::DialogTemplateError&) {
        return 0;
    }
}
