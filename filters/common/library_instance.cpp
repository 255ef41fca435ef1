#include "filters/common/library_instance.h"

#include "filters/common/filter_export.h"
#include "platform/win/kernel.h"

namespace filters {

namespace {
HINSTANCE gInstance = nullptr;
} // namespace

void SetLibraryInstance(HINSTANCE instance) {
    gInstance = instance;
}

HINSTANCE LibraryInstance() {
    return gInstance != nullptr ? gInstance : win::ThisModule();
}

} // namespace filters

// The start-up of every filter library that links these helpers: keeps the
// instance for the library's string table and dialog.
IE_EXPORT int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
    filters::SetLibraryInstance(instance);
    return 1;
}
