/*
 * Runs the application object of a database program on the window platform: start-up, main window,
 * menu commands, open databases and shutdown. InitInstance builds the services in dependency
 * order, and the destructor takes them down again. Menu commands arrive in DoCommand and go to an
 * On... handler; new, open, recent and close requests are handed on as posted commands. Work on a
 * database goes through the cDatabaseServices of mRegistry, which may be absent, so callers test
 * for null. mDocuments lists the open databases, mActiveDocument points at the one in use without
 * owning it, and ResetToNoDatabase brings menu, tool bar and status bar back to the empty state.
 */
#include "shell/app/vantor_app.h"

#include "controls/clipboard/clipboard.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"
#include "foundation/core/wait_cursor.h"
#include "foundation/foundation_ids.h"
#include "foundation/units/length_units.h"
#include "shell/app/control_factory.h"
#include "shell/app/layout_list_pictures.h"
#include "shell/app/main_frame.h"
#include "shell/app/prefs_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/docs/deferred_app_command.h"
#include "shell/docs/file_commands.h"
#include "shell/docs/new_database_command.h"
#include "shell/docs/open_database_command.h"
#include "shell/docs/open_recent_command.h"
#include "shell/docs/user_form_settings.h"
#include "shell/menus/command_line.h"
#include "shell/menus/menu_table.h"

#include "controls/palettes/color_palette.h"
#include "controls/palettes/pattern_palette.h"
#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/document.h"
#include "platform/ostrel/visual/file_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The message group of the four shared texts of layouts, and their indices.
constexpr long kSharedTextGroup = 4540;
constexpr std::array<long, 4> kSharedTextIndices = {10, 20, 30, 40};
// Slot i holds the text of kSharedTextIndices[i], so slot 2 is message 30 of the group. The slots
// are null until LoadSharedTexts gets a module.
std::array<std::unique_ptr<cString>, 4> gSharedTexts;

// AddRecentFile, SaveMRUList and UpdateRecentFileMenu share this limit. Raising it also needs more
// ini keys in SaveMRUList and ReadRecentFiles, and more command ids following kCmdRecentFile1.
constexpr std::size_t kMaxRecentFiles = 3;

} // namespace

// Takes a slot from 0 to 3, not a message index; a higher slot or a text not loaded gives null.
// The string stays owned by gSharedTexts, so the pointer is good until the next LoadSharedTexts.
const cString* GetSharedText(WORD which) {
    return which < gSharedTexts.size() ? gSharedTexts[which].get() : nullptr;
}

// Loads and releases alike: with a module each slot gets a fresh string, with null each slot is
// emptied. InitInstance does the first, the destructor the second.
void LoadSharedTexts(const cResourceModule* module) {
    for (std::size_t i = 0; i < kSharedTextIndices.size(); ++i)
        gSharedTexts[i] = module ? std::make_unique<cString>(module->LoadGroupString(
                                       kSharedTextGroup, kSharedTextIndices[i]))
                                 : nullptr;
}

cVantorApp::cVantorApp(cObject* startup, cResourceModule* resourceModule)
    : cApplication(startup, resourceModule, 1000) {
    InitErrorReporter(resourceModule, this);
    SetHelpFile(cString(kHelpFile));
}

cVantorApp::~cVantorApp() {
    // A document still listed goes before the services it uses.
    while (!mDocuments.empty()) {
        // Only the address is used after the delete. If the document is still last in the list it
        // is popped here, since otherwise the loop would delete it a second time. Unlike CloseAll,
        // nothing is asked and nothing can refuse.
        cDocument* document = mDocuments.back();
        delete document;
        if (!mDocuments.empty() && mDocuments.back() == document)
            mDocuments.pop_back();
    }
    // Its window is a child of the main window: whichever goes first, the
    // other lets go of it.
    mToolDirector.reset();
    mPatternPalette.reset();
    mColorPalette.reset();
    LoadSharedTexts(nullptr);
    mRecentFiles.clear();
    mRecentFileTemplates.clear();
    // The pictures belong to a registry service that need not exist; InitInstance makes the same
    // test before it creates them.
    if (auto* pictures = mRegistry.GetService<cLayoutListPictures>())
        pictures->DeletePictures();
    SetErrorReporterWindows(nullptr);
    FreeErrorReserves();
    // The shared module pointer is cleared only when it is this application's own module, so one
    // set by somebody else stays in place.
    if (GetAppResourceModule() == GetResourceModule())
        SetAppResourceModule(nullptr);
    // The preferences were constructed on *mIniFile, so they go before it.
    mPreferences.reset();
    mIniFile.reset();
}

// Gives null when no application is running or the running one is of another class; callers have
// to test for it.
cVantorApp* cVantorApp::Current() {
    return dynamic_cast<cVantorApp*>(cApplication::Current());
}

// Both results are emptied first, so without preferences the caller gets blanks and not whatever
// the strings held before. The password is wiped, not just assigned over.
void cVantorApp::GetDefaultLogin(cString& userId, cString& password) const {
    userId = cString();
    password.Wipe();
    if (!mPreferences)
        return;
    mPreferences->GetDefaultUserID(userId);
    mPreferences->GetDefaultPassword(password);
}

