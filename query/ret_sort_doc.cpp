/*
 * Holds the search being typed into a form and carries out the commands that change, store or run
 * it. The criteria live in the retrieve task. The task manager loads, saves, resets and deletes
 * stored searches through that task, and the retrieve manager, which may be absent, is handed Run,
 * Cancel and the sort dialog. DoCommand and UpdateMenus both ask Refuses, so what is greyed also
 * does nothing. Saving and running first store the text of the open field, then have the whole
 * search checked. A path that replaces the search must also bring the changed flag, name, list and
 * title into line.
 */
#include "query/ret_sort_doc.h"

#include "query/prog_helper_dialog.h"
#include "query/query_ids.h"
#include "query/ret_sort_panorama.h"
#include "query/retrieve_mgr.h"
#include "query/retrieve_options_dialog.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_task.h"

#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/menu.h"

#include <algorithm>
#include <vector>

cRetSortDoc::cRetSortDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session,
                         WORD menuGroup)
    : cSpecDoc(owner, session, {0x2100, 0x5000, 0x5100, menuGroup}, {0x2111}),
      mManager(manager), mTask(std::make_unique<cDbRetrieveTask>(session)) {
    SetSpecName(DefaultName());
    // The task manager is given the raw pointer of mTask, so the task is made earlier, in the
    // initializer list.
    mTaskManager = std::make_unique<cRetrieveTaskMgr>(this, session, mTask.get());
}

cRetSortDoc::~cRetSortDoc() = default;

// The spec is part of mTask: the pointer is never null, and the caller must not delete it.
cDbRetrieveSpec* cRetSortDoc::GetSpec() const {
    return &mTask->GetRetrieveSpec();
}

cDbTask* cRetSortDoc::GetStoredTask() const {
    return mTask.get();
}

// The title is derived from the spec itself, so code that changes the criteria or the options
// calls UpdateTitle afterwards.
cString cRetSortDoc::BuildTitle() {
    return BuildRetrieveTitle(*GetSpec());
}

cDbRetrieveSpec* cRetSortDoc::GetOwnerRetrieveSpec() {
    return mManager ? mManager->GetRetrieveSpec() : nullptr;
}

// Null when the owner is no cDatabaseDoc, so callers must test the answer.
cDbRetrieveSpec* cRetSortDoc::GetDatabaseRetrieveSpec() {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetRetrieveSpec() : nullptr;
}

// 0 means the text was stored; on any other answer mSpecAccepted keeps its value and the code goes
// back to the caller.
WORD cRetSortDoc::StoreFieldText(WORD fieldId, const cString& text) {
    const WORD stored = cSpecDoc::StoreFieldText(fieldId, text);
    if (stored == 0)
        mSpecAccepted = 1;
    return stored;
}

// Stores the text still in the open field before giving out the spec, which would otherwise lack
// what was typed last. Null means that text was refused and the caller must stop. Without a
// panorama there is nothing to store and the spec is given as it stands.
cDbRetrieveSpec* cRetSortDoc::GetCommittedSpec() {
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (panorama->StoreEditorText() != 0)
            return nullptr;
    return GetSpec();
}

// Replaces the criteria only: unlike ShowNewSpec, it leaves the task, the search's name and the
// changed flag alone.
void cRetSortDoc::LoadSpec(cDbRetrieveSpec& spec) {
    try {
        GetSpec()->CopySpecFrom(spec);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    mSpecAccepted = 1;
    Redraw();
}

void cRetSortDoc::OpenFirstField() {
    if (auto* panorama = dynamic_cast<cRetSortPanorama*>(GetEditPanorama()))
        panorama->OpenFirstField();
}

cModePanorama* cRetSortDoc::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cRetSortPanorama(parent, frame, this);
}

// ---- saving ------------------------------------------------------------------------------------

WORD cRetSortDoc::SaveSpec(WORD command) {
    // The open field is stored first so that the check and the save both see its text. An answer
    // of 0 means nothing was saved, and DoCommand then keeps the changed flag.
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (panorama && panorama->StoreEditorText() != 0)
        return 0;
    cDbRetrieveSpec* spec = GetSpec();
    const cSpecCheck check = CheckPrograms(kSpecCheckRetrieve, *spec);
    if (!check.passed) {
        // A failed check need not name a field; with fieldId 0 no field is selected.
        if (check.fieldId && panorama)
            panorama->SelectFieldById(check.fieldId);
        return 0;
    }
    // The search remembers the form it was saved on.
    if (cDbFormTask* form = CurrentFormTask())
        spec->SetLinkWord(form->GetRecord().number);
    return command == kCmdSaveSpec ? mTaskManager->Save() : mTaskManager->SaveTaskAs();
}

