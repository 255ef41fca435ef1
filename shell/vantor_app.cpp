/*
 * Runs the application object from start-up to its end. InitInstance reads the ini file, the
 * preferences, the recent files and the menu table, then opens the main window and puts it in the
 * state without a database. Commands, keys and dialog controls are tried here first and otherwise
 * go on to cApplication. Exceptions from start-up and from the commands handled here end in the
 * error reporter, which the constructor sets up before anything else can fail.
 */
#include "shell/vantor_app.h"

#include "shell/app_resources.h"
#include "shell/control_factory.h"
#include "shell/ini_file.h"
#include "shell/length_units.h"
#include "shell/main_frame.h"
#include "shell/menu_table.h"
#include "shell/message_dialog.h"
#include "shell/preferences.h"
#include "shell/status_bar.h"
#include "shell/wait_cursor.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/document.h"

#include <algorithm>
#include <array>

// Stays 0 until InitInstance has set the length unit and the resource module, and is 1 before the
// main window is opened.
WORD cControlBuildFlag = 0;

namespace {

// The message group of the four shared texts of layouts, and their indices.
constexpr long kSharedTextGroup = 4540;
// The place in this array is the number GetSharedText takes: 2 gives text 30 of the group.
constexpr std::array<long, 4> kSharedTextIndices = {10, 20, 30, 40};
std::array<std::unique_ptr<cString>, 4> gSharedTexts;

constexpr std::size_t kMaxRecentFiles = 3;

} // namespace

// Gives null for a number of 4 or more, and also before InitInstance has loaded the texts or after
// the application is gone. The string stays owned by the array, so callers must neither delete it
// nor keep it beyond the application.
const cString* GetSharedText(WORD which) {
    return which < gSharedTexts.size() ? gSharedTexts[which].get() : nullptr;
}

cVantorApp::cVantorApp(cObject* startup, cResourceModule* resourceModule)
    : cApplication(startup, resourceModule, 1000) {
    InitErrorReporter(resourceModule, this);
}

// The shared texts are global and would outlive the application, so they are freed by hand. The
// preferences were built on the ini file and therefore go before it.
cVantorApp::~cVantorApp() {
    for (auto& text : gSharedTexts)
        text.reset();
    mRecentFiles.clear();
    mRecentFileTemplates.clear();
    SetErrorReporterWindows(nullptr);
    FreeErrorReserves();
    // The global module is cleared only while it is still this application's own; one that was set
    // in its place stays.
    if (GetAppResourceModule() == GetResourceModule())
        SetAppResourceModule(nullptr);
    mPreferences.reset();
    mIniFile.reset();
}

cVantorApp* cVantorApp::Current() {
    return dynamic_cast<cVantorApp*>(cApplication::Current());
}

cMainFrame* cVantorApp::GetMainFrame() const {
    return dynamic_cast<cMainFrame*>(GetMainWindow());
}

// Both strings are written in either case, so a caller never sees its old contents when there are
// no preferences.
void cVantorApp::GetDefaultLogin(cString& userId, cString& password) const {
    if (!mPreferences) {
        userId = cString();
        password = cString();
        return;
    }
    mPreferences->GetDefaultUserID(userId);
    mPreferences->GetDefaultPassword(password);
}

// Puts the path in front and keeps at most three different ones. With A, B, C in the list, adding
// D gives D, A, B and drops C, while adding B gives B, A, C and drops nothing. An empty path in
// dropped means that no entry fell out. The path must not be a reference to an entry of the list,
// because the erase would destroy it before it is copied.
void cVantorApp::AddRecentFile(const cFilePath& path, cFilePath* dropped) {
    if (dropped)
        *dropped = cFilePath();
    auto same = [&path](const std::unique_ptr<cFilePath>& entry) { return entry->IsEqual(path); };
    mRecentFiles.erase(std::remove_if(mRecentFiles.begin(), mRecentFiles.end(), same),
                       mRecentFiles.end());
    mRecentFiles.insert(mRecentFiles.begin(), std::make_unique<cFilePath>(path));
    if (mRecentFiles.size() > kMaxRecentFiles) {
        if (dropped)
            *dropped = *mRecentFiles.back();
        mRecentFiles.pop_back();
    }
}

