/*
 * Puts the resource library in place for the application and the error reporter, builds the
 * application on it, and turns what windows, the tool bar and message boxes show into values a
 * test can compare. One module object, made on first use, serves everything here. The module has
 * to be set before the application is built, and the registrations have to be in before its
 * initialisation runs. The readers further down send plain window messages and keep nothing
 * between calls.
 */
#include "engine/document/tests/document_env.h"

#include "engine/registration.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "controls/plain/vantor_modal_button.h"
#include "controls/tools/tool_director.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <cstdlib>
#include <unistd.h>

namespace doctest {

cResourceModule& Resources() {
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

void UseResources() {
    SetAppResourceModule(&Resources());
    InitErrorReporter(&Resources());
}

void RegisterAsTheProgramDoes(cFrontEndRegistry& registry) {
    RegisterShell(registry);
    RegisterEngine(registry);
}

ProgramApp::ProgramApp(bool initialise) {
    UseResources();
    win::EnsureWindowSystem();
    mApp = std::make_unique<cVantorApp>(nullptr, &Resources());
    RegisterAsTheProgramDoes(mApp->GetRegistry());
    if (initialise)
        mApp->InitInstance();
}

ProgramApp::~ProgramApp() {
    mApp.reset();
    // The application let go of the module and the reporter's windows; the
    // tests that follow use them still.
    UseResources();
}

cFrontEndRegistry& ProgramApp::registry() {
    return mApp->GetRegistry();
}

std::vector<std::string> ListBoxLines(HWND list) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT also writes a closing null, which lands on the string's own terminator, so
        // the length from LB_GETTEXTLEN is room enough.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(text);
    }
    return lines;
}

std::string HostName() {
    char name[256] = {};
    // The array starts zeroed and its last byte is held back, so a name cut at 255 bytes still
    // ends in a null.
    gethostname(name, sizeof name - 1);
    return name;
}

std::string MenuBarTitles(HWND window) {
    HMENU bar = GetMenu(window);
    std::string out;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        char text[100] = "";
        GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out += std::string(out.empty() ? "" : " ") + text;
    }
    return out;
}

// The driver's callback keeps `this` and reads `answer` at each box, so a test may change the
// answer between boxes.
BoxRecorder::BoxRecorder(int answerWith)
    : answer(answerWith), mDriver([this](testkit::Modal& modal) {
          boxes.push_back({modal.text(), modal.caption(), modal.style()});
          modal.press(answer);
      }) {}

} // namespace doctest

unsigned short doctest::ModeButtonDown(const cToolDirector& tools) {
    auto* group = ObjectCast<cModalButtonGroup>(tools.GetControl(kModeButtonGroup));
    cVantorModalButton* down = group ? group->GetCurrentButton() : nullptr;
    return down ? down->GetId() : 0;
}
