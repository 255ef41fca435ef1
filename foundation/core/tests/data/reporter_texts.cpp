// A small library that only carries the error reporter's test texts.
#include "platform/win/kernel.h"

extern "C" int LibMain(HINSTANCE, WORD, WORD, LPSTR) {
    return 1;
}

extern "C" int WEP(int) {
    return 1;
}
