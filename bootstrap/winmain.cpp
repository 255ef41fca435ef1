// The bootstrap program zv: shows the sign-on picture, starts the front end
// beside it with the same arguments, and ends.
#include "bootstrap/front_end_start.h"
#include "bootstrap/signon_window.h"

#include "platform/win/windows.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Answers 0 when the front end was started, 1 when it could not be; each
// failure is said on stderr, so that a start that did not happen is never
// taken for one that did.
int WinMain(HINSTANCE instance, HINSTANCE, const std::vector<std::string>& arguments, int) {
    // The picture goes before the front end is started and stays only while
    // that start runs.
    SignOnWindow signOn;
    if (!signOn.Show(instance)) {
        std::fprintf(stderr, "zv: %s; the front end is not started.\n", signOn.error());
        return 1;
    }
    const FrontEndStart start = StartFrontEnd(arguments);
    if (!start.started) {
        std::fprintf(stderr, "zv: cannot start %s: %s\n", start.program.c_str(),
                     start.error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments are the front end's, taken before the window system
    // sees any of them: it is given the program's name alone, so that no
    // argument is taken away or read as a window-system option.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    static int windowArgc = 1;
    static char* windowArgv[] = {argv[0], nullptr};
    const char* reason = nullptr;
    if (!win::InitWindowSystem(windowArgc, windowArgv, &reason)) {
        std::fprintf(stderr, "zv: the window system cannot be reached: %s\n",
                     reason ? reason : "no reason given");
        return 1;
    }
    return WinMain(win::ThisModule(), nullptr, arguments, SW_SHOWNORMAL);
}
