#include "structure/tests/structure_env.h"

#include "structure/document/view_settings.h"
#include "structure/registration.h"

#include "engine/registration.h"
#include "engine/session/db_stored_object.h"

#include "entry/registration.h"
#include "entry/table/table_view_info.h"

#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"
#include "layout/model/link_list.h"
#include "layout/registration.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace structtest {

namespace {

cResourceModule& Resources() {
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

void UseResources() {
    SetAppResourceModule(&Resources());
    InitErrorReporter(&Resources());
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

ProgramApp::ProgramApp() {
    UseResources();
    ValueTypesStartup();
    FontRegistryStartup();
    PictureFitStartup();
    LinkListStartup();
    GraphicListStartup();
    GraphicObjectStartup();
    StoredObjectsStartup();
    TableViewStartup();
    StructureStartup();
    win::EnsureWindowSystem();
    mApp = std::make_unique<cVantorApp>(nullptr, &Resources());
    cFrontEndRegistry& registry = mApp->GetRegistry();
    RegisterShell(registry);
    RegisterEngine(registry);
    RegisterLayout(registry);
    RegisterEntry(registry);
    RegisterStructure(registry);
    mApp->InitInstance();
}

ProgramApp::~ProgramApp() {
    mApp.reset();
    UseResources();
}

ProbeResult Probe(const std::vector<std::string>& arguments, const std::string& input) {
    testkit::TempDir dir;
    const std::string err = dir.file("err.txt");
    const std::string in = dir.file("in.txt");
    {
        FILE* f = std::fopen(in.c_str(), "w");
        std::fputs(input.c_str(), f);
        std::fclose(f);
    }
    std::string command = Quoted((testkit::BinDir() / "dbprobe").string());
    for (const std::string& a : arguments)
        command += " " + Quoted(a);
    command += " < " + Quoted(in) + " 2> " + Quoted(err);
    testkit::CommandResult run = testkit::RunCommand(command);
    ProbeResult result;
    result.code = run.exitCode;
    result.out = run.output;
    if (FILE* f = std::fopen(err.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            result.err.append(buffer, n);
        std::fclose(f);
    }
    return result;
}

std::vector<std::string> ListLines(HWND dialog) {
    HWND list = GetDlgItem(dialog, 201);
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        out.push_back(text);
    }
    return out;
}

void SelectLine(testkit::Modal& modal, const std::string& name) {
    const std::vector<std::string> lines = ListLines(modal.window());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(name + ":", 0) == 0) {
            HWND list = GetDlgItem(modal.window(), 201);
            SendMessage(list, LB_SETCURSEL, i, 0);
            SendMessage(modal.window(), WM_COMMAND, MAKEWPARAM(201, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list));
            return;
        }
    ADD_FAILURE() << "no line " << name;
}

std::string GroupText(long group, long index) {
    return AppResourceModule().LoadGroupString(group, index).Str();
}

} // namespace structtest
