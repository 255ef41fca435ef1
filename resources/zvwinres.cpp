// The resource library holds no code of its own: its compiled resources are
// embedded by the build and found through its instance (LoadLibrary of
// "ZVWINRES.DLL", then LoadString, FindResource).
#include "platform/win/kernel.h"

extern "C" int LibMain(HINSTANCE, WORD, WORD, LPSTR) {
    return 1;
}

extern "C" int WEP(int) {
    return 1;
}
