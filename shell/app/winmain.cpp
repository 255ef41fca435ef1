// The front end's process entry and outermost frame: the window system is
// reached, the module start-ups run, the memory glue registers the task,
// the resource library and the application object are built and handed to
// the message loop, and everything is torn down in the reverse order.
#include "engine/document/file_services.h"
#include "shell/app/module_table.h"
#include "shell/app/vantor_app.h"

#include "libsupport/virmem/virmem.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include "platform/win/windows.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// The exit code when the window system cannot be reached.
constexpr int kExitNoWindowSystem = 255;
// The exit code when the program could not stand up (no resource library).
constexpr int kExitCannotStart = 1;

const char kResourceLibrary[] = "ZVWinRes.dll";

using RegisterPenAppProc = void (*)(WORD, WORD);

// Tells the user that the program cannot start: on stderr and in a box, as
// the error reporter cannot be used without its resource library.
void TellCannotStart(const std::string& why) {
    std::fprintf(stderr, "zvwin: cannot start: %s\n", why.c_str());
    const std::string text = "Zevra for Windows cannot start.\n\n" + why;
    MessageBox(nullptr, text.c_str(), "Zevra for Windows", MB_OK | MB_ICONHAND);
}

// The main body. Answers 0 after a normal run, kExitCannotStart when the
// resource library or the application could not be built.
int RunApplication(const cString& commandLine, const std::vector<std::string>& arguments) {
    cObject startup; // brackets the whole main body
    RegisterPenAppProc registerPen = nullptr;
    if (auto pen = reinterpret_cast<HINSTANCE>(
            static_cast<std::uintptr_t>(GetSystemMetrics(41)))) // SM_PENWINDOWS
        registerPen = reinterpret_cast<RegisterPenAppProc>(GetProcAddress(pen, "RegisterPenApp"));
    if (registerPen)
        registerPen(1, 1);

    int result = 0;
    std::unique_ptr<cResourceModule> resources;
    try {
        resources = std::make_unique<cResourceModule>(cString(kResourceLibrary));
        cVantorApp application(&startup, resources.get());
        application.SetCommandLine(commandLine);
        application.SetArguments(arguments);
        application.Run();
    } catch (const cException& exception) {
        // Below this frame every operation reports its own failures; what
        // arrives here stopped the program before it could stand up.
        if (!resources) {
            TellCannotStart(std::string("the resource library ") + kResourceLibrary +
                            " cannot be loaded: " + exception.what());
            result = kExitCannotStart;
        }
    } catch (const std::exception& exception) {
        TellCannotStart(exception.what());
        result = kExitCannotStart;
    }
    resources.reset();
    if (registerPen)
        registerPen(1, 0);
    return result;
}

std::vector<std::string> gArguments;

int WinMain(HINSTANCE, HINSTANCE, const cString& commandLine, int) {
    if (!VYTASKREGISTER())
        return 0;
    const int result = RunApplication(commandLine, gArguments);
    VYTASKUNREGISTER();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // The command line is the program's; the window system is given the
    // program's name alone, so that no argument is taken away or read as a
    // window-system option.
    // Each argument stays one token as it stands, blanks and case kept.
    for (int i = 1; i < argc; ++i)
        gArguments.emplace_back(argv[i] ? argv[i] : "");
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    static int windowArgc = 1;
    static char* windowArgv[] = {argv[0], nullptr};
    const char* reason = nullptr;
    if (!win::InitWindowSystem(windowArgc, windowArgv, &reason)) {
        std::fprintf(stderr, "zvwin: the window system cannot be reached: %s\n",
                     reason ? reason : "no reason given");
        return kExitNoWindowSystem;
    }
    RunModuleStartups(ProgramStartupTable());
    RegisterFileServices();
    const int result = WinMain(win::ThisModule(), nullptr, cString(commandLine), SW_SHOWNORMAL);
    RunModuleExits(ProgramExitTable());
    _VYTERMINATOR();
    return result;
}