void cVantorApp::ReadRecentFiles() {
    // Read oldest first: each entry goes in front, so the list ends up in
    // the order 1, 2, 3.
    for (const char* key : {"MRUFile3", "MRUFile2", "MRUFile1"}) {
        cString value;
        // A missing or empty key leaves no gap: with only MRUFile1 and MRUFile3 present the list
        // has two entries.
        if (!mIniFile->GetString(cString(kIniSection), cString(key), value) || value.IsEmpty())
            continue;
        try {
            AddRecentFile(cFilePath(value), nullptr);
        } catch (const cException&) {
            // A damaged entry is left out; the others are kept.
        }
    }
}

void cVantorApp::LoadMenuTable() {
    // A menu definition that cannot be read leaves the program without its
    // menu bar, not without its window: the failure is reported and the
    // start goes on.
    try {
        // The table stays local until it has loaded and the texts are read, so mMenuTable is
        // either null or a table ready for use.
        auto table = std::make_unique<cMenuTable>(this, GetResourceModule(), cString("vantor.mnu"),
                                                  cMenuTable::kDefinitionId);
        table->Load();
        for (WORD command : {kCmdRecentFile1, kCmdRecentFile2, kCmdRecentFile3}) {
            const cMenuEntry* entry = table->FindEntry(command);
            // A command without an entry still adds an empty text, which keeps the three places in
            // step with the three commands.
            mRecentFileTemplates.push_back(entry ? table->ItemText(*entry) : cString());
        }
        mOwnedMenuTable = std::move(table);
        mMenuTable = mOwnedMenuTable.get();
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

// The order of the steps counts. The preferences need the ini file, the length unit needs the
// preferences, and CreateMainWindow looks at the preferences to show the status bar and to
// maximize. A failure in one step skips those after it.
void cVantorApp::InitInstance() {
    try {
        mIniFile = std::make_unique<cIniFile>();
        mPreferences = std::make_unique<cPreferences>(*GetResourceModule(), *mIniFile);
        ReadRecentFiles();
        LoadMenuTable();
        SetWaitCursor(LoadCursor(nullptr, IDC_WAIT));
        InitLengthUnits(static_cast<WORD>(mPreferences->mUnits));
        SetAppResourceModule(GetResourceModule());
        cControlBuildFlag = 1;
        for (std::size_t i = 0; i < kSharedTextIndices.size(); ++i)
            gSharedTexts[i] = std::make_unique<cString>(
                GetResourceModule()->LoadGroupString(kSharedTextGroup, kSharedTextIndices[i]));
        OpenMainWindow();
        ResetToNoDatabase(1);
    } catch (const cException& exception) {
        ReportException(exception);
        // Without its main window the program could never be ended: it
        // ends here, after the report.
        if (!GetMainWindow())
            PostQuitMessage(1);
    }
}

// The unique pointer holds the frame until everything has worked. If a step throws, the frame is
// destroyed and takes the status bar with it. Without preferences the bar is hidden and the window
// is not maximized.
cWindow* cVantorApp::CreateMainWindow() {
    try {
        auto frame = std::make_unique<cMainFrame>(*this);
        // The status bar belongs to the frame, which destroys it with itself.
        auto* bar = new cVantorStatusBar(frame.get(), 20);
        mStatusBar = bar;
        bar->SetMessage(cString(kProgramTitle));
        if (mPreferences && mPreferences->mShowStatusBar)
            bar->Show(1);
        else
            bar->Hide();
        if (mPreferences && mPreferences->mMaximizeOnStartup)
            SendMessage(frame->GetHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return frame.release();
    } catch (const cException& exception) {
        // The bar went with the frame during unwinding, so the pointer to it must not be kept.
        mStatusBar = nullptr;
        ReportException(exception);
        return nullptr;
    }
}

void cVantorApp::ResetToNoDatabase(WORD) {
    if (mStatusBar)
        mStatusBar->ClearAll();
    if (mStatusBar)
        mStatusBar->SetMessage(cString(kProgramTitle));
    if (mMenuTable) {
        // All entries are switched off first and group 0x2000 is then switched on; the other way
        // round the first call would undo the second. The handle is read after Rebuild, so that
        // the window gets the menu as it was rebuilt.
        mMenuTable->SetAllStates(0);
        mMenuTable->SetStateByGroup(0x2000, 1);
        mMenuTable->Rebuild();
        if (cWindow* main = GetMainWindow())
            main->SetMenuBar(mMenuTable->GetHandle(), 2);
    }
    mMenuOwner = nullptr;
    mActiveDocument = nullptr;
}

// Brings a running program in line with changed preferences: status bar, length unit and
// accelerator switch. Maximizing is left out because it is applied only when the main window is
// made.
void cVantorApp::ApplyPreferences() {
    if (!mPreferences)
        return;
    if (mStatusBar) {
        if (mPreferences->mShowStatusBar)
            mStatusBar->Show(1);
        else
            mStatusBar->Hide();
    }
    SetLengthUnit(static_cast<WORD>(mPreferences->mUnits));
    if (cMainFrame* frame = GetMainFrame())
        frame->ReloadAcceleratorSwitch();
}

void cVantorApp::ShowNotAvailable(const char* what) {
    cInfoMessage box(this, cString(what), cString(kProgramTitle), MB_OK);
    box.Execute();
}

// An answer of 1 means the command was dealt with. Commands not named here go to the base class
// after the try block, so an exception thrown there reaches the caller unreported.
WORD cVantorApp::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdNew:
        case kCmdOpen:
        case kCmdCopyDatabase:
        case kCmdImport:
        case kCmdExport:
        case kCmdFileUtility:
        case kCmdRecentFile1:
        case kCmdRecentFile2:
        case kCmdRecentFile3:
            ShowNotAvailable("Databases cannot be opened in this version yet.");
            return 1;
        case kCmdClose:
            return 1; // no database is ever open yet
        case kCmdPreferences:
            ShowNotAvailable("The preferences dialog is not available in this version yet.");
            return 1;
        case kCmdAbout:
            ShowNotAvailable("Zevra for Windows");
            return 1;
        default:
            break;
        }
    } catch (const cException& exception) {
        // A failed command still counts as dealt with, otherwise the base class would be offered
        // it as well.
        ReportException(exception);
        return 1;
    }
    return cApplication::DoCommand(command, a, b, c);
}