cMainFrame* cVantorApp::GetMainFrame() const {
    return dynamic_cast<cMainFrame*>(GetMainWindow());
}

// Puts a path at the front of the list, without duplicates, and returns the entry, which the list
// keeps owning. With A, B, C listed, adding D gives D, A, B and sets dropped to C; adding B gives
// B, A, C and leaves dropped empty. Callers use dropped to put the lost entry back when the open
// fails.
cFilePath* cVantorApp::AddRecentFile(const cFilePath& path, cFilePath* dropped) {
    if (dropped)
        *dropped = cFilePath();
    std::unique_ptr<cFilePath> entry;
    auto same =
        std::find_if(mRecentFiles.begin(), mRecentFiles.end(),
                     [&path](const std::unique_ptr<cFilePath>& e) { return e->IsEqual(path); });
    if (same != mRecentFiles.end()) {
        // The pointer is moved out before the erase, which would otherwise destroy the entry; it
        // then goes back in at the front as the same object.
        entry = std::move(*same);
        mRecentFiles.erase(same);
    } else {
        entry = std::make_unique<cFilePath>(path);
        if (mRecentFiles.size() >= kMaxRecentFiles) {
            if (dropped)
                *dropped = *mRecentFiles.back();
            mRecentFiles.pop_back();
        }
    }
    mRecentFiles.insert(mRecentFiles.begin(), std::move(entry));
    return mRecentFiles.front().get();
}

// Matches by address, not by path, so it takes out exactly the entry AddRecentFile returned. A
// pointer that is not in the list changes nothing.
void cVantorApp::RemoveRecentFile(const cFilePath* entry) {
    mRecentFiles.erase(
        std::remove_if(mRecentFiles.begin(), mRecentFiles.end(),
                       [entry](const std::unique_ptr<cFilePath>& e) { return e.get() == entry; }),
        mRecentFiles.end());
}

void cVantorApp::SaveMRUList() {
    if (!mIniFile)
        return;
    // One key per position, newest first. Keys beyond the current length are not written: with two
    // entries MRUFile3 keeps the value it had.
    static const char* const keys[] = {"MRUFile1", "MRUFile2", "MRUFile3"};
    for (std::size_t i = 0; i < mRecentFiles.size() && i < kMaxRecentFiles; ++i)
        mIniFile->WriteString(cString(kIniSection), cString(keys[i]),
                              mRecentFiles[i]->GetFullPath());
}

