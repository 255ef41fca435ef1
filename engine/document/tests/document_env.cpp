#include "engine/document/tests/document_env.h"

#include "shell/core/app_resources.h"
#include "shell/core/error_reporter.h"

#include "platform/ostrel/resource_module.h"

#include <cstdlib>

namespace {
// No test may reach a credential store of the user's: the preferences would
// ask it for the default password.
const bool gBusCut = [] {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();
} // namespace

namespace doctest {

void UseResources() {
    static const cResourceModule module(cString("ZVWinRes.dll"));
    static const bool started = [] {
        SetAppResourceModule(&module);
        InitErrorReporter(&module);
        return true;
    }();
    (void)started;
}

BoxRecorder::BoxRecorder(int answerWith)
    : answer(answerWith), mDriver([this](testkit::Modal& modal) {
          boxes.push_back({modal.text(), modal.caption(), modal.style()});
          modal.press(answer);
      }) {}

} // namespace doctest
