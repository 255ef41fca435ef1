// The front end's process entry: the window system is reached, then the
// program's start-up and main body run (front_end_program.h).
#include "zvwin/front_end_program.h"

#include "platform/win/user.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The exit code when the window system cannot be reached.
constexpr int kExitNoWindowSystem = 255;

} // namespace

int main(int argc, char** argv) {
    // The command line is the program's; the window system is given the
    // program's name alone, so that no argument is taken away or read as a
    // window-system option. Each argument stays one token as it stands,
    // blanks and case kept.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    static int windowArgc = 1;
    static char* windowArgv[] = {argv[0], nullptr};
    const char* reason = nullptr;
    if (!win::InitWindowSystem(windowArgc, windowArgv, &reason)) {
        std::fprintf(stderr, "zvwin: the window system cannot be reached: %s\n",
                     reason ? reason : "no reason given");
        return kExitNoWindowSystem;
    }
    cFrontEndProgram program(std::move(arguments));
    if (!program.Start())
        return program.GetExitCode();
    return program.Run();
}