bool cRetSortDoc::HoldsChanges() const {
    // A search without a name of its own is never asked about as it closes.
    return IsChanged() && !mTaskManager->IsReservedName(GetSpecName());
}

int cRetSortDoc::AskSaveOrDiscard(WORD) {
    cQuestionMessage question(
        cVantorApp::Current(),
        AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextSaveSpecQuestion), Caption(),
        MB_YESNOCANCEL);
    // Puts the search's name in place of %%1; this has to precede Execute, which shows the text.
    question.GetText().Substitute(GetSpecName(), 1);
    return question.Execute();
}

// ---- the tool bar's list of stored searches --------------------------------------------

void cRetSortDoc::FillStoredSpecList() {
    cSpecDoc::FillStoredSpecList();
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    try {
        const cString current = TaskText(kTextNameCurrent);
        // The list may be filled many times, so the entry is added only where FindName does not
        // find it, and then at the top.
        if (list->FindName(current) < 0)
            list->InsertName(0, current);
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cRetSortDoc::Activate(cToolDirector* tools) {
    if (tools)
        for (const WORD command : mDisabled)
            tools->HideControl(command);
    cSpecDoc::Activate(tools);
    // The stored names go in first, then the default entry, and the list is synced last, once its
    // entries are in place. Saving keeps the same order.
    FillStoredSpecList();
    AddDefaultListEntry();
    SyncSpecList();
}

// ---- replacing the search ------------------------------------------------------------

void cRetSortDoc::StartNewSpec() {
    // The criteria are not emptied here. Clear resets the task beforehand, while Delete copies the
    // old criteria back and relies on their staying.
    mSpecAccepted = 1;
    SetModified(0);
    SetSpecName(DefaultName());
    AddDefaultListEntry();
    SyncSpecList();
    Redraw();
    OpenFirstField();
    UpdateTitle();
}

void cRetSortDoc::ApplyLoadedSpec() {
    Redraw();
    // The form may change to one that shows every field with criteria.
    ReloadFormForSpec();
    mSpecAccepted = 1;
    SetModified(0);
    SyncSpecList();
    // Checking the criteria and opening a field wait until ReloadFormForSpec has settled which
    // form is shown.
    ValidateAllCriteria();
    OpenFirstField();
    UpdateTitle();
}

// Answers 1 when the stored search was loaded, and 0 after falling back to a reset task under the
// default name. Unlike ApplyLoadedSpec it neither changes the form nor opens a field.
WORD cRetSortDoc::RunStoredSpec(const cString& name) {
    if (mTaskManager->RunTask(0, name)) {
        Redraw();
        mSpecAccepted = 1;
        SetModified(0);
        SyncSpecList();
        UpdateTitle();
        return 1;
    }
    mTaskManager->ResetTask();
    SetSpecName(DefaultName());
    Redraw();
    return 0;
}

// With `named` set, a search under a reserved name gets IDNO without a question; in the other
// cases QuerySave decides.
WORD cRetSortDoc::ApplySpecChange(WORD named) {
    if (named && mTaskManager->IsReservedName(GetSpecName()))
        return IDNO;
    return QuerySave();
}

void cRetSortDoc::ShowNewSpec(cDbRetrieveSpec& spec) {
    // The reset comes before the copy, since it would otherwise clear the criteria just copied. An
    // exception from the copy is not caught here and reaches the caller with the task already
    // reset.
    mTaskManager->ResetTask();
    GetSpec()->CopySpecFrom(spec);
    SetSpecName(DefaultName());
    mSpecAccepted = 1;
    SetModified(0);
    Redraw();
    UpdateTitle();
}

void cRetSortDoc::ChooseFromList() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    const int index = list->GetSelection();
    // The choice is read before a save may fill the list again.
    const cString chosen = index >= 0 ? list->GetItemText(index) : cString();
    // Kept for two uses: putting the list's selection back if the user cancels, and giving the
    // name back in DoCommand's Cancel.
    mSavedName = GetSpecName();
    if (QuerySave() == IDCANCEL) {
        // The list is fetched and tested again, not taken from before the save question.
        if (cSpecListPane* shown = GetSpecList())
            shown->SetSelection(shown->FindName(mSavedName));
        return;
    }
    // With nothing selected, or with the default name chosen, the search stays as it is.
    if (chosen.IsEmpty() || SameName(chosen, DefaultName()))
        return;
    if (mTaskManager->RunTask(0, chosen)) {
        ApplyLoadedSpec();
        return;
    }
    // A search that cannot be had leaves a new one in its place.
    mTaskManager->ResetTask();
    // The refill precedes StartNewSpec, which adds the default entry to the list.
    FillStoredSpecList();
    StartNewSpec();
}

void cRetSortDoc::RunProgrammingHelper() {
    cEditAccessPanorama* panorama = GetEditPanorama();
    cFieldEditControl* field = GetEditField();
    cDisplayField* shown = panorama ? panorama->GetEditedField() : nullptr;
    if (!field || !shown) {
        cWarningMessage(cVantorApp::Current(),
                        AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextNoFieldOpen),
                        Caption(), MB_OK)
            .Execute();
        return;
    }
    // The helper only borrows this collection, so it is declared first and outlives the helper.
    // The mask 0xFF7F is 0xFFFF without bit 0x80, which leaves out the picture fields.
    const std::unique_ptr<cOrderedCollection> fields =
        GetContext()->GetDatabase()->ListFieldLabels(kSortFieldMask);
    cRetrieveProgHelper helper(cVantorApp::Current(), fields.get(), GetContext(),
                               shown->GetFieldId());
    cString text = field->GetText();
    // 2 is OK; after Cancel (3) the field is not touched.
    if (helper.EditProgramText(text) != 2)
        return;
    // Marked changed, so that leaving the field checks it.
    field->SetText(text);
    // An edit control clears its modify flag when its text is set, so the flag has to be set after
    // SetText.
    SendMessage(field->GetHandle(), EM_SETMODIFY, 1, 0);
    field->SetFocus();
}

