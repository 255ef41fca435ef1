#include "zvwin/front_end_program.h"

#include "zvwin/module_table.h"

#include "engine/registration.h"

#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "libsupport/virmem/virmem.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include "platform/win/windows.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

// The exit code when the program could not stand up.
constexpr int kExitCannotStart = 1;

const char kResourceLibrary[] = "ZVWinRes.dll";

// Tells the user that the program cannot start: on stderr and in a box, as
// the error reporter cannot be used without its resource library.
void TellCannotStart(const std::string& why) {
    std::fprintf(stderr, "zvwin: cannot start: %s\n", why.c_str());
    const std::string text = std::string(kProgramTitle) + " cannot start.\n\n" + why;
    MessageBox(nullptr, text.c_str(), kProgramTitle, MB_OK | MB_ICONHAND);
}

} // namespace

void RegisterFrontEnd(cFrontEndRegistry& registry) {
    RegisterShell(registry);
    RegisterEngine(registry);
}

cFrontEndProgram::cFrontEndProgram(std::vector<std::string> arguments)
    : mArguments(std::move(arguments)) {}

cFrontEndProgram::~cFrontEndProgram() {
    mApplication.reset();
    mResources.reset();
    if (mTaskRegistered)
        VYTASKUNREGISTER();
    if (mModulesStarted) {
        RunModuleExits(ProgramExitTable());
        _VYTERMINATOR();
    }
}

bool cFrontEndProgram::Start() {
    RunModuleStartups(ProgramStartupTable());
    mModulesStarted = true;
    if (!VYTASKREGISTER()) {
        mExitCode = 0;
        return false;
    }
    mTaskRegistered = true;
    try {
        mResources = std::make_unique<cResourceModule>(cString(kResourceLibrary));
        mApplication = std::make_unique<cVantorApp>(&mStartup, mResources.get());
        RegisterFrontEnd(mApplication->GetRegistry());
        if (const std::string missing = mApplication->GetRegistry().Missing(); !missing.empty()) {
            TellCannotStart(missing);
            mApplication.reset();
            mExitCode = kExitCannotStart;
            return false;
        }
        mApplication->SetArguments(mArguments);
        mApplication->InitInstance();
        mApplication->ParseCommandLine();
        return true;
    } catch (const cException& exception) {
        // Past this point every operation reports its own failures; what
        // arrives here stopped the program before it could stand up.
        if (!mResources)
            TellCannotStart(std::string("the resource library ") + kResourceLibrary +
                            " cannot be loaded: " + exception.what());
        else
            TellCannotStart(exception.what());
    } catch (const std::exception& exception) {
        TellCannotStart(exception.what());
    }
    mApplication.reset();
    mExitCode = kExitCannotStart;
    return false;
}

int cFrontEndProgram::Run() {
    if (!mApplication)
        return mExitCode;
    mApplication->RunProtectedLoop(0);
    return 0;
}
