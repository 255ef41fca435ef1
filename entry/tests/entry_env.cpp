/*
 * Builds the application for tests in the program's order: window system, application object,
 * shell, engine and layout registrations, and then the instance's start.
 */
#include "entry/tests/entry_env.h"

#include "layout/registration.h"

#include "engine/registration.h"

#include "foundation/units/length_units.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

namespace entrytest {

// The resource library, loaded once for the run.
cResourceModule& Resources() {
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

ProgramApp::ProgramApp() {
    win::EnsureWindowSystem();
    mApp = std::make_unique<cVantorApp>(nullptr, &Resources());
    RegisterShell(mApp->GetRegistry());
    RegisterEngine(mApp->GetRegistry());
    RegisterLayout(mApp->GetRegistry());
    mApp->InitInstance();
}

// Defined here because the header only declares cVantorApp, and unique_ptr needs the complete type
// to delete it.
ProgramApp::~ProgramApp() = default;

void InitLayoutUnits() {
    InitLengthUnits(kUnitInches);
}

} // namespace entrytest