// True for a command that is not available now. The mDisabled list is looked at first and
// overrules the cases below.
bool cRetSortDoc::Refuses(WORD command) const {
    if (std::find(mDisabled.begin(), mDisabled.end(), command) != mDisabled.end())
        return true;
    // While a search is typed the mode stays.
    if (command >= kCmdFirstMode && command < kCmdFirstMode + kModeMassDelete) {
        auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
        // Mode m has the command kCmdFirstMode + m - 1: in mode 3 only kCmdFirstMode + 2 is let
        // through, and the other mode commands are refused. Without a cDatabaseDoc all of them
        // are.
        return !database || command != kCmdFirstMode + database->GetCurrentMode() - 1;
    }
    switch (command) {
    case kCmdShowRetrieveSpec:
    case kCmdShowAllRecords:
        return true;
    case kCmdDeleteSpec:
        // A search without a stored name of its own has nothing to delete.
        return mTaskManager->IsReservedName(GetSpecName()) || !mTask->HasStoredEntry();
    case kCmdProgrammingHelper:
        return GetEditField() == nullptr;
    default:
        return std::find(std::begin(kRecordCommandsOff), std::end(kRecordCommandsOff), command) !=
               std::end(kRecordCommandsOff);
    }
}

// Answers 1 for a refused command too, so it never reaches the base class. A cException from a
// command is reported at the end and also answers 1.
WORD cRetSortDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // A command this search document greys does nothing.
    if (Refuses(command))
        return 1;
    try {
        switch (command) {
        case kCmdOpenFirstField:
            // The form chosen in the tool bar, then its first field opened.
            cSpecDoc::DoCommand(command, a, b, c);
            OpenFirstField();
            return 1;
        case kCmdProgrammingHelper:
            RunProgrammingHelper();
            return 1;
        case kCmdRunSpec:
        case kCmdRunSpecTool: {
            // Text that is refused ends the run here, before CloseEditField, so the user can go on
            // correcting it.
            if (!GetCommittedSpec())
                return 1;
            cEditAccessPanorama* panorama = GetEditPanorama();
            if (panorama)
                panorama->CloseEditField();
            // Checks the search as a whole, after the field's text has been stored; on a fault the
            // manager is not called and the faulty field, if known, is selected.
            const cSpecCheck check = CheckPrograms(kSpecCheckRetrieve, *GetSpec());
            if (!check.passed) {
                if (check.fieldId && panorama)
                    panorama->SelectFieldById(check.fieldId);
                return 1;
            }
            return mManager ? mManager->DoRetrieveCommand(command) : 1;
        }
        case kCmdCancelSpec:
        case kCmdCancelDialog:
            // Cancel does not go through GetCommittedSpec, so criteria that would be refused
            // cannot hold it up.
            if (cEditAccessPanorama* panorama = GetEditPanorama())
                panorama->DropEditField();
            // Load, Clear and a choice from the list record the earlier name here. If there is
            // one, only the name is put back; if not, the task is reset.
            if (!mSavedName.IsEmpty()) {
                SetSpecName(mSavedName);
            } else {
                mTaskManager->ResetTask();
                SetSpecName(DefaultName());
            }
            return mManager ? mManager->DoRetrieveCommand(command) : 1;
        case kCmdClearSpec:
            if (QuerySave() == IDCANCEL)
                return 1;
            mSavedName = GetSpecName();
            // The reset empties the search, which StartNewSpec does not do; unless it answers 1,
            // the display is left alone.
            if (mTaskManager->ResetTask() == 1)
                StartNewSpec();
            return 1;
        case kCmdLoadSpec:
            if (QuerySave() == IDCANCEL)
                return 1;
            mSavedName = GetSpecName();
            // If the load fails but the task's record still has a name, neither branch runs and
            // the display stays as it was.
            if (mTaskManager->LoadTask(0)) {
                ApplyLoadedSpec();
            } else if (mTask->GetRecord().name[0] == '\0') {
                // A refused load leaves the task empty: a new search then.
                FillStoredSpecList();
                StartNewSpec();
            }
            return 1;
        case kCmdSaveSpec:
        case kCmdSaveSpecAs:
            if (SaveSpec(command)) {
                SetModified(0);
                FillStoredSpecList();
                AddDefaultListEntry();
                SyncSpecList();
            }
            return 1;
        case kCmdDeleteSpec: {
            // The criteria stay on the form under the default name.
            cDbRetrieveSpec kept(GetContext());
            // Copied before DeleteTask and put back before StartNewSpec redraws the form.
            // StartNewSpec also clears the changed flag, so the kept criteria count as unchanged.
            kept.CopySpecFrom(*GetSpec());
            if (!mTaskManager->DeleteTask())
                return 1;
            GetSpec()->CopySpecFrom(kept);
            FillStoredSpecList();
            StartNewSpec();
            return 1;
        }
        case kCmdSpecListChoice:
            ChooseFromList();
            return 1;
        case kCmdSortSpec:
            // The sort chosen here orders the records at Run.
            if (mManager)
                mManager->RunSortDialog();
            return 1;
        case kCmdRetrieveOptions: {
            cRetrieveOptionsDlg dialog(cVantorApp::Current(), GetSpec());
            // The dialog is given the live spec, not a copy. On OK (2) the search counts as
            // changed, and the title, which words these options, is built again.
            if (dialog.Execute() == 2) {
                mSpecAccepted = 1;
                SetModified(1);
                UpdateTitle();
            }
            return 1;
        }
        default:
            return cSpecDoc::DoCommand(command, a, b, c);
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

void cRetSortDoc::UpdateMenus(cMenu* menu, WORD word) {
    cSpecDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    // Enabling comes first and greying second, because some commands are in both lists: Delete is
    // enabled here and greyed again below while the search has a reserved name.
    for (const WORD command :
         {kCmdRunSpec, kCmdRunSpecTool, kCmdCancelSpec, kCmdClearSpec, kCmdLoadSpec, kCmdSaveSpec,
          kCmdSaveSpecAs, kCmdDeleteSpec, kCmdRetrieveOptions, kCmdSortSpec, kCmdProgrammingHelper,
          kCmdPrintReport, kCmdAssistant})
        menu->SetEnabled(command, 1);
    // The records' view's commands, the modes but the one in use, and what
    // the search cannot do now are greyed.
    std::vector<WORD> greyed = {kCmdShowRetrieveSpec, kCmdShowAllRecords, kCmdDeleteSpec,
                                kCmdProgrammingHelper};
    greyed.insert(greyed.end(), std::begin(kRecordCommandsOff), std::end(kRecordCommandsOff));
    greyed.insert(greyed.end(), mDisabled.begin(), mDisabled.end());
    // These are only candidates: Refuses decides below, so the command of the mode in use is not
    // greyed.
    for (WORD command = kCmdFirstMode; command < kCmdFirstMode + kModeMassDelete; ++command)
        greyed.push_back(command);
    for (const WORD command : greyed)
        if (Refuses(command))
            menu->SetEnabled(command, 0);
}

void cRetSortDoc::Refresh() {
    cSpecDoc::Refresh();
    UpdateTitle();
}
