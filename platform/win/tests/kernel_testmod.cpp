// A small library for the module tests: a start that can refuse, an exit that
// leaves a trace, and entries that use the library's own instance.
#include "platform/win/kernel.h"

#include <cstdlib>

namespace {
HINSTANCE gStartedWith = nullptr;
}

extern "C" int LibMain(HINSTANCE instance, WORD, WORD heapSize, LPSTR) {
    if (std::getenv("ZV_TESTMOD_REFUSE"))
        return 0;
    gStartedWith = instance;
    setenv("ZV_TESTMOD_STARTED", "1", 1);
    return heapSize != 0;
}

extern "C" int WEP(int) {
    setenv("ZV_TESTMOD_WEP", "1", 1);
    return 1;
}

extern "C" int TestModStartedWithOwnInstance() {
    return gStartedWith != nullptr && gStartedWith == win::ThisModule();
}

extern "C" int TestModLoadString(UINT id, char* buffer, int size) {
    return LoadString(win::ThisModule(), id, buffer, size);
}
