// What every test of this binary shares: the store and the resource module.
#include "shell/core/tests/shell_test_env.h"

#include <cstdlib>

namespace {

// Outside the keyring run, no test may reach a credential store of the
// user's: the session bus is pointed at a place where none listens, so the
// store answers "unavailable" at once.
const bool gBusCut = [] {
    if (!std::getenv("ZV_SECRET_STORE_TEST"))
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();

} // namespace

namespace shelltest {

const cResourceModule& Resources() {
    static const cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

const cResourceModule& ReporterTexts() {
    static const cResourceModule module(cString("shelltesttexts.dll"));
    return module;
}

bool StoreTestRun() {
    return std::getenv("ZV_SECRET_STORE_TEST") != nullptr;
}

} // namespace shelltest
