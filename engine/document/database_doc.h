#pragma once
// cDatabaseDoc: the document that stands for one open database. The
// application makes one per database and hands it the file name; the
// document builds the engine session, opens or creates the database through
// it, turns every way an open can fail into the right message (or none),
// makes the objects that all modes share and enters add/edit mode. Close
// ends the mode, deletes the shared objects and closes the database; the
// session itself lives until the document is destroyed.
//
// Building the session and the shared objects is tried again after a
// reported failure, but only a few times: a failure that persists is
// reported each time and the open gives up, rather than asking the user
// forever.
//
// Modes: SwitchMode closes the current mode document, builds the new one
// through the manager registered for its mode (after the manager's right
// check), sets it up and enters it; its view becomes the active view, whose
// menu states are put into the application's menu table, which is rebuilt
// and installed in the main frame. A mode without a registered manager is
// refused with a message and the current mode stays. The mode commands are
// posted to the application and run from the loop.
//
// What the document needs of the program it finds through the program's
// application: the registry (mode managers, the structure editor), the
// preferences (NetworkID, Assistant) and the status bar.
//
// The database window is made, titled with the full path, once the
// database is open, and destroyed when it closes.
//
// Query-assistant answers: CarryOutAnswer does what one answer's action
// code asks. Showing records goes through add/edit mode, whichever mode is
// current (a failure leaves the mode that was current); mass update and
// mass delete check their rights first. Reports, exports, mass operations
// and nested scripts are not built yet: their answers say so in the status
// bar and are not carried out (0). The scripts-available word counts the
// database's stored scripts.
//
// Not here yet, each left to the part that builds it: the modes' own documents (each is
// the least of itself: its menus, and a view without a window), the tool
// director and its palettes, the print-report, assistant and script
// commands (each says in the status bar that it is not available yet), the
// file commands copy, export and import, the form task, form collection and
// script menus.
// The structure editor that a new database starts with is registered by its
// own part; without one a new database starts empty.

#include "engine/document/app_session.h"
#include "engine/engine_ids.h"

#include "shell/docs/database_doc_base.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <array>
#include <memory>

class cAssistantAnswer;
class cDbFormTask;
class cDbRecordSet;
class cDocRetrieveSpec;
class cDocSortSpec;
class cDatabaseDoc;
class cDatabaseWindow;
class cRecordSetText;
class cMenu;
class cModeDocument;
class cLayoutList;

class cDatabaseDoc : public cDatabaseDocBase {
public:
    // How often a failed construction is tried before the open gives up.
    static constexpr int kConstructionAttempts = 3;
    // The size of the per-user settings record.
    static constexpr std::size_t kUserSettingsSize = 46;

    // `application` is the document's owner and owns the boxes (kept, not
    // owned; may be null).
    explicit cDatabaseDoc(cEventHandler* application);
    ~cDatabaseDoc() override;
    cDatabaseDoc(const cDatabaseDoc&) = delete;
    cDatabaseDoc& operator=(const cDatabaseDoc&) = delete;

    // Opens the database `fileName` (null gives 0): session, shared
    // objects, add/edit mode. 0 when it failed; the reason was shown (or
    // needed no message) and the document holds no session.
    virtual WORD Open(const cString* fileName);
    // A new session with the database at `fullPath` open, or null after the
    // failure's message. The caller owns the session.
    std::unique_ptr<cDbAppSession> OpenSession(const cString& fullPath);
    // A new database (both files), the structure editor, add/edit mode.
    WORD CreateNew(const cString* fileName);
    // A new database with its shared objects, no mode (for an import).
    WORD CreateEmpty(const cString* fileName);
    // A new session whose database has just been created, or null after the
    // failure was reported.
    std::unique_ptr<cDbAppSession> CreateSessionAndDatabase(const cString& fullPath);
    // Closes the database: 1 when it was closed, 0 when the mode refused.
    virtual WORD Close(WORD closeKind, WORD query);
    WORD CloseCurrentMode();

    // Makes whichever shared object is still missing; false when one could
    // not be made even after its retries.
    bool CreateDocumentObjects();
    void LoadUserSettings();
    // The form the document shows first: the user's start form, else the
    // default form, else a new default form of every field, stored. A form
    // another program holds is read as last stored, without the hold; a
    // form that cannot be read, or a new one that cannot be stored, gives
    // way to a default form made for this session only (the form built
    // from the database's screens, when this open built one). The user is told
    // which, after the reason. 0 only when no form could be made at all.
    WORD LoadStartForm();
    // Makes the database window, titled `title`, in the application's main
    // frame (none without a frame: the title is kept all the same).
    void CreateWindow(const cString& title);
    // Destroys the database window, if there is one.
    void DestroyWindow();
    cDatabaseWindow* GetWindow() const { return mWindow; }
    void FitWindowToFrame() override;
    // The window is going without the document's asking (its frame went).
    void ForgetWindow(const cDatabaseWindow* window);
    void DeleteOwnedObjects();
    // Builds, sets up and enters the document of `mode` (opening and
    // creating use it for add/edit mode); nonzero on success.
    WORD EnterMode(WORD mode, WORD activate);
    // Makes `document` (owned from then on, on success) the current mode
    // document and `mode` the current mode after activating its view.
    WORD EnterMode(std::unique_ptr<cModeDocument>& document, WORD mode, WORD activate);
    void ApplyNetworkID();

