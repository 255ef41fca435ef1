/*
 * Lets tests run the whole program in their own process and work it as a user would, through
 * menus, clicks and keys. A ProgramApp comes first: it sets the resource module that GroupText
 * reads and builds the application that OpenDatabase and the menu functions take. OpenDatabase
 * then logs in through the preferences and makes its document the active one until it is
 * destroyed. Probe stands apart, running dbprobe as a child process so that stored data can be
 * checked without going through the front end.
 */
#include "structure/tests/structure_env.h"

#include "structure/document/structure_mode.h"
#include "structure/document/view_settings.h"
#include "structure/registration.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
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
#include "foundation/core/preferences.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace structtest {

namespace {

// Built on first use and kept until the process ends, so one module serves every ProgramApp and
// the global pointers to it stay valid between tests.
cResourceModule& Resources() {
    static cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

void UseResources() {
    SetAppResourceModule(&Resources());
    InitErrorReporter(&Resources());
}

// Quotes one argument for the shell. Nothing is special inside single quotes except the quote
// itself, which is written by closing, adding an escaped quote and reopening: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// Order matters: the resources and the startup calls come before the application is built, and the
// modules fill its registry before InitInstance runs.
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
    // The application goes first; the shared module is then set again, whatever the application's
    // destruction did to the global settings.
    mApp.reset();
    UseResources();
}

OpenDatabase::OpenDatabase(ProgramApp& app, const std::string& file, const std::string& user,
                           const std::string& password)
    : mApp(app) {
    // The user and password are put in the preferences before Open, as defaults for the login.
    // With an empty user the preferences are left alone, so defaults set by an earlier
    // OpenDatabase on the same app still apply.
    if (!user.empty()) {
        app.app().GetPreferences()->SetDefaultUserID(cString(user));
        app.app().GetPreferences()->SetDefaultPassword(cString(password));
    }
    mDoc = std::make_unique<cDatabaseDoc>(&app.app());
    const cString name(file);
    EXPECT_EQ(mDoc->Open(&name), 1) << file;
    app.app().SetActiveDocument(mDoc.get());
    testkit::Pump();
}

// The active document is cleared before mDoc is destroyed, so the application is not left pointing
// at a deleted document. The last pump handles messages still queued from the closing.
OpenDatabase::~OpenDatabase() {
    mDoc->Close(0, 0);
    mApp.app().SetActiveDocument(nullptr);
    mDoc.reset();
    testkit::Pump();
}

cStructureModeDoc* OpenDatabase::EnterStructureMode() {
    if (!mDoc->EnterMode(kModeStructure, 1))
        return nullptr;
    testkit::Pump();
    return mode();
}

// Null unless the document's current mode is the structure mode.
cStructureModeDoc* OpenDatabase::mode() const {
    return dynamic_cast<cStructureModeDoc*>(mDoc->GetModeDocument());
}

// Runs dbprobe through the shell, with input as its standard input. Its error output goes to a
// file of its own, so out and err can be checked separately; the exit code is returned, not
// judged, since some tests expect a failure.
ProbeResult Probe(const std::vector<std::string>& arguments, const std::string& input) {
    testkit::TempDir dir;
    const std::string err = dir.file("err.txt");
    const std::string in = dir.file("in.txt");
    {
        FILE* f = std::fopen(in.c_str(), "w");
        std::fputs(input.c_str(), f);
        // Closing flushes the text to disk, which must happen before the command reads the file.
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
        // The buffer is not null-terminated, so exactly the n bytes read are appended.
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            result.err.append(buffer, n);
        std::fclose(f);
    }
    return result;
}

std::vector<std::string> ListLines(HWND dialog) {
    return ListEntries(dialog, 201);
}

// Matches the name together with its colon at the start of a line, so G1 finds "G1:" but not
// "G10:". Without a match the test fails and the selection stays as it was.
void SelectLine(testkit::Modal& modal, const std::string& name) {
    const std::vector<std::string> lines = ListLines(modal.window());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(name + ":", 0) == 0) {
            HWND list = GetDlgItem(modal.window(), 201);
            SendMessage(list, LB_SETCURSEL, i, 0);
            // LB_SETCURSEL does not send LBN_SELCHANGE, so the dialog is told by hand, as it would
            // be after a click.
            SendMessage(modal.window(), WM_COMMAND, MAKEWPARAM(201, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list));
            return;
        }
    ADD_FAILURE() << "no line " << name;
}

std::string GroupText(long group, long index) {
    return AppResourceModule().LoadGroupString(group, index).Str();
}

namespace {

// The item of the open menu, or null.
const testkit::MenuItem* FindItem(const std::vector<testkit::MenuItem>& items,
                                  const std::string& text) {
    // Only the part before the tab is compared, so callers leave out the shortcut; an item without
    // a tab is compared whole. The pointer returned leads into the caller's vector and lasts no
    // longer than it.
    for (const testkit::MenuItem& i : items)
        if (i.text.substr(0, i.text.find('\t')) == text)
            return &i;
    return nullptr;
}

} // namespace

// Opens the menu to read its items and closes it again. False can mean a missing menu, a missing
// item or a disabled one.
bool MenuItemEnabled(cVantorApp& app, const std::string& title, const std::string& item) {
    if (!testkit::OpenMenu(app.GetMainFrame()->GetHandle(), title))
        return false;
    const std::vector<testkit::MenuItem> items = testkit::OpenMenuItems();
    const testkit::MenuItem* found = FindItem(items, item);
    testkit::CloseMenus();
    return found && found->enabled;
}

bool ChooseMenu(cVantorApp& app, const std::string& title, const std::string& item) {
    if (!testkit::OpenMenu(app.GetMainFrame()->GetHandle(), title))
        return false;
    const std::vector<testkit::MenuItem> items = testkit::OpenMenuItems();
    const testkit::MenuItem* found = FindItem(items, item);
    // An item that cannot be chosen must not leave the menu open for the steps that follow.
    if (!found || !found->enabled) {
        testkit::CloseMenus();
        return false;
    }
    return testkit::ClickMenuItem(found->text);
}

void ClickItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    RECT r{};
    GetClientRect(item, &r);
    // Clicks near the left edge at middle height, which for a check box with its box on the left
    // lands on or beside the box even when the control is much wider than its label.
    testkit::Click(item, r.left + 5, (r.top + r.bottom) / 2);
}

void TypeInto(HWND dialog, int id, const std::string& text) {
    ClickItem(dialog, id);
    HWND edit = GetDlgItem(dialog, id);
    // Home and then Shift+End select the old text, so typing replaces it. Typing an empty string
    // would leave it in place, hence the Delete key.
    testkit::PressKey(edit, VK_HOME);
    testkit::PressKey(edit, VK_END, testkit::kShift);
    if (text.empty())
        testkit::PressKey(edit, VK_DELETE);
    else
        testkit::TypeText(edit, text);
}

void ClickListEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    ASSERT_NE(list, nullptr) << "no list " << id;
    // Scrolls first, because LB_GETITEMRECT answers in client coordinates and an entry out of view
    // would give a point outside the visible list.
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT r{};
    ASSERT_NE(
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)),
        LB_ERR)
        << "no entry " << index << " in list " << id;
    testkit::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Gives LB_ERR, which is -1, when nothing is selected.
int ListSelection(HWND dialog, int id) {
    return static_cast<int>(SendMessage(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0));
}

std::vector<std::string> ListEntries(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null, so the string has the text's exact size
        // and the null that LB_GETTEXT adds falls on the string's own terminator.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        out.push_back(text);
    }
    return out;
}

} // namespace structtest
