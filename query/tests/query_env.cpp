/*
 * Builds the program's application for dialog tests and works the dialogs' list boxes through
 * window messages. One static resource module serves the application, the global resource lookup
 * and the error reporter, and the last two are given it again after the application is destroyed.
 * ListLines reads what a list shows, and ChooseRow selects a row and then tells the dialog itself.
 */
#include "query/tests/query_env.h"

#include "query/registration.h"

#include "engine/registration.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"
#include "platform/win/windows.h"

#include <cstdlib>

namespace {

void UseResources() {
    SetAppResourceModule(&querytest::Resources());
    InitErrorReporter(&querytest::Resources());
}

} // namespace

namespace querytest {

cResourceModule& Resources() {
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

ProgramApp::ProgramApp() {
    UseResources();
    win::EnsureWindowSystem();
    mApp = std::make_unique<cVantorApp>(nullptr, &Resources());
    RegisterShell(mApp->GetRegistry());
    RegisterEngine(mApp->GetRegistry());
    RegisterQuery(mApp->GetRegistry());
}

ProgramApp::~ProgramApp() {
    mApp.reset();
    // The application let go of the module and the reporter's windows; the
    // tests that follow use them still.
    UseResources();
}

std::vector<std::string> ListLines(HWND dialog, int id) {
    const HWND list = GetDlgItem(dialog, id);
    std::vector<std::string> lines;
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the closing NUL that LB_GETTEXT also writes; that NUL falls on
        // the string's own terminator.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(text);
    }
    return lines;
}

void ChooseRow(HWND dialog, int id, int row, UINT code) {
    const HWND list = GetDlgItem(dialog, id);
    // LB_SETCURSEL sends the parent no notification, so the WM_COMMAND below has to follow by
    // hand.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(list));
    testkit::Pump();
}

} // namespace querytest
