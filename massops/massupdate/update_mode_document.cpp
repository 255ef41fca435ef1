/*
 * Lets the user type an update spec into a form, then applies the task to the records its search
 * finds, one at a time or in one sweep. Both ways of starting go through RunChecked, which checks
 * the programs, takes the hold and builds the walker; RunWalk asks how to proceed and sets
 * mRunning, and UpdateStep moves the walker along. While mRunning is set, the form draws the
 * walker's current record instead of the typed spec, and typing and closing are refused. Commands
 * that replace the task ask about changes first and then refresh list, form and status bar
 * together.
 */
#include "massops/massupdate/update_mode_document.h"

#include "massops/massops_ids.h"
#include "massops/massupdate/mass_update_doc_mgr.h"
#include "massops/massupdate/update_dialogs.h"
#include "massops/massupdate/update_prog_helper.h"

#include "query/query_ids.h"
#include "query/retrieve_mgr.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/field_picture.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_walker.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/win/user.h"

#include <cstring>

namespace {

cString MassText(long text) {
    return AppResourceModule().LoadGroupString(kGroupMassTexts, text);
}

cString UpdateCaption() {
    return MassText(kTextUpdateCaption);
}

cVantorStatusBar* StatusBar() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetStatusBar() : nullptr;
}

cString Number(DWORD value) {
    cString text;
    text.SetUnsigned(value);
    return text;
}

} // namespace

cUpdateModeDocument::cUpdateModeDocument(cMassUpdateDocMgr* manager, cDatabaseDocBase* owner,
                                         cDbAppSession* session, cDbTaskKind11* task,
                                         cMassUpdateTaskManager* tasks)
    : cSpecDoc(owner, session, {0x2100, 0x5000, 0x5100, kMenuMassUpdate}, {0x2111}),
      mManager(manager), mTask(task), mTasks(tasks), mHold(session) {}

// The walker was built on the task, so it goes before the other members do.
cUpdateModeDocument::~cUpdateModeDocument() {
    mWalker.reset();
}

// A zero result means the hold was not had. RunChecked takes it again, with 0, before each run.
WORD cUpdateModeDocument::Setup() {
    return mHold.Take(1);
}

cDbStoredKind4* cUpdateModeDocument::GetUpdateSpec() const {
    return mTask ? &mTask->GetOptions() : nullptr;
}

// Having no walker counts as the end too, so the record-by-record box closes instead of asking
// about a record that is not there.
bool cUpdateModeDocument::AtEnd() const {
    return !mWalker || mWalker->IsDone();
}

// ---- the form --------------------------------------------------------------------------------

WORD cUpdateModeDocument::GetFieldValueText(WORD fieldId, cString& text) {
    text = "";
    try {
        // During a run the text comes from the record, not from the spec. With no current record
        // the text stays empty and 0 is returned; after an exception whatever was partly read is
        // cleared and 1 is returned.
        if (mRunning) {
            cDbHandle* record = mWalker ? mWalker->GetCurrentRecord() : nullptr;
            return record ? record->GetFieldTextInto(fieldId, text) : 0;
        }
    } catch (const cException& failure) {
        text = "";
        ReportException(failure);
        return 1;
    }
    return cSpecDoc::GetFieldValueText(fieldId, text);
}

// Only a run has pictures to show: while a spec is being typed, the result is null.
std::unique_ptr<cPicture> cUpdateModeDocument::GetFieldPicture(WORD fieldId) {
    if (!mRunning || !mWalker)
        return nullptr;
    // Drawing reports nothing: a picture that cannot be read shows none.
    try {
        return ReadRecordPicture(mWalker->GetCurrentRecord(), fieldId);
    } catch (const cException&) {
        return nullptr;
    }
}

// Nothing may be typed during a run, when the form shows records, nor into a picture field at any
// time, since an update program is text.
bool cUpdateModeDocument::AcceptsEntry(WORD fieldId) {
    if (mRunning)
        return false;
    DBFIELDFORMAT format{};
    GetContext()->GetDatabase()->GetFieldFormat(fieldId, &format);
    return format.type != DBTYPE_PICTURE;
}

// The sense is turned round here: 0 lets the edit begin, 1 refuses it.
WORD cUpdateModeDocument::BeginFieldEdit(WORD fieldId) {
    return AcceptsEntry(fieldId) ? 0 : 1;
}

