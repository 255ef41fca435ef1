// A module that only carries the resource module tests' resources.
#include "platform/win/kernel.h"

extern "C" int LibMain(HINSTANCE, WORD, WORD, LPSTR) {
    return 1;
}