    // ---- modes and views ----
    // Makes `mode` (1-6) current: 1 when it is current afterwards.
    WORD SwitchMode(WORD mode);
    // 1 when the session's right check (which shows its own message when
    // the right is missing) grants `right`.
    virtual WORD HasRight(WORD right);
    WORD ActivateView(cVantorViewDoc* view, WORD activate);
    WORD DeactivateActiveView();
    void OnViewActivated(cVantorViewDoc* view);
    void OnWindowActivated();
    WORD BeginTemporaryView(cVantorViewDoc* view);
    void EndTemporaryView();
    WORD GetAddEditViewKind() const { return mAddEditViewKind; }
    void SetAddEditViewKind(WORD kind) { mAddEditViewKind = kind == 1 ? 1 : 0; }
    cModeDocument* GetModeDocument() const { return mModeDocument.get(); }
    cVantorViewDoc* GetTemporaryView() const { return mTemporaryView; }

    // ---- query-assistant answers ----
    // Carries out `answer` by its action code: the result of the operation
    // it asks for (1 when carried out), 0 when the code asks for nothing.
    WORD CarryOutAnswer(const cAssistantAnswer& answer);
    // The answer's records in add/edit mode: in add/edit mode its document
    // takes them; in another mode that mode is closed and add/edit mode
    // entered with them. 1 when shown; 0 leaves the current mode.
    WORD ShowRecordsForAnswer(const cAssistantAnswer& answer);
    // Mass delete (mode 6, right 2) and mass update (mode 5, right 4) on
    // the answer: MassOperationForAnswer.
    WORD MassDeleteForAnswer(const cAssistantAnswer& answer);
    // Copy Database on the open database, through the service the mass
    // operations register. Answers 1.
    WORD RunCopyDatabase();
    // File > Import into the open database (`created`: made just now for
    // it), through the service the mass operations register, with add/edit
    // mode's records set aside while it runs and read anew after an import.
    // The import's result, 0 when nothing was imported.
    WORD RunImport(WORD created);
    // File > Export of the open database's records, through the service the
    // mass operations register: the export dialog, or for a non-empty
    // `name` the stored export spec of that name. 1 when a file was written.
    WORD RunExport(const cString& name);
    // Add/edit mode's records, set aside before a database-wide operation
    // (null in another mode or when none were open), and given back after
    // it (null: read anew).
    std::unique_ptr<cDbRecordSet> DetachRecords();
    void ReattachRecords(std::unique_ptr<cDbRecordSet> records);
    WORD MassUpdateForAnswer(const cAssistantAnswer& answer);
    // The mode, entered after `right` when it is not current (the right's
    // message shown and 0 answered when it is missing), takes the answer and
    // runs at once, its question first. 1 when carried out.
    WORD MassOperationForAnswer(WORD mode, WORD right, const cAssistantAnswer& answer);
    // Not built yet: the status bar says so (0).
    WORD ReportForAnswer(const cAssistantAnswer& answer);
    // The stored export spec the answer names, run (RunExport).
    WORD ExportForAnswer(const cAssistantAnswer& answer);
    // The stored scripts of the database: their number, 0 when they cannot
    // be listed.
    WORD CountStoredScripts();

    // The mode commands; the rest go to the library document.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Enables the document's commands and checks the current mode's.
    void UpdateMenus(cMenu* menu, WORD word) override;

    // ---- what the program's documents ask ----
    void ForgetActiveView(cVantorViewDoc* view) override;
    WORD ActivateCurrentMode(cVantorDoc* document) override;
    cVantorViewDoc* GetActiveView() const override { return mActiveView; }
    // The form task record entry shows: the user's start form, else the
    // database's default form; null before a database is open.
    cObject* GetCurrentForm() const override;
    cDbFormTask* GetFormTask() const { return mFormTask.get(); }
    // Makes `form` the current form; the previous one goes.
    void SetCurrentForm(std::unique_ptr<cDbFormTask> form);
    // The list of the database's stored forms (made the first time it is
    // asked for, by the layout model's maker), or null without one.
    cLayoutList* GetFormList();
    // The database's label of the field (empty without an open database)
    // and its information word (0 then).
    cString GetFieldLabel(WORD fieldId) override;
    WORD GetFieldInfo(WORD fieldId) override;
    // The session's current record set (the one opened last) as text, or
    // null when the set opened last is not this database's or has gone.
    cRecordTextSource* GetCurrentRecordSource() override;