// Returning 1 refuses the text. Without this test, text stored during a run would change the spec
// while the walker is working from the same task.
WORD cUpdateModeDocument::StoreFieldText(WORD fieldId, const cString& text) {
    if (mRunning || !mTask)
        return 1;
    return cSpecDoc::StoreFieldText(fieldId, text);
}

cDbTask* cUpdateModeDocument::GetStoredTask() const {
    return mTask;
}

// What the base class does with "the spec" therefore concerns the update spec. The retrieve spec
// is reached through mTask.
cDbStoredObject* cUpdateModeDocument::GetSpec() const {
    return GetUpdateSpec();
}

cString cUpdateModeDocument::BuildTitle() {
    cString text;
    GetOptionsText(text);
    return text;
}

// A task just shown counts as unchanged, so HoldsChanges() is false until the user alters
// something.
void cUpdateModeDocument::ShowTask() {
    Redraw();
    SetModified(0);
    ShowOptionsStatus();
}

// ---- the status bar ---------------------------------------------------------------------------

bool cUpdateModeDocument::GetOptionsText(cString& text) const {
    // With flags A and C set and B clear, the text is the title, then the start values part, then
    // the entry rules part. False is returned only when there is no spec, and then the text is
    // left as it was passed in, which makes ShowOptionsStatus clear its field.
    cDbStoredKind4* spec = GetUpdateSpec();
    if (!spec)
        return false;
    const cResourceModule& resources = AppResourceModule();
    text = resources.LoadGroupString(kGroupUpdateOptions, kTextOptionsTitle);
    if (spec->GetFlagA())
        text.Append(resources.LoadGroupString(kGroupUpdateOptions, kTextOptionStartValues).Str());
    if (spec->GetFlagB())
        text.Append(resources.LoadGroupString(kGroupUpdateOptions, kTextOptionFieldPrograms).Str());
    if (spec->GetFlagC())
        text.Append(resources.LoadGroupString(kGroupUpdateOptions, kTextOptionEntryRules).Str());
    return true;
}

