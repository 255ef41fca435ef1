#pragma once
// cVantorApp: the program's one application object. The class library runs
// the message loop and calls its operations; it owns the services the whole
// front end shares (the INI file, the preferences, the menu table, the list
// of recently used files, the list of open database documents) and hands
// them out through its accessors, null while a service does not exist. It
// also owns the front end's registry, where the subsystems register what the
// shell reaches only through it (front_end_registry.h).
//
// Not here yet, each left to the work that builds it: the clipboard's
// kinds of data. Copy Database, Import and Export are the mass operations',
// reached through the database services.

#include "foundation/core/error_reporter.h"
#include "shell/app/front_end_registry.h"

#include "platform/ostrel/file_path.h"
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/handler_ref.h"

#include "shell/menus/menu_table.h"
#include "shell/shell_ids.h"

#include "controls/tools/tool_director.h"

#include <memory>
#include <string>
#include <vector>

class cClipboard;
class cColorPalette;
class cFileFilter;
class cPatternPalette;
class cIniFile;
class cMainFrame;
class cMenuTable;
class cPreferences;
class cVantorStatusBar;

// The text of the status bar's message field when no other message is there.
inline constexpr const char* kProgramTitle = "Zevra for Windows";

// The four shared texts of layouts (0: the placeholder marker, 1: the date,
// 2: the time, 3: the page number), loaded when the application starts;
// null before that.
const cString* GetSharedText(WORD which);
// Loads the four texts from the module's message group 4540 (the
// application does at start-up); null forgets them.
void LoadSharedTexts(const cResourceModule* module);

class cVantorApp : public cApplication, public cAppWindows {
public:
    // `startup` is the start-up object of the main body, `resourceModule` the
    // resource library (both borrowed, living longer than the application).
    // Starts the error reporter with the resource module and this
    // application's window hook.
    cVantorApp(cObject* startup, cResourceModule* resourceModule);
    ~cVantorApp() override;

    // The application of the program, or null.
    static cVantorApp* Current();

    // The registry the subsystems register with; it lives as long as the
    // application.
    cFrontEndRegistry& GetRegistry() { return mRegistry; }
    const cFrontEndRegistry& GetRegistry() const { return mRegistry; }

    // ---- accessors (null while the service does not exist) ----
    cPreferences* GetPreferences() const { return mPreferences.get(); }
    // The default login of the preferences: the DefaultUserID and the
    // DefaultPassword (kept in the credential store); empty texts while
    // there are no preferences. The caller wipes the password once used.
    void GetDefaultLogin(cString& userId, cString& password) const;
    cIniFile* GetIniFile() const { return mIniFile.get(); }
    cMenuTable* GetMenuTable() const { return mMenuTable; }
    // Puts another table (borrowed, may be null) in place of the one the
    // application loaded.
    void SetMenuTable(cMenuTable* table) { mMenuTable = table; }
    cVantorStatusBar* GetStatusBar() const { return mStatusBar; }
    cMainFrame* GetMainFrame() const;
    // The tool director, made with the main window; null before that.
    cToolDirector* GetToolDirector() const { return mToolDirector.get(); }
    // The colour and pattern palettes the drawing attributes name their
    // colours and patterns by, made at start-up; null before that. The
    // controls ask for them as the service objects kProviderColorPalette
    // and kProviderPatternPalette.
    cColorPalette* GetColorPalette() const { return mColorPalette.get(); }
    cPatternPalette* GetPatternPalette() const { return mPatternPalette.get(); }
    cObject* GetProvider(WORD number) override;
    cDocument* GetActiveDocument() const { return mActiveDocument; }
    // The view whose menus the main window's bar shows now (set by the
    // database document that installed them), or null.
    cEventHandler* GetMenuOwner() const { return mMenuOwner.Get(); }
    void SetMenuOwner(const cEventHandler* view) { mMenuOwner = cHandlerRef(view); }
    // Makes `document` (listed with the application, or null) the active one.
    void SetActiveDocument(cDocument* document) { mActiveDocument = document; }

    // The recently used files, most recent first, at most three.
    const std::vector<std::unique_ptr<cFilePath>>& GetRecentFiles() const { return mRecentFiles; }
    // Puts `path` in front of the list (taking it out where it stood) and
    // drops the oldest beyond three; `dropped` (may be null) receives the
    // path that fell off, or an empty one. Answers the entry now first.
    cFilePath* AddRecentFile(const cFilePath& path, cFilePath* dropped);
    // Takes the entry (compared by identity) out of the list.
    void RemoveRecentFile(const cFilePath* entry);
    // Writes the list to the INI file as MRUFile1..3; a key the list does
    // not reach keeps what the file holds.
    void SaveMRUList();
    // The database filter of the file dialogs; `path` gets its pattern.
    void PrepareDatabaseFilter(cFileFilter& filter, cFilePath& path);
    // Runs the open-database dialog starting in DialogFolder: 1 when the
    // user confirmed a name (then in `path`), else 0.
    virtual WORD RunOpenDialog(cFilePath& path, const cFileFilter& filter, const cString* text,
                               WORD checkIndex);
    // The listed document that has the database `path` open, or null.
    cDocument* FindOpenDocument(const cFilePath& path) const;
    WORD CloseActiveDocument();
    // The file commands.
    void OnNew();
    void OnOpen();
    void OnClose();
    void OnRecentFile(WORD index);
    // The folder the file dialogs start in: the one a file dialog of this
    // run was last confirmed in, else the DefaultPath preference.
    cFilePath DialogFolder() const;
    // File > Exit: ends the program as closing its window does.
    void OnExit();
    // Help > About: the About box of the resource library, run modally with
    // the dialog procedure registered for it.
    void OnAbout();
    // Edit > Preferences: the preferences dialog, on the active database
    // when one is open; confirmed, the preferences are applied at once.
    void OnPreferences();
    // The file utility on a database that is not open: the open dialog, then
    // RunFileUtility on the chosen file.
    void OnFileUtility();
    // File > Copy Database on the active database (the command is offered
    // only with one open).
    void OnCopyDatabase();
    // File > Import: into the open database, or into the one the user
    // names (made empty when it is not there), which comes up with its
    // windows after an import and is put away after none.
    void OnImport();
    // File > Export of the active database's records.
    void OnExport();
    void RunFileUtility(const cFilePath& path);
    // The command line: each file name is posted as an open, the diagnostic
    // switches go to the engine.
    void SetArguments(std::vector<std::string> arguments) { mArguments = std::move(arguments); }
    void ParseCommandLine() override;
    // 1 when an open of the database `token` names was posted; else 0,
    // after a box that says why the name opens nothing.
    WORD OpenFileArgument(const cString& token);