WORD cVantorApp::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Ctrl+Alt+F5 and F6 started and stopped the system profiler's sampling;
    // there is no such profiler here, so the keys only beep.
    if ((virtualKey == 0x74 || virtualKey == 0x75) && (GetModifierState() & kModAlt) &&
        (GetModifierState() & kModControl)) {
        MessageBeep(0);
        return 1;
    }
    return cApplication::DoKeyDown(event, virtualKey);
}

void cVantorApp::UpdateMenus(cMenu* menu, WORD word) {
    // The application's own entries are enabled through the menu table,
    // which arrives with the menu bar.
    cApplication::UpdateMenus(menu, word);
}

// The program's own kinds of control are tried first, and a null result passes the item on to the
// base class.
cVisual* cVantorApp::CreateControl(cDialogTemplateItem& item, WORD number) {
    if (cVisual* control = CreateProgramControl(item))
        return control;
    return cApplication::CreateControl(item, number);
}

// The preferences may be missing when the start failed early, hence the test.
WORD cVantorApp::CloseAll() {
    // No document can be open yet, so there is none to ask.
    if (mPreferences)
        mPreferences->Write();
    return 1;
}

void cVantorApp::HandleLoopException(const cException& exception) {
    try {
        ReportTopLevelException(&exception);
    } catch (const cException&) {
        // A terminating report ends the loop through the main body.
        PostQuitMessage(0);
    }
}

cDocument* cVantorApp::CreateDatabase(const cFilePath&, WORD) {
    ShowNotAvailable("Databases cannot be opened in this version yet.");
    return nullptr;
}