void cUpdateModeDocument::ShowOptionsStatus() {
    cVantorStatusBar* bar = StatusBar();
    if (!bar)
        return;
    try {
        cString text;
        if (GetOptionsText(text))
            bar->SetField3(text);
        else
            bar->ClearField3();
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cUpdateModeDocument::ShowRecordPosition() {
    cVantorStatusBar* bar = StatusBar();
    if (!bar || !mWalker)
        return;
    cString text = MassText(kTextRecordPosition);
    // Placeholder 2 is the number of records and placeholder 1 the position, so the third of 40
    // records puts 3 into the first and 40 into the second.
    text.Substitute(Number(mWalker->GetRecordCount()), 2);
    text.Substitute(Number(mWalker->GetPosition()), 1);
    bar->SetField2(text);
}

void cUpdateModeDocument::ShowSummary() {
    cVantorStatusBar* bar = StatusBar();
    if (!bar)
        return;
    std::string summary;
    // Nothing is said about updates when there were none, and a single one has a text of its own.
    if (mUpdated != 0) {
        cString text = MassText(mUpdated == 1 ? kTextUpdatedOne : kTextUpdated);
        text.Substitute(Number(mUpdated), 1);
        summary = text.Str();
    }
    // The second sentence depends on a refusal, not on the count. Five updated and two skipped
    // give only the first sentence; five updated, two skipped and one refused give both, with 3 as
    // the number not updated, because skipped records are counted there as well.
    if (mRefusal != 0) {
        cString text = MassText(kTextNotUpdated);
        text.Substitute(Number(mNotUpdated), 1);
        const cEngineError reason(GetContext()->GetSessionNumber(), mRefusal);
        text.Substitute(reason.GetStatusRecord().text, 2);
        summary += (summary.empty() ? "" : " ") + text.Str();
    }
    if (summary.empty())
        return;
    bar->SetMessage(cString(summary));
}

// ---- commands -------------------------------------------------------------------------------

WORD cUpdateModeDocument::GetToolPaneId() const {
    return kUpdateToolBarLayout;
}

void cUpdateModeDocument::Activate(cToolDirector* tools) {
    cSpecDoc::Activate(tools);
    RefreshSpecList();
    ShowOptionsStatus();
}

// The order matters: the stored names come first, then the default entry, and the selection is
// matched last, when the name of the current task can be found in the list.
void cUpdateModeDocument::RefreshSpecList() {
    FillStoredSpecList();
    AddDefaultListEntry();
    SyncSpecList();
}

void cUpdateModeDocument::UpdateMenus(cMenu* menu, WORD word) {
    cSpecDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    // This loop is the one place that switches these entries on. The tests below can only switch
    // them off, so none of them can bring an entry back during a run.
    for (const WORD command :
         {kCmdClearSpec, kCmdLoadSpec, kCmdSaveSpec, kCmdSaveSpecAs, kCmdDeleteSpec,
          kCmdShowRetrieveSpec, kCmdClearRetrieve, kCmdRetrieveOptions, kCmdRunUpdate})
        menu->SetEnabled(command, mRunning ? 0 : 1);
    // A new task with nothing in it has nothing to clear; a retrieve spec
    // without criteria neither.
    try {
        const bool emptyRetrieve = !mTask || mTask->GetRetrieveSpec().IsEmpty();
        const bool emptyUpdate = !GetUpdateSpec() || GetUpdateSpec()->IsEmpty();
        // A task that came from storage can be cleared even when both specs are empty, because
        // clearing then still leaves the stored task for a new one.
        const bool fresh =
            !IsChanged() && emptyRetrieve && emptyUpdate && mTask && !mTask->HasStoredEntry();
        if (fresh)
            menu->SetEnabled(kCmdClearSpec, 0);
        if (emptyRetrieve)
            menu->SetEnabled(kCmdClearRetrieve, 0);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    // A task without a stored name of its own has nothing to delete.
    if (!mTask || !mTask->HasStoredEntry() || (mTasks && mTasks->IsReservedName(GetSpecName())))
        menu->SetEnabled(kCmdDeleteSpec, 0);
    // The programming helper works on the field being typed into.
    menu->SetEnabled(kCmdProgrammingHelper, !mRunning && GetEditField() ? 1 : 0);
}

// No cException leaves this method: it is reported here and the command counts as handled.
// cUpdateConfirmDlg relies on that when it sends Update and Skip.
WORD cUpdateModeDocument::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdRetrieveOptions: {
            if (mRunning)
                return 1;
            cUpdateOptionsDlg dialog(cVantorApp::Current(), GetUpdateSpec());
            // OK marks the task changed even if every box was left as it was.
            if (dialog.Execute() == kCommandOK) {
                SetModified(1);
                ShowOptionsStatus();
            }
            return 1;
        }
        case kCmdShowRetrieveSpec:
            if (mRunning)
                return 1;
            // Text still in the editor is stored before the search document replaces this one. If
            // it is refused, the field stays open and the document does not change.
            if (cEditAccessPanorama* panorama = GetEditPanorama()) {
                if (panorama->StoreEditorText() != 0)
                    return 1;
                panorama->CloseEditField();
            }
            KeepFormNumber(false);
            return mManager->DoRetrieveCommand(command);
        case kCmdClearRetrieve:
            if (mTask && !mRunning) {
                // Only the criteria go; the update programs and options stay.
                mTask->GetRetrieveSpec().Clear();
                SetModified(1);
            }
            return 1;
        case kCmdClearSpec:
            NewTask();
            return 1;
        case kCmdLoadSpec:
            LoadTask();
            return 1;
        case kCmdSaveSpec:
        case kCmdSaveSpecAs:
            SaveSpec(command);
            return 1;
        case kCmdDeleteSpec:
            DeleteTask();
            return 1;
        case kCmdRunUpdate:
            RunUpdate();
            return 1;
        case kCmdUpdateRecord:
        case kCmdUpdateAll:
        case kCmdSkipRecord:
            UpdateStep(command);
            return 1;
        case kCmdProgrammingHelper:
            RunProgrammingHelper();
            return 1;
        case kCmdSpecListChoice:
            ChooseFromList();
            return 1;
        default:
            return cSpecDoc::DoCommand(command, a, b, c);
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

void cUpdateModeDocument::RunProgrammingHelper() {
    cEditAccessPanorama* panorama = GetEditPanorama();
    cFieldEditControl* field = GetEditField();
    cDisplayField* shown = panorama ? panorama->GetEditedField() : nullptr;
    // The helper needs an open edit field, because it starts from that field's text and writes its
    // result back there.
    if (mRunning || !field || !shown)
        return;
    const std::unique_ptr<cOrderedCollection> fields =
        GetContext()->GetDatabase()->ListFieldLabels(kSortFieldMask);
    cUpdateProgHelper helper(cVantorApp::Current(), fields.get(), GetContext(),
                             shown->GetFieldId());
    helper.SetCaption(MassText(kTextUpdateHelperTitle), 0);
    cString text = field->GetText();
    // The helper works on a copy of the text, so leaving it by anything but OK keeps the field as
    // it was.
    if (helper.EditProgramText(text) != kCommandOK)
        return;
    // Marked changed, so that leaving the field checks and keeps it.
    field->SetText(text);
    // This has to follow SetText, as an edit control given new text drops its modify flag.
    SendMessage(field->GetHandle(), EM_SETMODIFY, 1, 0);
    field->SetFocus();
}

// ---- the stored tasks ------------------------------------------------------------------------

bool cUpdateModeDocument::HoldsChanges() const {
    // A task without a name of its own is never asked about as it closes.
    return IsChanged() && mTask && mTask->HasStoredEntry();
}

// The answer is IDYES, IDNO or IDCANCEL. The callers of QuerySave in this document give up their
// command on IDCANCEL.
int cUpdateModeDocument::AskSaveOrDiscard(WORD) {
    cQuestionMessage question(cVantorApp::Current(), MassText(kTextSaveUpdateQuestion),
                              UpdateCaption(), MB_YESNOCANCEL);
    question.GetText().Substitute(GetSpecName(), 1);
    return question.Execute();
}

// The run's boxes have message loops of their own, so a close can arrive while RunWalk is still
// under way. Returning 0 keeps the document, and the walker it owns, alive until the run is over.
WORD cUpdateModeDocument::Close(WORD a, WORD ask) {
    if (mRunning)
        return 0;
    return cSpecDoc::Close(a, ask);
}

// Leaves the form as it is, so its callers follow it with ShowTask. The confirmation and the
// stored spec names belonged to the task being replaced; if they were kept, the next run would
// skip its questions or ask about the wrong specs.
void cUpdateModeDocument::StartNewTask() {
    mConfirmed = 0;
    mTasks->ResetTask();
    SetSpecName(DefaultName());
    mManager->ForgetSpecNames();
    RefreshSpecList();
}

// Cancel at the question leaves the task, its changes and the list untouched.
void cUpdateModeDocument::NewTask() {
    if (mRunning || QuerySave() == IDCANCEL)
        return;
    StartNewTask();
    ShowTask();
}

void cUpdateModeDocument::LoadTask() {
    if (mRunning || QuerySave() == IDCANCEL)
        return;
    // When nothing was loaded, nothing is refreshed either. This differs from ChooseFromList,
    // which puts a new task in place when the load fails.
    if (mTasks->LoadTask(0))
        ReloadTask();
}

// Does for a loaded task what StartNewTask and ShowTask do for an empty one, without resetting the
// task or its name.
void cUpdateModeDocument::ReloadTask() {
    mConfirmed = 0;
    mManager->ForgetSpecNames();
    RefreshSpecList();
    ShowTask();
}

void cUpdateModeDocument::ChooseFromList() {
    cSpecListPane* list = GetSpecList();
    if (mRunning || !list)
        return;
    const int index = list->GetSelection();
    // The choice is read before a save may fill the list again.
    const cString chosen = index >= 0 ? list->GetItemText(index) : cString();
    if (chosen.IsEmpty() || SameName(chosen, DefaultName()))
        return;
    if (QuerySave() == IDCANCEL) {
        // The list already shows the new choice, so its selection is set back to the task that
        // stays.
        SyncSpecList();
        return;
    }
    if (mTasks->LoadNamed(chosen, 0)) {
        ReloadTask();
        return;
    }
    // A task that cannot be had leaves a new one in its place.
    StartNewTask();
    ShowTask();
}

// Returns 0 when nothing was saved: the editor text was refused, a program did not pass, or the
// save itself gave 0. The task then keeps its changed mark, so the user is still asked about it
// later.
WORD cUpdateModeDocument::SaveSpec(WORD command) {
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (panorama && panorama->StoreEditorText() != 0)
        return 0;
    if (const cSpecCheck check = CheckPrograms(kSpecCheckUpdate, *GetUpdateSpec()); !check.passed) {
        // Takes the user to the field whose program failed, when the check names one.
        if (check.fieldId && panorama)
            panorama->SelectFieldById(check.fieldId);
        return 0;
    }
    // Done before the save so that the stored task carries the number of the current form in both
    // specs.
    KeepFormNumber(true);
    const WORD saved = command == kCmdSaveSpec ? mTasks->Save() : mTasks->SaveTaskAs();
    if (saved) {
        SetModified(0);
        RefreshSpecList();
        ShowOptionsStatus();
    }
    return saved;
}

// Writes the current form's number into the update spec, and into the retrieve spec only when
// asked. On the way to the search document the retrieve spec's own number is left alone. Without a
// current form both keep what they had.
void cUpdateModeDocument::KeepFormNumber(bool retrieveToo) {
    cDbFormTask* form = CurrentFormTask();
    if (!form || !mTask)
        return;
    const WORD number = form->GetRecord().number;
    mTask->GetOptions().SetLinkWord(number);
    if (retrieveToo)
        mTask->GetRetrieveSpec().SetLinkWord(number);
}

void cUpdateModeDocument::DeleteTask() {
    if (mRunning || !mTask->HasStoredEntry())
        return;
    // A zero result, for whatever reason, leaves the task on the form. After a deletion a new task
    // takes its place, so the form no longer shows one that has no stored entry.
    if (!mTasks->DeleteTask())
        return;
    StartNewTask();
    ShowTask();
}

// ---- the run ----------------------------------------------------------------------------------

void cUpdateModeDocument::StartOperation() {
    RunChecked(false);
}

void cUpdateModeDocument::RunUpdate() {
    RunChecked(true);
}

// An empty name means the spec came from no stored one, so there is nothing to ask and the answer
// is yes.
bool cUpdateModeDocument::AskAboutStoredSpec(long text, const cString& name) {
    if (name.IsEmpty())
        return true;
    cQuestionMessage question(cVantorApp::Current(),
                              AppResourceModule().LoadGroupString(kGroupQueryTexts, text),
                              Caption(), MB_YESNO);
    question.GetText().Substitute(name, 1);
    return question.Execute() == IDYES;
}

// Each test that fails ends the attempt before a walker exists, so no record has been touched. The
// order runs from the user's own input to the database: editor text, retrieve programs, stored
// spec questions, update programs, then the hold.
void cUpdateModeDocument::RunChecked(bool ask) {
    if (mRunning || !mTask)
        return;
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (panorama && panorama->StoreEditorText() != 0)
        return;
    // The search and sort just confirmed in the search document are taken
    // as they are, once.
    const bool confirmed = ask && mConfirmed;
    // Cleared before any later test can stop the run, so a confirmation is good for one attempt.
    // If the update programs then fail their check, the next Run asks about the stored specs
    // again.
    mConfirmed = 0;
    if (!confirmed) {
        if (!CheckPrograms(kSpecCheckRetrieve, mTask->GetRetrieveSpec()).passed)
            return;
        if (ask && (!AskAboutStoredSpec(kTextUseStoredRetrieve, mManager->GetRetrieveName()) ||
                    !AskAboutStoredSpec(kTextUseStoredSort, mManager->GetSortName())))
            return;
    }
    if (const cSpecCheck check = CheckPrograms(kSpecCheckUpdate, *GetUpdateSpec()); !check.passed) {
        if (check.fieldId && panorama)
            panorama->SelectFieldById(check.fieldId);
        return;
    }
    if (!mHold.Take(0))
        return;
    // The form is about to show records, so no field may stay open for typing.
    if (panorama)
        panorama->CloseEditField();
    if (cVantorStatusBar* bar = StatusBar())
        bar->ClearMessage();
    try {
        mWalker = std::make_unique<cDbRecordWalker>(*mTask);
    } catch (const cEngineError& failure) {
        mWalker.reset();
        // A search the user broke off ends quietly; any other engine error is reported.
        if (failure.GetStatus() != DBERR_USERABORT)
            ReportException(failure);
        return;
    } catch (const cException& failure) {
        mWalker.reset();
        ReportException(failure);
        return;
    }
    RunWalk();
    // The walker goes before the refresh, so that the form is drawn from the spec again.
    mWalker.reset();
    Refresh();
}

// Expects a walker just built. Yes goes record by record, No updates all records in one sweep, and
// Cancel leaves before anything is counted or changed.
void cUpdateModeDocument::RunWalk() {
    if (mWalker->IsDone()) {
        cWarningMessage box(cVantorApp::Current(), MassText(kTextNoMatch), UpdateCaption(), MB_OK);
        box.Execute();
        return;
    }
    cQuestionMessage question(cVantorApp::Current(), MassText(kTextUpdateQuestion),
                              AppResourceModule().LoadString(kStringQuestionCaption),
                              MB_YESNOCANCEL);
    question.GetText().Substitute(Number(mWalker->GetRecordCount()), 1);
    const int answer = question.Execute();
    if (answer != IDYES && answer != IDNO)
        return;
    // ShowSummary reads these three, so each run starts them from zero.
    mUpdated = 0;
    mNotUpdated = 0;
    mRefusal = 0;
    if (cVantorStatusBar* bar = StatusBar()) {
        cString text = MassText(kTextUpdating);
        text.Substitute(Number(mWalker->GetRecordCount()), 1);
        bar->SetMessage(text);
    }
    // Must be set before ShowRecord: the field texts, the pictures and the record position all
    // depend on it.
    mRunning = 1;
    ShowRecord();
    if (answer == IDNO) {
        UpdateStep(kCmdUpdateAll);
    } else {
        cUpdateConfirmDlg dialog(this);
        const int result = dialog.Execute();
        // Update All picks up where the box stopped. With ten records and three of them handled,
        // the sweep begins at the fourth.
        if (result == kCmdUpdateAll)
            UpdateStep(kCmdUpdateAll);
    }
    // Cleared before the next ShowRecord, which would otherwise write the position back into the
    // field emptied below and draw a record instead of the spec.
    mRunning = 0;
    if (cVantorStatusBar* bar = StatusBar()) {
        bar->ClearField2();
        bar->ClearMessage();
    }
    ShowRecord();
    // Comes after ClearMessage, since the summary uses the same message area.
    ShowSummary();
}

void cUpdateModeDocument::ShowRecord() {
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->Invalidate();
    if (mRunning)
        ShowRecordPosition();
}

// The outcome is read from the walker's own count of records not updated. If it was 2 before the
// call and is 3 after it, the record was refused: the reason is kept for the summary and false is
// returned. If it is still 2, the record counts as updated.
bool cUpdateModeDocument::UpdateOne() {
    const DWORD before = mWalker->GetNotUpdatedCount();
    mWalker->UpdateCurrent();
    if (mWalker->GetNotUpdatedCount() == before) {
        ++mUpdated;
        return true;
    }
    ++mNotUpdated;
    mRefusal = mWalker->GetLastRefusal();
    return false;
}

// Handles one command of a run. Only the sweep goes over several records; Update and Skip deal
// with one and return to the box.
void cUpdateModeDocument::UpdateStep(WORD command) {
    if (!mWalker)
        return;
    // Tells the user instead of asking the walker for a record past the last.
    if (mWalker->IsDone()) {
        cWarningMessage box(cVantorApp::Current(), MassText(kTextNoMoreRecords), Caption(), MB_OK);
        box.Execute();
        return;
    }
    std::unique_ptr<cUpdateThermoDlg> progress;
    try {
        switch (command) {
        case kCmdUpdateRecord:
            UpdateOne();
            break;
        case kCmdUpdateAll:
            if (cVantorStatusBar* bar = StatusBar())
                bar->ClearField2();
            // The box starts from the records already done, which is one less than the position.
            // At the fourth of ten it opens at 3, and the loop then sets it to 4.
            progress = std::make_unique<cUpdateThermoDlg>(
                cVantorApp::Current(), static_cast<LONG>(mWalker->GetRecordCount()),
                static_cast<LONG>(mWalker->GetPosition() - 1));
            progress->Show();
            // A record the engine refuses stops the run there.
            while (!mWalker->IsDone()) {
                progress->SetProgress(static_cast<LONG>(mWalker->GetPosition()));
                // The cancel flag is read after the update, so the record in hand is finished
                // before the run stops. Nothing else in this loop moves the walker on; it relies
                // on UpdateCurrent for that.
                if (!UpdateOne() || progress->GetCancelFlag())
                    break;
            }
            progress.reset();
            break;
        case kCmdSkipRecord:
            // A skipped record counts as not updated but sets no refusal, so skipping alone adds
            // nothing to the summary.
            ++mNotUpdated;
            mWalker->NextRecord();
            break;
        default:
            return;
        }
    } catch (const cEngineError& failure) {
        // A step the engine refused: the record stays as it was and the
        // run stops; the reason is told unless the user stopped it.
        progress.reset();
        // Counted here because the exception left UpdateOne before its own counting. The progress
        // box is already gone, so it does not stand beside the error report.
        ++mNotUpdated;
        if (failure.GetStatus() != DBERR_USERABORT)
            ReportException(failure);
        return;
    }
    // The walker may have moved, so the form and, during a run, the position are shown anew. The
    // engine failure above returns without this.
    ShowRecord();
}