// Needs mIniFile to exist already. A missing or blank key leaves no gap: with MRUFile2 blank the
// list is 1, 3. A path stored twice ends up once, at its newest place, because AddRecentFile moves
// an equal entry to the front.
void cVantorApp::ReadRecentFiles() {
    // Read oldest first: each entry goes in front, so the list ends up in
    // the order 1, 2, 3.
    for (const char* key : {"MRUFile3", "MRUFile2", "MRUFile1"}) {
        cString value;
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
        auto table = std::make_unique<cMenuTable>(this, GetResourceModule(), cString("vantor.mnu"),
                                                  cMenuTable::kDefinitionId);
        table->Load();
        // The item texts are kept as templates before any path goes into them, since
        // UpdateRecentFileMenu overwrites the text of the entry. A command the table lacks still
        // gets an empty template, so that template i stays in step with recent file i.
        for (WORD command : {kCmdRecentFile1, kCmdRecentFile2, kCmdRecentFile3}) {
            const cMenuEntry* entry = table->FindEntry(command);
            mRecentFileTemplates.push_back(entry ? table->ItemText(*entry) : cString());
        }
        // The table is published only after it loaded and its templates were read. If something
        // above throws, the unfinished table is destroyed and mMenuTable is left as it was, which
        // the users of the menu test for.
        mOwnedMenuTable = std::move(table);
        mMenuTable = mOwnedMenuTable.get();
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

// The order matters: the preferences need the ini file, the recent files are read from it, the
// length units come from the preferences, and the menu table must be there when ResetToNoDatabase
// fills the menu bar. One try block covers it all, so a failure skips every later step.
void cVantorApp::InitInstance() {
    try {
        mIniFile = std::make_unique<cIniFile>();
        mPreferences = std::make_unique<cPreferences>(*GetResourceModule(), *mIniFile);
        ReadRecentFiles();
        LoadMenuTable();
        if (auto* pictures = mRegistry.GetService<cLayoutListPictures>())
            pictures->CreatePictures(*GetResourceModule());
        SetWaitCursor(LoadCursor(nullptr, IDC_WAIT));
        InitLengthUnits(static_cast<WORD>(mPreferences->mUnits));
        SetAppResourceModule(GetResourceModule());
        cControlBuildFlag::Set(1);
        mColorPalette = std::make_unique<cColorPalette>(16);
        mPatternPalette = std::make_unique<cPatternPalette>(*GetResourceModule(), kPaletteListId);
        LoadSharedTexts(GetResourceModule());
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

// Builds the frame with its status bar and tool director and hands the frame to the caller. Until
// the release at the end the frame belongs to this method, so an exception destroys it on the way
// out.
cWindow* cVantorApp::CreateMainWindow() {
    try {
        auto frame = std::make_unique<cMainFrame>(*this);
        // The status bar belongs to the frame, which destroys it with itself.
        auto* bar = new cVantorStatusBar(frame.get(), 20);
        // Kept as a plain pointer beside the owner, for the methods that show messages. It is
        // valid as long as the frame is.
        mStatusBar = bar;
        bar->SetMessage(cString(kProgramTitle));
        if (mPreferences && mPreferences->mShowStatusBar)
            bar->Show(1);
        else
            bar->Hide();
        mToolDirector = std::make_unique<cToolDirector>(this, GetResourceModule(), kToolWindowId, 0,
                                                        frame.get());
        mToolDirector->ShowToolBar(1);
        // The lists of the tool bar start with nothing chosen.
        for (WORD pane : {kFormListPane, kReportListPane, kPreviewListPane})
            if (mToolDirector->GetControl(pane))
                mToolDirector->SetControlValue(pane, 0);
        if (mPreferences && mPreferences->mMaximizeOnStartup)
            SendMessage(frame->GetHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return frame.release();
    } catch (const cException& exception) {
        // The frame is already gone when this runs, and the status bar with it. Without clearing
        // mStatusBar the report and later messages could reach a destroyed window.
        mToolDirector.reset();
        mStatusBar = nullptr;
        ReportException(exception);
        return nullptr;
    }
}

// Puts the user interface into its state without a database. It closes and deletes no document, so
// callers deal with those first. Each part may be missing, as after a failed menu load, and is
// then skipped.
void cVantorApp::ResetToNoDatabase(WORD) {
    if (mStatusBar)
        mStatusBar->ClearAll();
    if (mStatusBar)
        mStatusBar->SetMessage(cString(kProgramTitle));
    if (mMenuTable) {
        // All entries are switched off before one group is switched on, so nothing stays enabled
        // from the previous state. The recent files follow, because they set their own text and
        // state, and Rebuild comes after them to take in all these changes.
        mMenuTable->SetAllStates(0);
        mMenuTable->SetStateByGroup(0x2000, 1);
        UpdateRecentFileMenu(mMenuTable);
        mMenuTable->Rebuild();
        if (cWindow* main = GetMainWindow())
            main->SetMenuBar(mMenuTable->GetHandle(), 2);
    }
    mMenuOwner = cHandlerRef();
    if (mToolDirector) {
        mToolDirector->SetTarget(nullptr);
        mToolDirector->BuildToolPalette(kDefaultToolBarLayout);
        // A list still shown keeps no choice of the database that went.
        for (WORD pane : {kFormListPane, kReportListPane})
            if (cVisual* list = mToolDirector->GetControl(pane); list && list->IsVisible())
                mToolDirector->SetControlValue(pane, 0);
    }
    // Just forgets the pointer. The document itself is deleted by whoever closed it.
    mActiveDocument = nullptr;
}

// Carries the stored preferences into what is already running: status bar, length unit,
// accelerator switch and the network ID of each listed database. OnPreferences calls it once the
// dialog was confirmed.
void cVantorApp::ApplyPreferences() {
    if (!mPreferences)
        return;
    if (mStatusBar) {
        if (mPreferences->mShowStatusBar)
            mStatusBar->Show(1);
        else
            mStatusBar->Hide();
        // The database window takes the room the bar gave up, or gives it
        // back to the bar.
        if (cMainFrame* frame = GetMainFrame())
            frame->AdjustFrame();
    }
    SetLengthUnit(static_cast<WORD>(mPreferences->mUnits));
    if (cMainFrame* frame = GetMainFrame())
        frame->ReloadAcceleratorSwitch();
    if (cDatabaseServices* services = mRegistry.GetDatabaseServices())
        for (cDocument* document : mDocuments)
            services->ApplyNetworkID(*document);
}

// Uses the status bar when the user can see it and falls back to a message box, so the text is not
// lost while the bar is hidden or missing.
void cVantorApp::SayNotYet(const cString& text) {
    if (mStatusBar && mStatusBar->IsVisible()) {
        mStatusBar->SetMessage(text);
        return;
    }
    cInfoMessage box(this, text, cString(kProgramTitle), MB_OK);
    box.Execute();
}

void cVantorApp::ShowNotAvailable(const char* what) {
    cInfoMessage box(this, cString(what), cString(kProgramTitle), MB_OK);
    box.Execute();
}

// The one rule for which file commands depend on an open database. UpdateMenus greys by it and
// DoCommand refuses by it, so a command that arrives by another way than the menu meets the same
// condition. Commands not named here are offered.
bool cVantorApp::OffersFileCommand(WORD command) const {
    switch (command) {
    case kCmdCopyDatabase:
    case kCmdExport:
    case kCmdCloseDatabase:
    case kCmdClose:
        return !mDocuments.empty();
    case kCmdFileUtility:
        // The file utility works on a database that is not open.
        return mDocuments.empty();
    default:
        return true;
    }
}

// Returns 1 for a command dealt with, which includes one refused as greyed and one whose handler
// threw and was reported. Commands without a case go to the base class, outside the try block.
WORD cVantorApp::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // A file command greyed now does nothing.
    if (!OffersFileCommand(command))
        return 1;
    try {
        switch (command) {
        case kCmdNew:
            OnNew();
            return 1;
        case kCmdOpen:
            OnOpen();
            return 1;
        case kCmdClose:
            OnClose();
            return 1;
        case kCmdRecentFile1:
        case kCmdRecentFile2:
        case kCmdRecentFile3:
            // Turns the command into a list position: kCmdRecentFile1 gives 0 and kCmdRecentFile3
            // gives 2. This relies on the three ids being consecutive, as UpdateRecentFileMenu
            // does.
            OnRecentFile(static_cast<WORD>(command - kCmdRecentFile1));
            return 1;
        case kCmdCopyDatabase:
            OnCopyDatabase();
            return 1;
        case kCmdImport:
            OnImport();
            return 1;
        case kCmdExport:
            OnExport();
            return 1;
        case kCmdFileUtility:
            OnFileUtility();
            return 1;
        case kCmdPreferences:
            OnPreferences();
            return 1;
        case kCmdAbout:
            OnAbout();
            return 1;
        case kCmdExitProgram:
            OnExit();
            return 1;
        default:
            break;
        }
    } catch (const cException& exception) {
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
    // The base class goes first, so that the settings made below have the last word.
    cApplication::UpdateMenus(menu, word);
    if (!menu)
        return;
    // The About box is the application's command as Exit is, in every state.
    for (WORD command : {kCmdExitProgram, kCmdPreferences, kCmdRecentFile1, kCmdRecentFile2,
                         kCmdRecentFile3, kCmdNew, kCmdOpen, kCmdImport, kCmdAbout})
        menu->SetEnabled(command, 1);
    for (WORD command :
         {kCmdCopyDatabase, kCmdExport, kCmdCloseDatabase, kCmdClose, kCmdFileUtility})
        menu->SetEnabled(command, OffersFileCommand(command) ? 1 : 0);
}

// Hands out the palettes without giving up ownership. Either may be null before InitInstance has
// created it.
cObject* cVantorApp::GetProvider(WORD number) {
    switch (number) {
    case kProviderColorPalette:
        return mColorPalette.get();
    case kProviderPatternPalette:
        return mPatternPalette.get();
    default:
        return cApplication::GetProvider(number);
    }
}

// The program's own controls get the first try; a null from CreateProgramControl means the item is
// none of them and goes to the base class.
cVisual* cVantorApp::CreateControl(cDialogTemplateItem& item, WORD number) {
    if (cVisual* control = CreateProgramControl(item))
        return control;
    return cApplication::CreateControl(item, number);
}

WORD cVantorApp::CloseAll() {
    // Each open database is asked to close as the program ends (close kind
    // 1); one that refuses keeps the program running, with the ones closed
    // before it closed.
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    // The count is fixed at the start, which bounds the loop even if the list changes while
    // documents close. With three open and the second refusing, the first is gone, the other two
    // stay listed, and 0 is returned before the preferences are written. Without the database
    // services an open document counts as a refusal.
    for (std::size_t count = mDocuments.size(); count > 0 && !mDocuments.empty(); --count) {
        cDocument* document = mDocuments.front();
        if (!services || !services->CloseDocument(*document, 1, 1))
            return 0;
        delete document;
        // A document that did not leave the list on its own is taken out.
        RemoveDocument(document);
    }
    if (mDocuments.empty())
        ResetToNoDatabase(0);
    if (mPreferences)
        mPreferences->Write();
    return 1;
}

void cVantorApp::OnExit() {
    // As closing the main window: every document is asked to close
    // (CloseAll) and the loop ends; a refusal keeps the program running.
    if (cWindow* main = GetMainWindow()) {
        main->Close();
        return;
    }
    // Reached only when there is no main window to close; then nothing else would end the loop, so
    // it is done here, provided no document refuses.
    if (CloseAll())
        PostQuitMessage(0);
}

void cVantorApp::OnPreferences() {
    if (!mPreferences)
        return;
    // With a database open the dialog is the active database's (the only
    // one the application keeps), and its page for the database works on
    // that database's forms and settings.
    cDocument* database = mActiveDocument;
    if (!database && !mDocuments.empty())
        database = mDocuments.front();
    // Declared before the dialog, which uses it through a plain pointer, so it outlives the
    // dialog. It stays null without a database or without the services.
    std::unique_ptr<cUserFormSettings> settings;
    if (database)
        if (cDatabaseServices* services = mRegistry.GetDatabaseServices())
            settings = services->OpenUserFormSettings(*database);
    // Stands in as the dialog's owner when no database is open. It is a local object, which
    // suffices because the dialog has finished by the end of this method.
    cDirector requester(this);
    cObject* owner = database ? static_cast<cObject*>(database) : &requester;
    cPrefsDlg dialog(owner, mPreferences.get(), settings.get());
    if (dialog.Run() == kCommandOK)
        ApplyPreferences();
}

void cVantorApp::OnAbout() {
    DLGPROC about = mRegistry.GetAboutBox();
    cResourceModule* resources = GetResourceModule();
    if (!about || !resources) {
        ShowNotAvailable(kProgramTitle);
        return;
    }
    // The box loads its texts from the resource library, whose instance is
    // its parameter. It belongs to the main window, over which it stands.
    const HINSTANCE instance = resources->GetInstance();
    // The instance is needed until DialogBoxParam returns, which is when the modal box has closed;
    // it is freed after that.
    FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(about), GetInstance());
    DialogBoxParam(instance, "ABOUTBOX", GetOwnerWindowHandle(),
                   reinterpret_cast<DLGPROC>(procedure),
                   static_cast<LPARAM>(reinterpret_cast<std::intptr_t>(instance)));
    FreeProcInstance(procedure);
}

void cVantorApp::OnFileUtility() {
    try {
        cFileFilter filter;
        cFilePath path;
        PrepareDatabaseFilter(filter, path);
        const cString text =
            GetResourceModule()->LoadGroupString(kGroupFileDialogTexts, kTextFileUtilityTitle);
        // The last argument is 0 here where OnOpen passes 1, so the dialog is run without the
        // index check. The utility then runs at once, not through a posted command.
        if (RunOpenDialog(path, filter, &text, 0))
            RunFileUtility(path);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

void cVantorApp::RunFileUtility(const cFilePath& path) {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services) {
        ShowNotAvailable("Databases cannot be opened in this version yet.");
        return;
    }
    services->RunFileUtility(*this, path);
}

// Reports an exception that came up in the message loop. The report may itself throw, and that is
// taken as the sign to quit.
void cVantorApp::HandleLoopException(const cException& exception) {
    try {
        ReportTopLevelException(&exception);
    } catch (const cException&) {
        // A terminating report ends the loop through the main body.
        PostQuitMessage(0);
    }
}

// Makes a new database the active one, or returns null with the list of recent files put back and
// the interface reset. The old database is closed before that list is touched, so a refusal to
// close leaves it as it was.
cDocument* cVantorApp::CreateDatabase(const cFilePath& path, WORD mode) {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services) {
        ShowNotAvailable("Databases cannot be opened in this version yet.");
        return nullptr;
    }
    if (mDocuments.size() == 1 && !CloseActiveDocument())
        return nullptr;
    cFilePath dropped;
    cFilePath* entry = AddRecentFile(path, &dropped);
    std::unique_ptr<cDocument> document(services->MakeDocument(*this));
    if (document && services->CreateDocument(*document, path, mode)) {
        // From here no smart pointer owns the document: CloseDocument, CloseAll, OnImport or the
        // destructor deletes it.
        mActiveDocument = document.release();
        SaveMRUList();
        UpdateRecentFileMenu(mMenuTable);
        return mActiveDocument;
    }
    document.reset();
    // Undoes AddRecentFile. With A, B, C before and D new, the list was D, A, B; taking out D and
    // appending the dropped C gives A, B, C again.
    RemoveRecentFile(entry);
    if (!dropped.IsEmpty())
        mRecentFiles.push_back(std::make_unique<cFilePath>(dropped));
    ResetToNoDatabase(0);
    return nullptr;
}

// Opens an existing database in place of the current one. A nonzero keep asks that a failure
// leaves the recent list as it was; OpenRecentFile uses it so that its entry is not lost. With
// keep at 0 the path that failed is taken off the list.
cDocument* cVantorApp::OpenDatabase(const cFilePath& path, WORD keep) {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services) {
        ShowNotAvailable("Databases cannot be opened in this version yet.");
        return nullptr;
    }
    // A database already open under this path is closed first and then opened anew. If it refuses
    // to close, the call ends before anything has changed.
    if (cDocument* open = FindOpenDocument(path))
        if (!CloseDocument(open))
            return nullptr;
    if (mDocuments.size() == 1 && !CloseActiveDocument())
        return nullptr;
    std::unique_ptr<cDocument> document(services->MakeDocument(*this));
    // Copies of the paths, not pointers: AddRecentFile reorders the list and may destroy its last
    // entry, so the old order could not be rebuilt from the list itself.
    std::vector<cFilePath> before;
    for (const auto& recent : mRecentFiles)
        before.push_back(*recent);
    cFilePath dropped;
    cFilePath* entry = AddRecentFile(path, &dropped);
    if (document && services->OpenDocument(*document, path)) {
        mActiveDocument = document.release();
        SaveMRUList();
        UpdateRecentFileMenu(mMenuTable);
        return mActiveDocument;
    }
    if (keep) {
        // A recent file that failed keeps its entry where it stood: the list
        // is as it was before.
        mRecentFiles.clear();
        for (const cFilePath& recent : before)
            mRecentFiles.push_back(std::make_unique<cFilePath>(recent));
    } else {
        RemoveRecentFile(entry);
        if (!dropped.IsEmpty())
            mRecentFiles.push_back(std::make_unique<cFilePath>(dropped));
    }
    document.reset();
    // Comes after the recent list has been restored, since it also refreshes the menu entries from
    // that list.
    ResetToNoDatabase(0);
    return nullptr;
}

// Asks the services for each document's file name and compares it as a path. A document without a
// name cannot match and is passed over.
cDocument* cVantorApp::FindOpenDocument(const cFilePath& path) const {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services)
        return nullptr;
    for (cDocument* document : mDocuments) {
        const cString name = services->GetDatabaseFileName(*document);
        if (!name.IsEmpty() && cFilePath(name).IsEqual(path))
            return document;
    }
    return nullptr;
}

// Returns 1 only when the document was closed and deleted; after that the caller's pointer must
// not be used. Null, a document not in the list, missing services and a refusal to close all give
// 0.
WORD cVantorApp::CloseDocument(cDocument* document) {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!document || !services || !IsDocumentListed(document))
        return 0;
    if (!services->CloseDocument(*document, 0, 1))
        return 0;
    delete document;
    // Tested after the delete, because a document may leave the list while it is being destroyed.
    // The reset is for the last one; while others remain open the menus stay as they are.
    if (mDocuments.empty()) {
        ResetToNoDatabase(0);
        mActiveDocument = nullptr;
    }
    return 1;
}

// Falls back to the first listed document when none is marked active, as the copy, export, import
// and close handlers do. With nothing open it returns 0.
WORD cVantorApp::CloseActiveDocument() {
    cDocument* document =
        mActiveDocument ? mActiveDocument : (mDocuments.empty() ? nullptr : mDocuments.front());
    return CloseDocument(document);
}

cDocument* cVantorApp::OpenRecentFile(WORD index) {
    if (index >= mRecentFiles.size())
        return nullptr;
    // A copy, because OpenDatabase rearranges the list and may clear it; a reference into the list
    // could be left pointing at a destroyed entry.
    const cFilePath entry = *mRecentFiles[index];
    if (entry.Exists())
        return OpenDatabase(entry, 1);
    cStopMessage box(this, cString("Can't find %%1."), cString(kProgramTitle), 0);
    box.GetText().Substitute(entry.GetFullPath(), 1);
    box.Execute();
    return nullptr;
}

// Writes the recent paths into the menu table's entries. It changes the table alone;
// ResetToNoDatabase calls Rebuild afterwards. With two files listed, entries 1 and 2 get their
// paths and state 1, and entry 3 gets state 0 with its text left alone.
void cVantorApp::UpdateRecentFileMenu(cMenuTable* table) {
    if (!table)
        return;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        cMenuEntry* entry = table->FindEntry(static_cast<WORD>(kCmdRecentFile1 + i));
        if (!entry)
            continue;
        if (i < mRecentFiles.size()) {
            // Starts from the stored template every time, because the entry's own text has lost
            // its placeholder once a path was put in. Without a template the entry shows just the
            // path.
            cString text =
                i < mRecentFileTemplates.size() ? mRecentFileTemplates[i] : cString("%%1");
            cString shortened;
            ShortenPathForMenu(30, shortened, *mRecentFiles[i]);
            text.Substitute(shortened, 1);
            entry->text = text;
            entry->state = 1;
        } else {
            entry->state = 0;
        }
    }
}