    // ---- operations the class library calls ----
    void InitInstance() override;
    cWindow* CreateMainWindow() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Whether a file command is offered now (its item enabled; greyed, it
    // does nothing): the open database's commands while one is open, the
    // file utility while none is; every other command is.
    bool OffersFileCommand(WORD command) const;
    cVisual* CreateControl(cDialogTemplateItem& item, WORD number) override;
    WORD CloseAll() override;
    void HandleLoopException(const cException& exception) override;
    void AddDocument(cDocument* document) override;
    void RemoveDocument(cDocument* document) override;
    // Text `id`: from the message group of the active database's view
    // window when it names one that holds the text, else the library's
    // lookup.
    WORD LookUpText(cString& target, DWORD id) override;
    // Text `index` of message group `group` into `target`: 1, or 0 (the
    // failure swallowed) when it cannot be loaded.
    WORD LoadGroupText(cString& target, DWORD index, WORD group);
    // Makes the program's clipboard document with its four kinds of data
    // (text, layout objects in the private format, metafile pictures,
    // bitmaps), kept for the whole run.
    void CreateClipboard() override;
    // The clipboard document; null before CreateClipboard.
    cClipboard* GetClipboard() const { return mClipboard.get(); }
    // The private format of layout objects, 0 before CreateClipboard.
    UINT GetLayoutClipFormat() const;
    void RunProtectedLoop(WORD argument) override;
    // Shows the text in the status bar's message field (nothing without a
    // status bar); answers 1.
    WORD ShowStatusText(const cString& text) override;
    // Says that a command the user chose is not there yet: in the status
    // bar's message field while the bar is shown, else in a message box, so
    // that the choice never seems to do nothing.
    void SayNotYet(const cString& text);

    // Puts menus and tools into the state in which no database is open.
    void ResetToNoDatabase(WORD flag);
    // Applies the preferences after they changed: the status bar, the unit
    // of length, the main frame's accelerator switch, and each open
    // database's NetworkID.
    void ApplyPreferences();

    // ---- the file operations the posted commands run ----
    // Without database services in the registry (file_commands.h) creating
    // and opening say that no database can be opened yet and answer null.
    // Creates the database at `path` (mode 0: through the structure
    // editor); the new document, or null.
    virtual cDocument* CreateDatabase(const cFilePath& path, WORD mode);
    // Opens the database at `path`; the document, or null.
    virtual cDocument* OpenDatabase(const cFilePath& path, WORD keep);
    // Closes the database document: 1 when it closed, 0 when it refused.
    virtual WORD CloseDocument(cDocument* document);
    // Opens entry `index` (0 to 2) of the recently used files; the
    // document, or null.
    virtual cDocument* OpenRecentFile(WORD index);
    // Puts the recently used files into the menu table's recent-file
    // entries (shown) and hides the entries the list does not reach.
    virtual void UpdateRecentFileMenu(cMenuTable* table);

    // True while `document` is one of the application's documents, which
    // the application deletes when it closes them.
    bool IsDocumentListed(const cDocument* document) const;

    // The error reporter's window hook: the main window's child windows
    // (all but the tool director's) are disabled around an error box and
    // enabled again afterwards.
    void DisableWindows() override;
    void EnableWindows(WORD redraw) override;

private:
    void ReadRecentFiles();
    void LoadMenuTable();
    void ShowNotAvailable(const char* what);
    // Takes the folder of a name a file dialog was confirmed with.
    void RememberFolder(const cFilePath& chosen);

    // First, so that it outlives every document the application deletes.
    cFrontEndRegistry mRegistry;
    cDocument* mActiveDocument = nullptr;
    std::vector<cDocument*> mDocuments;
    cVantorStatusBar* mStatusBar = nullptr; // owned by the main window
    std::unique_ptr<cMenuTable> mOwnedMenuTable;
    cMenuTable* mMenuTable = nullptr;
    std::vector<std::unique_ptr<cFilePath>> mRecentFiles;
    cFilePath mLastFolder; // empty until a file dialog is confirmed
    std::vector<std::string> mArguments;
    std::vector<cString> mRecentFileTemplates;
    std::vector<HWND> mDisabledWindows;
    std::unique_ptr<cIniFile> mIniFile;
    std::unique_ptr<cPreferences> mPreferences;
    std::unique_ptr<cColorPalette> mColorPalette;
    std::unique_ptr<cPatternPalette> mPatternPalette;
    std::unique_ptr<cToolDirector> mToolDirector;
    std::unique_ptr<cClipboard> mClipboard;
    cHandlerRef mMenuOwner;
};
