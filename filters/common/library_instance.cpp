#include "filters/common/library_instance.h"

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