// Builds the filter and the starting path from the extension in the resources: an extension abc
// would give the pattern *.abc, which path also takes until the user chooses a file.
void cVantorApp::PrepareDatabaseFilter(cFileFilter& filter, cFilePath& path) {
    cString pattern("*.");
    pattern.Append(GetResourceModule()->LoadString(kStrDatabaseExtension).View());
    filter.Append(cFileType(
        GetResourceModule()->LoadGroupString(kGroupFileDialogTexts, kTextDatabaseFileType),
        pattern));
    path.Set(pattern);
}

// The folder used last wins while it still exists; after that comes the default path of the
// preferences. Without either the result is an empty path.
cFilePath cVantorApp::DialogFolder() const {
    if (!mLastFolder.IsEmpty() && mLastFolder.Exists())
        return mLastFolder;
    cFilePath directory;
    if (mPreferences)
        mPreferences->GetDefaultPath(directory);
    return directory;
}

void cVantorApp::RememberFolder(const cFilePath& chosen) {
    cString folder = chosen.GetDrive();
    folder.Append(chosen.GetDirectory().View());
    // Takes off one closing slash, so /data/ becomes /data. The length test spares a lone slash,
    // which would otherwise become empty and not be remembered.
    if (folder.Length() > 1 && folder.View().back() == '/')
        folder.SetLength(folder.Length() - 1);
    if (!folder.IsEmpty())
        mLastFolder = cFilePath(folder);
}

