#include "zvwin/front_end_program.h"

#include "zvwin/module_table.h"

#include "engine/registration.h"

#include "entry/registration.h"

#include "labels/registration.h"
#include "layout/registration.h"
#include "print/registration.h"
#include "reports/registration.h"

#include "structure/registration.h"

#include "query/registration.h"

#include "designer/registration.h"
#include "massops/registration.h"

#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "libsupport/virmem/virmem.h"
#include "libsupport/wkrdbgwin/glue_connection.h"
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

int OutermostFrame(const std::function<int()>& step, int failed,
                   const std::function<void(const std::string& why)>& tell) {
    try {
        return step();
    } catch (const cException& exception) {
        tell(exception.what());
    } catch (const std::exception& exception) {
        tell(exception.what());
    } catch (...) {
        tell("a failure of an unknown kind ended it");
    }
    return failed;
}

void RegisterFrontEnd(cFrontEndRegistry& registry) {
    RegisterShell(registry);
    RegisterEngine(registry);
    RegisterLayout(registry);
    RegisterEntry(registry);
    RegisterQuery(registry);
    RegisterDesigner(registry);
    RegisterMassOps(registry);
    RegisterPrint(registry);
    RegisterReports(registry);
    RegisterLabels(registry);
    RegisterStructure(registry);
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
    // Before anything asks the memory glue for memory: its out-of-memory box
    // and its reports are shown from here on.
    dbgwin::ConnectMemoryGlue();
    RunModuleStartups(ProgramStartupTable());
    mModulesStarted = true;
    if (!VYTASKREGISTER()) {
        mExitCode = 0;
        return false;
    }
    mTaskRegistered = true;
    const auto standUp = [this] {
        mResources = std::make_unique<cResourceModule>(cString(kResourceLibrary));
        mApplication = std::make_unique<cVantorApp>(&mStartup, mResources.get());
        RegisterFrontEnd(mApplication->GetRegistry());
        if (const std::string missing = mApplication->GetRegistry().Missing(); !missing.empty()) {
            TellCannotStart(missing);
            return 0;
        }
        mApplication->SetArguments(mArguments);
        mApplication->InitInstance();
        mApplication->ParseCommandLine();
        return 1;
    };
    // Past this point every operation reports its own failures; what
    // arrives here stopped the program before it could stand up.
    const int stood = OutermostFrame(standUp, 0, [this](const std::string& why) {
        if (!mResources)
            TellCannotStart(std::string("the resource library ") + kResourceLibrary +
                            " cannot be loaded: " + why);
        else
            TellCannotStart(why);
    });
    if (stood)
        return true;
    mApplication.reset();
    mExitCode = kExitCannotStart;
    return false;
}

int cFrontEndProgram::Run() {
    if (!mApplication)
        return mExitCode;
    // The loop reports the failures of the class library's kind itself and
    // goes on; another kind ends it here. The program then says so and ends
    // with a failure's code, not as if all was well.
    return OutermostFrame(
        [this] {
            mApplication->RunProtectedLoop(0);
            return 0;
        },
        kExitCannotStart,
        [](const std::string& why) {
            std::fprintf(stderr, "zvwin: the program stopped: %s\n", why.c_str());
        });
}
