#include "query/ret_sort_doc.h"

#include "query/missing_fields_dialog.h"
#include "query/prog_helper_dialog.h"
#include "query/query_ids.h"
#include "query/ret_sort_panorama.h"
#include "query/retrieve_mgr.h"
#include "query/retrieve_options_dialog.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_doc_mgr.h"

#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"
#include "engine/session/form_services.h"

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
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

cString TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text);
}

bool SameName(const cString& a, const cString& b) {
    cString left = a;
    cString right = b;
    left.ToUpper();
    right.ToUpper();
    return left == right;
}

cString Caption() {
    return AppResourceModule().LoadString(kStringQueryCaption);
}

} // namespace

cRetSortDoc::cRetSortDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session,
                         WORD menuGroup)
    : cEditAccessDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, menuGroup}, {0x2111}),
      mManager(manager), mTask(std::make_unique<cDbRetrieveTask>(session)) {
    SetSpecName(DefaultName());
    mTaskManager = std::make_unique<cRetrieveTaskMgr>(this, session, mTask.get());
}

cRetSortDoc::~cRetSortDoc() = default;

cString cRetSortDoc::DefaultName() {
    return TaskText(kTextNameNew);
}

cDbRetrieveSpec* cRetSortDoc::GetSpec() const {
    return &mTask->GetRetrieveSpec();
}

cString cRetSortDoc::GetSpecName() const {
    return cString(mTask->GetRecord().name);
}

void cRetSortDoc::SetSpecName(const cString& name) {
    DBITEMRECORD& record = mTask->GetRecord();
    std::strncpy(record.name, name.Str().c_str(), DB_MAXITEMNAME);
    record.name[DB_MAXITEMNAME] = '\0';
}

cDbRetrieveSpec* cRetSortDoc::GetOwnerRetrieveSpec() {
    return mManager ? mManager->GetRetrieveSpec() : nullptr;
}

cDbRetrieveSpec* cRetSortDoc::GetDatabaseRetrieveSpec() {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetRetrieveSpec() : nullptr;
}

WORD cRetSortDoc::GetFieldValueText(WORD fieldId, cString& text) {
    text = "";
    try {
        return GetSpec()->GetFieldTextInto(fieldId, text);
    } catch (const cException& failure) {
        text = "";
        ReportException(failure);
        return 1;
    }
}