cDocument* cVantorApp::OpenDatabase(const cFilePath&, WORD) {
    ShowNotAvailable("Databases cannot be opened in this version yet.");
    return nullptr;
}

WORD cVantorApp::CloseDocument(cDocument*) {
    return 0;
}

cDocument* cVantorApp::OpenRecentFile(WORD) {
    ShowNotAvailable("Databases cannot be opened in this version yet.");
    return nullptr;
}

void cVantorApp::UpdateRecentFileMenu(cMenuTable*) {}

// Compares addresses without looking into the document. Null is never listed, even if the list
// should hold one.
bool cVantorApp::IsDocumentListed(const cDocument* document) const {
    for (const cDocument* listed : mDocuments)
        if (listed == document)
            return document != nullptr;
    return false;
}

// Duplicates are not checked for, but RemoveDocument takes out each occurrence.
void cVantorApp::AddDocument(cDocument* document) {
    mDocuments.push_back(document);
}

// Takes the document off the list without destroying it, and clears the active document if it is
// the same one, so that no pointer to it stays behind.
void cVantorApp::RemoveDocument(cDocument* document) {
    if (mDocuments.empty())
        return;
    mDocuments.erase(std::remove(mDocuments.begin(), mDocuments.end(), document), mDocuments.end());
    if (mActiveDocument == document)
        mActiveDocument = nullptr;
}

WORD cVantorApp::LookUpText(cString& target, DWORD id) {
    return DefaultLookUpText(target, id, this);
}

// An exception leaves MessageLoop, so after the report the loop is entered again. It ends when
// MessageLoop returns normally, or when ReportException itself throws, since that exception is not
// caught here.
void cVantorApp::RunProtectedLoop(WORD argument) {
    for (;;) {
        try {
            MessageLoop(argument);
            return;
        } catch (const cException& exception) {
            ReportException(exception);
        }
    }
}

// Turns a failure into the answer 0, so callers can ask for a text without handling exceptions.
WORD cVantorApp::LoadGroupText(cString& target, DWORD index, long group) {
    try {
        GetResourceModule()->LoadGroupString(group, static_cast<long>(index), target);
        return 1;
    } catch (...) {
        return 0;
    }
}

// Answers 1 even when there is no status bar to show the text.
WORD cVantorApp::ShowStatusText(const cString& text) {
    if (mStatusBar)
        mStatusBar->SetMessage(text);
    return 1;
}

namespace {

// Gathers the windows below the parent at every depth, each before its own children, whatever
// their state; DisableWindows does the test for enabled ones.
void CollectEnabled(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Skipping here comes before the descent, so the children of the tool director's window
        // are left out too and stay usable.
        if (GetDlgCtrlID(child) == kToolDirectorWindowId)
            continue;
        out.push_back(child);
        CollectEnabled(child, out);
    }
}

} // namespace

// Disables the windows inside the main window but not the main window itself. The handles are
// collected first, so the walk through the tree is over before a window changes.
void cVantorApp::DisableWindows() {
    cWindow* main = GetMainWindow();
    if (!main || !main->GetHandle())
        return;
    std::vector<HWND> windows;
    CollectEnabled(main->GetHandle(), windows);
    for (HWND window : windows) {
        // Only windows that were enabled are noted, so one that was disabled before stays so after
        // EnableWindows. Calls are not counted: a second one finds these windows disabled and adds
        // nothing, and a single EnableWindows brings them all back.
        if (IsWindowEnabled(window)) {
            mDisabledWindows.push_back(window);
            EnableWindow(window, FALSE);
        }
    }
}

void cVantorApp::EnableWindows(WORD redraw) {
    for (HWND window : mDisabledWindows) {
        // A window may have been destroyed since it was disabled, so its handle is tested before
        // use.
        if (!IsWindow(window))
            continue;
        EnableWindow(window, TRUE);
        if (redraw)
            InvalidateRect(window, nullptr, TRUE);
    }
    // Emptying the list makes a further call without effect.
    mDisabledWindows.clear();
}