// Returns 1 with path set once the dialog ends with 2, the result taken as a confirmed choice here
// and in OnNew. Any other result gives 0 and leaves the remembered folder alone.
WORD cVantorApp::RunOpenDialog(cFilePath& path, const cFileFilter& filter, const cString* text,
                               WORD checkIndex) {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services) {
        ShowNotAvailable("Databases cannot be opened in this version yet.");
        return 0;
    }
    if (services->RunOpenDialog(*this, path, filter, 1, checkIndex, text, DialogFolder(),
                                nullptr) != 2)
        return 0;
    RememberFolder(path);
    return 1;
}

void cVantorApp::OnNew() {
    try {
        cDatabaseServices* services = mRegistry.GetDatabaseServices();
        if (!services) {
            ShowNotAvailable("Databases cannot be opened in this version yet.");
            return;
        }
        cFileFilter filter;
        cFilePath path;
        PrepareDatabaseFilter(filter, path);
        if (services->RunNewDialog(*this, path, filter, DialogFolder()) == 2) {
            RememberFolder(path);
            // The database is not created here: the path travels in a command that is posted, and
            // its ownership passes to PostCommand. OnOpen and OnRecentFile work the same way.
            PostCommand(std::make_unique<cNewDatabaseCommand>(this, path), this);
        }
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

void cVantorApp::OnOpen() {
    try {
        cFileFilter filter;
        cFilePath path;
        PrepareDatabaseFilter(filter, path);
        if (RunOpenDialog(path, filter, nullptr, 1))
            PostCommand(std::make_unique<cOpenDatabaseCommand>(this, path), this);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

void cVantorApp::OnCopyDatabase() {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    cDocument* document =
        mActiveDocument ? mActiveDocument : (mDocuments.empty() ? nullptr : mDocuments.front());
    if (services && document)
        services->RunCopyDatabase(*document);
}

void cVantorApp::OnExport() {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    cDocument* document =
        mActiveDocument ? mActiveDocument : (mDocuments.empty() ? nullptr : mDocuments.front());
    if (services && document)
        services->RunExport(*document);
}

// Imports into the open database, or first opens or creates one the user names. The created flag
// decides the ending: a database that was there before stays open whatever RunImport returns,
// while a new one is reopened after success and put away otherwise.
void cVantorApp::OnImport() {
    cDatabaseServices* services = mRegistry.GetDatabaseServices();
    if (!services) {
        ShowNotAvailable("Databases cannot be opened in this version yet.");
        return;
    }
    WORD created = 0;
    cFilePath path;
    if (mDocuments.empty()) {
        // No database open: the import goes into the one the user names, made
        // empty for it when it is not there.
        cFileFilter filter;
        PrepareDatabaseFilter(filter, path);
        const cString text =
            GetResourceModule()->LoadGroupString(kGroupImportTexts, kTextNewImportDatabase);
        // Filled in by the dialog. Nonzero leads to opening the named database; 0 leads to
        // creating it, and then created is set for the steps below.
        WORD found = 0;
        if (services->RunOpenDialog(*this, path, filter, 0, 1, &text, DialogFolder(), &found) != 2)
            return;
        RememberFolder(path);
        if (found) {
            OpenDatabase(path, 0);
        } else {
            if (!CreateDatabase(path, 1))
                return;
            created = 1;
        }
    }
    cDocument* document =
        mActiveDocument ? mActiveDocument : (mDocuments.empty() ? nullptr : mDocuments.front());
    // Also catches an OpenDatabase above that failed: the list was empty then, so there is nothing
    // to import into.
    if (!document)
        return;
    const WORD imported = services->RunImport(*document, created);
    if (!created)
        return;
    if (imported) {
        // The new database comes up with its windows, as any database opened.
        if (CloseDocument(document))
            OpenDatabase(path, 0);
        return;
    }
    // Nothing was imported into the new database: it is put away unasked;
    // its file stays.
    services->CloseDocument(*document, 0, 0);
    delete document;
    ResetToNoDatabase(0);
    mActiveDocument = nullptr;
}

void cVantorApp::OnClose() {
    cDocument* document =
        mActiveDocument ? mActiveDocument : (mDocuments.empty() ? nullptr : mDocuments.front());
    // The document is chosen now but closed later, by the command. It may be null when nothing is
    // open.
    PostCommand(std::make_unique<cDeferredAppCommand>(this, document), this);
}

void cVantorApp::OnRecentFile(WORD index) {
    PostCommand(std::make_unique<cOpenRecentCommand>(this, index), this);
}

// Gives the parser two callbacks: one opens a file argument and passes back whether that worked,
// the other hands diagnostic settings to the database services if they exist.
void cVantorApp::ParseCommandLine() {
    cCommandLine(mArguments)
        .Parse([this](const cString& token) { return OpenFileArgument(token); },
               [this](const cDiagnosticsBlock& block) {
                   if (cDatabaseServices* services = mRegistry.GetDatabaseServices())
                       services->SetDiagnostics(block);
               });
}

// Returns 1 when a database file was found and its opening posted, which does not yet mean that it
// opened. Otherwise a message names the path in missing, and the result is 0.
WORD cVantorApp::OpenFileArgument(const cString& token) {
    cFilePath database;
    cCommandLine::Refusal why = cCommandLine::Refusal::None;
    cFilePath missing;
    if (cCommandLine::FindDatabaseFile(
            token, GetResourceModule()->LoadString(kStrDatabaseExtension),
            GetResourceModule()->LoadString(kStrIndexExtension), database, &why, &missing)) {
        PostCommand(std::make_unique<cOpenDatabaseCommand>(this, database), this);
        return 1;
    }
    // A name that opens nothing says why, with the open dialog's words.
    long text = kTextNoDatabaseFile;
    if (why == cCommandLine::Refusal::OtherExtension)
        text = kTextNotADatabaseName;
    else if (why == cCommandLine::Refusal::NoIndexFile)
        text = kTextNoIndexFile;
    cStopMessage box(this, text, kGroupFileDialogTexts, kStrProgramCaption, -1, MB_OK);
    box.GetText().Substitute(missing.GetFullPath(), 1);
    box.Execute();
    return 0;
}

// Compares addresses without touching the document, so it can be asked about one that may already
// be deleted. Null is never counted as listed.
bool cVantorApp::IsDocumentListed(const cDocument* document) const {
    for (const cDocument* listed : mDocuments)
        if (listed == document)
            return document != nullptr;
    return false;
}

void cVantorApp::AddDocument(cDocument* document) {
    mDocuments.push_back(document);
}

// Takes the document out of the list without deleting it, and clears mActiveDocument if it was the
// active one. Just the address is compared, which lets CloseAll call it after the delete.
void cVantorApp::RemoveDocument(cDocument* document) {
    if (mDocuments.empty())
        return;
    mDocuments.erase(std::remove(mDocuments.begin(), mDocuments.end(), document), mDocuments.end());
    if (mActiveDocument == document)
        mActiveDocument = nullptr;
}

WORD cVantorApp::LookUpText(cString& target, DWORD id) {
    // The view window of the active database may name a message group of
    // its own, whose text of that number wins.
    if (mActiveDocument)
        if (cVisual* view = mActiveDocument->GetAttachedPane())
            if (const WORD group = view->GetMessageGroup())
                if (LoadGroupText(target, id, group))
                    return 1;
    return DefaultLookUpText(target, id, this);
}

// Turns any failure into 0, so that LookUpText can go on to the default text when the view's group
// has none of that number.
WORD cVantorApp::LoadGroupText(cString& target, DWORD index, WORD group) {
    try {
        if (!GetResourceModule())
            return 0;
        GetResourceModule()->LoadGroupString(group, static_cast<long>(index), target);
        return 1;
    } catch (...) {
        return 0;
    }
}

void cVantorApp::CreateClipboard() {
    // Not one of the application's documents (those are the open
    // databases): it hands objects to and from the clipboard and takes no
    // commands.
    if (!mClipboard)
        mClipboard = std::make_unique<cClipboard>(nullptr, GetMainWindow());
}

UINT cVantorApp::GetLayoutClipFormat() const {
    return mClipboard ? mClipboard->GetLayoutFormat() : 0;
}

// An exception ends MessageLoop, so it is reported and the loop entered again; the program
// survives a failed command. A normal return of MessageLoop ends it. Exceptions of other types,
// and one thrown by the report, pass through.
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

WORD cVantorApp::ShowStatusText(const cString& text) {
    if (mStatusBar)
        mStatusBar->SetMessage(text);
    return 1;
}

namespace {

// Gathers all windows below parent, each before its own children, whether enabled or not;
// DisableWindows does that test. The tool window is skipped together with everything inside it, so
// it stays usable.
void CollectEnabled(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == kToolWindowId)
            continue;
        out.push_back(child);
        CollectEnabled(child, out);
    }
}

} // namespace

// Disables the windows inside the main window and notes which ones it changed. A window already
// disabled is not noted, so EnableWindows will not enable it by mistake. A second call in a row
// finds nothing enabled among the same windows and adds nothing, so the calls are not counted: one
// EnableWindows undoes them all.
void cVantorApp::DisableWindows() {
    cWindow* main = GetMainWindow();
    if (!main || !main->GetHandle())
        return;
    std::vector<HWND> windows;
    // The whole list is gathered before the first window is disabled, because EnableWindow sends
    // messages whose handlers could change the window tree during the walk.
    CollectEnabled(main->GetHandle(), windows);
    for (HWND window : windows) {
        if (IsWindowEnabled(window)) {
            mDisabledWindows.push_back(window);
            EnableWindow(window, FALSE);
        }
    }
}

void cVantorApp::EnableWindows(WORD redraw) {
    for (HWND window : mDisabledWindows) {
        // A window may have been destroyed since it was disabled, so its handle is checked before
        // use.
        if (!IsWindow(window))
            continue;
        EnableWindow(window, TRUE);
        if (redraw)
            InvalidateRect(window, nullptr, TRUE);
    }
    // Emptied so that a further call does nothing and the next DisableWindows starts afresh.
    mDisabledWindows.clear();
}