WORD cRetSortDoc::StoreFieldText(WORD fieldId, const cString& text) {
    mErrorPosition = 0;
    try {
        cDbRetrieveSpec* spec = GetSpec();
        WORD position = 0;
        const WORD status = spec->CheckText(fieldId, text.Buffer(), &position);
        if (status != 0) {
            ReportException(cEngineError(spec->GetSessionNumber(), status));
            return status;
        }
        if (position != 0) {
            mErrorPosition = position;
            ShowCriteriaError(position);
            return 1;
        }
        const WORD stored = spec->PutFieldText(fieldId, text.Buffer());
        if (stored == 0) {
            mSpecAccepted = 1;
            mModified = 1;
        }
        return stored;
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

void cRetSortDoc::ShowCriteriaError(WORD position) {
    MessageBeep(0);
    cStopMessage box(cVantorApp::Current(), kTextCriteriaFault, kGroupQueryTexts,
                     entry::kStringCaption, -1, MB_OK);
    cString at;
    at.SetUnsigned(position);
    box.GetText().Substitute(at, 1);
    box.Execute();
    // The caret goes before the faulty character.
    if (cFieldEditControl* field = GetEditField()) {
        const WORD caret = position > 0 ? position - 1 : 0;
        field->SetFocus();
        SendMessage(field->GetHandle(), EM_SETSEL, caret, caret);
    }
}

cDbRetrieveSpec* cRetSortDoc::GetCommittedSpec() {
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (panorama->StoreEditorText() != 0)
            return nullptr;
    return GetSpec();
}

void cRetSortDoc::LoadSpec(cDbRetrieveSpec& spec) {
    try {
        GetSpec()->CopySpecFrom(spec);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    mSpecAccepted = 1;
    Redraw();
}

void cRetSortDoc::Redraw() {
    if (cEditAccessPanorama* panorama = GetEditPanorama()) {
        panorama->DropEditField();
        panorama->Invalidate();
    }
}

void cRetSortDoc::OpenFirstField() {
    if (auto* panorama = dynamic_cast<cRetSortPanorama*>(GetEditPanorama()))
        panorama->OpenFirstField();
}

cModePanorama* cRetSortDoc::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cRetSortPanorama(parent, frame, this);
}

// ---- the whole search's check and saving -------------------------------------------------

cSpecCheck cRetSortDoc::CheckPrograms(cDbRetrieveSpec& spec) {
    struct Message {
        WORD code;
        long text;
    };
    static constexpr Message kMessages[] = {
        {DBPROGCHECK_PICTURE, kTextCheckPicture}, {DBPROGCHECK_ACCESS, kTextCheckAccess},
        {DBPROGCHECK_ERROR, kTextCheckError},     {DBPROGCHECK_TOOLONG, kTextCheckTooLong},
        {DBPROGCHECK_NOFIELD, kTextCheckNoField}, {DBPROGCHECK_UNCHECKED, kTextCheckUnchecked},
    };
    const cString title = TaskText(kTextTitleRetrieve);
    auto warn = [&](long text, WORD second) {
        cWarningMessage warning(cVantorApp::Current(),
                                AppResourceModule().LoadGroupString(kGroupCheckMessages, text),
                                Caption(), MB_OK);
        warning.GetText().Substitute(title, 1);
        cString number;
        number.SetUnsigned(second);
        warning.GetText().Substitute(number, 2);
        warning.Execute();
    };
    WORD result = 0;
    WORD fieldId = 0;
    WORD second = 0;
    char message[DB_PROGRAMTEXTSIZE] = {};
    const WORD status =
        DbPutProgramSpec(spec.GetSessionNumber(), spec.GetHandle(), kSpecCheckRetrieve, &result,
                         &fieldId, &second, 0, 0, nullptr, message);
    if (status != 0) {
        warn(kTextCheckFailed, 0);
        return {false, 0};
    }
    if (result == DBPROGCHECK_PASSED)
        return {true, 0};
    // Every failing answer is said: the ones the engine does not give too.
    long text = kTextCheckOther;
    for (const Message& m : kMessages)
        if (m.code == result)
            text = m.text;
    warn(text, second);
    return {false, fieldId};
}

WORD cRetSortDoc::SaveSpec(WORD command) {
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (panorama && panorama->StoreEditorText() != 0)
        return 0;
    cDbRetrieveSpec* spec = GetSpec();
    const cSpecCheck check = CheckPrograms(*spec);
    if (!check.passed) {
        if (check.fieldId && panorama)
            panorama->SelectFieldById(check.fieldId);
        return 0;
    }
    // The search remembers the form it was saved on.
    if (cDbFormTask* form = CurrentFormTask())
        spec->SetLinkWord(form->GetRecord().number);
    return command == kCmdSaveSpec ? mTaskManager->Save() : mTaskManager->SaveTaskAs();
}

bool cRetSortDoc::IsChanged() const {
    const cFieldEditControl* field = GetEditField();
    return mModified || (field && field->IsModified());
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
    question.GetText().Substitute(GetSpecName(), 1);
    return question.Execute();
}

bool cRetSortDoc::SaveChanges() {
    return SaveSpec(kCmdSaveSpec) != 0;
}

void cRetSortDoc::DiscardChanges() {
    mModified = 0;
}

WORD cRetSortDoc::QuerySave() {
    if (!IsChanged())
        return IDNO;
    switch (AskSaveOrDiscard(0)) {
    case IDYES:
        // A save that did not happen keeps the search as it is.
        return SaveChanges() ? IDYES : IDCANCEL;
    case IDNO:
        DiscardChanges();
        return IDNO;
    default:
        return IDCANCEL;
    }
}

WORD cRetSortDoc::Close(WORD a, WORD ask) {
    // The typed text of the open field counts as a change of the search.
    if (ask && GetEditField() && GetEditField()->IsModified())
        mModified = 1;
    const WORD closed = cEditAccessDocument::Close(a, ask);
    if (closed && ask)
        if (cSpecListPane* list = GetSpecList())
            list->DeleteAllItems();
    return closed;
}

// ---- the search and the form --------------------------------------------------------------

WORD cRetSortDoc::CollectMissingFields(cOrderedCollection& names, const cPersistent* layout) {
    cDbRetrieveSpec* spec = GetSpec();
    if (spec->IsEmpty())
        return 1;
    cDbDatabase* database = GetContext()->GetDatabase();
    cFormLayoutServices* services = FormLayoutServices();
    std::vector<WORD> shown;
    if (layout && services)
        shown = services->FieldIds(*layout);
    WORD none = 1;
    const WORD count = database->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database->GetFieldIdByIndex(index);
        if (spec->GetItem(id) == 0 || std::find(shown.begin(), shown.end(), id) != shown.end())
            continue;
        names.Add(std::make_unique<cString>(database->GetFieldLabelString(id)));
        none = 0;
    }
    return none;
}

WORD cRetSortDoc::CheckFormForSpec(WORD chosen, std::unique_ptr<cDbFormTask>& form) {
    if (!chosen)
        form.reset();
    cDbFormTask* current = CurrentFormTask();
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (panorama->StoreEditorText() != 0) {
            form.reset();
            return 0;
        }
    const cPersistent* layout = chosen && form ? form->GetLayout()
                                : current      ? current->GetLayout()
                                               : nullptr;
    cOrderedCollection names(cCollection::Ownership::Owns, 10);
    if (CollectMissingFields(names, layout))
        return form ? 1 : 0;
    const int answer = chosen ? cMissingFieldsFromFormDlg(cVantorApp::Current(), &names).Execute()
                              : cMissingFieldsDlg(cVantorApp::Current(), &names).Execute();
    if (answer == kCommandKeepForm) {
        form.reset();
        return 0;
    }
    if (answer != kCommandSwitchForm)
        return form ? 1 : 0;
    // The search's own form, unless the form in use shows the search
    // already.
    cOrderedCollection missing(cCollection::Ownership::Owns, 10);
    const WORD number = GetSpec()->GetLinkWord();
    if (current && (number == current->GetRecord().number ||
                    (chosen && CollectMissingFields(missing, current->GetLayout())))) {
        form.reset();
        return 0;
    }
    auto other = std::make_unique<cDbFormTask>(GetContext());
    bool found = false;
    if (number != 0 && other->FindByNumber(number) == 0) {
        missing.DeleteAll();
        found = CollectMissingFields(missing, other->GetLayout()) != 0;
    }
    if (!found) {
        other = std::make_unique<cDbFormTask>(GetContext());
        found = other->FindByKey(kDefaultFormKey) == 0;
    }
    if (found && current && other->GetRecord().number == current->GetRecord().number) {
        form.reset();
        return 0;
    }
    if (found)
        form = std::move(other);
    return form ? 1 : 0;
}

void cRetSortDoc::MakeFormCurrent(std::unique_ptr<cDbFormTask> form) {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    if (!database || !form)
        return;
    // The form in use goes with its layout: a title band in it goes first.
    RemovePrintTitle();
    cDbFormTask* shown = form.get();
    database->SetCurrentForm(std::move(form));
    SetLayout(shown);
    RebuildLayoutList(1);
}

WORD cRetSortDoc::ReloadFormForSpec() {
    std::unique_ptr<cDbFormTask> form;
    if (!CheckFormForSpec(0, form))
        return 0;
    MakeFormCurrent(std::move(form));
    return 1;
}

WORD cRetSortDoc::OpenStoredLayout(const cString& name, WORD number) {
    std::unique_ptr<cDbFormTask> form;
    const WORD status = LoadStoredItem(form, name, DWORD{number} << 16, 1);
    if (status != 0 || !form)
        return status;
    if (CheckFormForSpec(1, form))
        MakeFormCurrent(std::move(form));
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->CloseEditField();
    return 0;
}

void cRetSortDoc::ValidateAllCriteria() {
    cDbRetrieveSpec* spec = GetSpec();
    cDbDatabase* database = GetContext()->GetDatabase();
    const WORD count = database->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database->GetFieldIdByIndex(index);
        const cString text = spec->GetFieldText(id);
        if (text.IsEmpty())
            continue;
        WORD position = 0;
        if (spec->CheckText(id, text.Buffer(), &position) != 0 || position == 0)
            continue;
        cEditAccessPanorama* panorama = GetEditPanorama();
        if (panorama && panorama->SelectFieldById(id))
            ShowCriteriaError(position);
        return;
    }
}