    // ---- what the session asks ----
    // 1 in add/edit mode while a new record is entered.
    WORD IsAdding() const;
    // 1 in add/edit mode while an existing record is edited, and in mass
    // update.
    WORD IsUpdating() const;
    // The user's rights changed: a current search or sort that no longer
    // holds for the user is emptied, the current form brought in line with
    // the fields the user may see, and the current mode document told.
    void OnRightsChanged();

    cDbAppSession* GetSession() const { return mSession.get(); }
    cObject* GetApplication() const { return mApplication; }
    WORD GetCurrentMode() const { return mCurrentMode; }
    WORD GetScriptsAvailable() const { return mScriptsAvailable; }
    // The stored scripts counted again, once one was saved or deleted.
    void RecountStoredScripts() { mScriptsAvailable = CountStoredScripts(); }
    // The query assistant's last question carried out here (its script,
    // which the assistant's Repeat offers again), or null; owned.
    cObject* GetLastQuestion() const { return mLastQuestion.get(); }
    void SetLastQuestion(std::unique_ptr<cObject> script) { mLastQuestion = std::move(script); }
    cDocRetrieveSpec* GetRetrieveSpec() const { return mRetrieveSpec.get(); }
    cDocSortSpec* GetSortSpec() const { return mSortSpec.get(); }
    const cString& GetWindowTitle() const { return mWindowTitle; }
    const std::array<BYTE, kUserSettingsSize>& GetUserSettings() const { return mUserSettings; }

    // The full path of a file name: an absolute name as it is, any other
    // name under the working directory.
    static cString MakeFullPath(const cString& fileName);

protected:
    // The document of `mode`, made by the mode's registered manager after
    // its right check; null (after the message) when no manager is
    // registered or the right is missing.
    virtual std::unique_ptr<cModeDocument> MakeModeDocument(WORD mode);

private:
    // A new session for `fullPath` with the NetworkID handed to the engine
    // when `networkId` is set; null when building it failed every time.
    std::unique_ptr<cDbAppSession> BuildSession(const cString& fullPath, bool networkId);
    // What becomes of the database when a failed open or creation drops it.
    enum class Dropped { Kept, GivenUp };
    // Closes and releases everything a failed open or creation left; a
    // database this document just made is given up (both files removed) so
    // that the same name can be made again.
    void DropSession(Dropped database = Dropped::Kept);
    // Destroys the document's views and deletes it.
    void Discard(std::unique_ptr<cModeDocument>& document);
    // Closes the current mode and enters `mode`, its new document given
    // `answer` (when not null) before it is entered; any failure leaves the
    // current mode. 1 when `mode` is current afterwards.
    WORD ReplaceMode(WORD mode, const cAssistantAnswer* answer);
    // Says in the status bar that `what` is not available yet.
    static void ShowNotYet(const char* what);
    // Sets the mode palette back to the current mode's button.
    void ResetModePalette();
    // The name of the form task's item, else of the default form.
    cString CurrentFormName() const;
    // After the lookup of the start form was refused for another program's
    // hold: the form read as last stored (the user told so), else the
    // default form made for this session.
    WORD ReadHeldForm();
    // A default form of every field made for this session (not stored)
    // becomes the current form, after `why` (when not empty) and the text
    // that says so; 0 when none could be made.
    WORD ShowDefaultFormInstead(const cString& why);
    // A form made for this session takes the default form's name.
    static void NameAsDefaultForm(cDbFormTask& form);
    // A warning: `why` (when not empty), then text `shown` of group 6500.
    void TellAboutForm(const cString& why, long shown);
    // The application forgets whose menus it shows, unless they are `view`'s,
    // so that the next view activated installs its own.
    static void ForgetMenusUnlessOf(const cVantorViewDoc* view);

    cObject* mApplication;
    std::unique_ptr<cDbAppSession> mSession;
    // The text source handed out last, over the current record set.
    std::unique_ptr<cRecordSetText> mRecordText;
    WORD mCurrentMode = kModeNone;
    std::unique_ptr<cModeDocument> mModeDocument;
    cVantorViewDoc* mActiveView = nullptr;
    cVantorViewDoc* mTemporaryView = nullptr;
    cVantorViewDoc* mViewToRestore = nullptr;
    WORD mAddEditViewKind = 0;
    // The number of stored scripts, counted when the database is opened.
    WORD mScriptsAvailable = 0;
    std::unique_ptr<cObject> mLastQuestion;
    std::unique_ptr<cDbFormTask> mFormTask;
    std::unique_ptr<cLayoutList> mFormList;
    std::unique_ptr<cDocRetrieveSpec> mRetrieveSpec;
    std::unique_ptr<cDocSortSpec> mSortSpec;
    cString mWindowTitle;
    // A child of the main frame, which deletes it should it go first.
    cDatabaseWindow* mWindow = nullptr;
    std::array<BYTE, kUserSettingsSize> mUserSettings{};
};