// ---- the tool bar's list of stored searches --------------------------------------------

cSpecListPane* cRetSortDoc::GetSpecList() const {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    if (!tools || tools->GetTarget() != this)
        return nullptr;
    return ObjectCast<cSpecListPane>(tools->GetControl(kCmdSpecListChoice));
}

void cRetSortDoc::FillStoredSpecList() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    try {
        list->DeleteAllItems();
        std::unique_ptr<cOrderedCollection> names =
            GetContext()->ListStoredItems(kTaskRetrieve, mTask->GetRecord().subkind);
        if (names && !names->IsEmpty()) {
            names->Sort();
            for (std::size_t i = 0; i < names->Count(); ++i)
                list->InsertName(-1, *names->AtAs<cString>(i));
        }
        const cString current = TaskText(kTextNameCurrent);
        if (list->FindName(current) < 0)
            list->InsertName(0, current);
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cRetSortDoc::AddDefaultListEntry() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    try {
        if (list->FindName(DefaultName()) < 0)
            list->InsertName(0, DefaultName());
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cRetSortDoc::SyncSpecList() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    const cString name = GetSpecName();
    if (SameName(name, DefaultName())) {
        list->SetSelection(list->FindName(DefaultName()));
        return;
    }
    if (const int entry = list->FindName(DefaultName()); entry >= 0)
        list->DeleteItem(entry);
    list->SetSelection(list->FindName(name));
}

void cRetSortDoc::Activate(cToolDirector* tools) {
    if (tools)
        for (const WORD command : mDisabled)
            tools->HideControl(command);
    cEditAccessDocument::Activate(tools);
    FillStoredSpecList();
    AddDefaultListEntry();
    SyncSpecList();
}

// ---- replacing the search ------------------------------------------------------------

void cRetSortDoc::StartNewSpec() {
    mSpecAccepted = 1;
    mModified = 0;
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
    mModified = 0;
    SyncSpecList();
    ValidateAllCriteria();
    OpenFirstField();
    UpdateTitle();
}

WORD cRetSortDoc::RunStoredSpec(const cString& name) {
    if (mTaskManager->RunTask(0, name)) {
        Redraw();
        mSpecAccepted = 1;
        mModified = 0;
        SyncSpecList();
        UpdateTitle();
        return 1;
    }
    mTaskManager->ResetTask();
    SetSpecName(DefaultName());
    Redraw();
    return 0;
}

WORD cRetSortDoc::ApplySpecChange(WORD named) {
    if (named && mTaskManager->IsReservedName(GetSpecName()))
        return IDNO;
    return QuerySave();
}

void cRetSortDoc::ShowNewSpec(cDbRetrieveSpec& spec) {
    mTaskManager->ResetTask();
    GetSpec()->CopySpecFrom(spec);
    SetSpecName(DefaultName());
    mSpecAccepted = 1;
    mModified = 0;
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
    mSavedName = GetSpecName();
    if (QuerySave() == IDCANCEL) {
        if (cSpecListPane* shown = GetSpecList())
            shown->SetSelection(shown->FindName(mSavedName));
        return;
    }
    if (chosen.IsEmpty() || SameName(chosen, DefaultName()))
        return;
    if (mTaskManager->RunTask(0, chosen)) {
        ApplyLoadedSpec();
        return;
    }
    // A search that cannot be had leaves a new one in its place.
    mTaskManager->ResetTask();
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
    const std::unique_ptr<cOrderedCollection> fields =
        GetContext()->GetDatabase()->ListFieldLabels(kSortFieldMask);
    cRetrieveProgHelper helper(cVantorApp::Current(), fields.get(), GetContext(),
                               shown->GetFieldId());
    cString text = field->GetText();
    if (helper.EditProgramText(text) != 2)
        return;
    // Marked changed, so that leaving the field checks it.
    field->SetText(text);
    SendMessage(field->GetHandle(), EM_SETMODIFY, 1, 0);
    field->SetFocus();
}

bool cRetSortDoc::Refuses(WORD command) const {
    if (std::find(mDisabled.begin(), mDisabled.end(), command) != mDisabled.end())
        return true;
    // While a search is typed the mode stays.
    if (command >= kCmdFirstMode && command < kCmdFirstMode + kModeMassDelete) {
        auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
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

WORD cRetSortDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // A command this search document greys does nothing.
    if (Refuses(command))
        return 1;
    try {
        switch (command) {
        case kCmdOpenFirstField:
            // The form chosen in the tool bar, then its first field opened.
            cEditAccessDocument::DoCommand(command, a, b, c);
            OpenFirstField();
            return 1;
        case kCmdProgrammingHelper:
            RunProgrammingHelper();
            return 1;
        case kCmdRunSpec:
        case kCmdRunSpecTool: {
            if (!GetCommittedSpec())
                return 1;
            cEditAccessPanorama* panorama = GetEditPanorama();
            if (panorama)
                panorama->CloseEditField();
            const cSpecCheck check = CheckPrograms(*GetSpec());
            if (!check.passed) {
                if (check.fieldId && panorama)
                    panorama->SelectFieldById(check.fieldId);
                return 1;
            }
            return mManager ? mManager->DoRetrieveCommand(command) : 1;
        }
        case kCmdCancelSpec:
        case kCmdCancelDialog:
            if (cEditAccessPanorama* panorama = GetEditPanorama())
                panorama->DropEditField();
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
            if (mTaskManager->ResetTask() == 1)
                StartNewSpec();
            return 1;
        case kCmdLoadSpec:
            if (QuerySave() == IDCANCEL)
                return 1;
            mSavedName = GetSpecName();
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
                mModified = 0;
                FillStoredSpecList();
                AddDefaultListEntry();
                SyncSpecList();
            }
            return 1;
        case kCmdDeleteSpec: {
            // The criteria stay on the form under the default name.
            cDbRetrieveSpec kept(GetContext());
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
            if (dialog.Execute() == 2) {
                mSpecAccepted = 1;
                mModified = 1;
                UpdateTitle();
            }
            return 1;
        }
        default:
            return cEditAccessDocument::DoCommand(command, a, b, c);
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

void cRetSortDoc::UpdateMenus(cMenu* menu, WORD word) {
    cEditAccessDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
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
    for (WORD command = kCmdFirstMode; command < kCmdFirstMode + kModeMassDelete; ++command)
        greyed.push_back(command);
    for (const WORD command : greyed)
        if (Refuses(command))
            menu->SetEnabled(command, 0);
}

WORD cRetSortDoc::SetPrintArea(WORD word, WORD left, WORD top) {
    cEditAccessDocument::SetPrintArea(word, left, top);
    RemovePrintTitle();
    auto* layout = dynamic_cast<cGraphicList*>(GetLayout());
    if (!layout)
        return 1;
    try {
        // A band 30 units high just below the form, as wide as it.
        const cRect bounds = layout->GetBounds();
        const cRect band{bounds.left, bounds.Height(), bounds.right, bounds.Height() + 30};
        auto title = std::make_unique<cDisplayText>(layout, cDrawingAttributes{}, band,
                                                    BuildRetrieveTitle(*GetSpec()));
        cGraphicObject* added = title.get();
        layout->Append(std::move(title));
        mPrintTitle = added;
        mPrintTitleLayout = layout;
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    return 1;
}

void cRetSortDoc::RemovePrintTitle() {
    if (mPrintTitle && mPrintTitleLayout)
        mPrintTitleLayout->UnlinkObject(mPrintTitle);
    mPrintTitle = nullptr;
    mPrintTitleLayout = nullptr;
}

void cRetSortDoc::AfterPrint() {
    RemovePrintTitle();
    cEditAccessDocument::AfterPrint();
}

void cRetSortDoc::Refresh() {
    cEditAccessDocument::Refresh();
    UpdateTitle();
}

void cRetSortDoc::UpdateTitle() {
    cVantorApp* app = cVantorApp::Current();
    if (!app)
        return;
    try {
        app->ShowStatusText(BuildRetrieveTitle(*GetSpec()));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}
