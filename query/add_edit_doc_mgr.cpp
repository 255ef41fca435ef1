#include "query/add_edit_doc_mgr.h"

#include "query/query_ids.h"
#include "query/ret_sort_doc.h"
#include "query/sort_spec_dialog.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_document.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/command_param.h"
#include "entry/mode/record_cursor.h"

#include "engine/document/app_session.h"
#include "engine/document/assistant_answer.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/menu.h"

#include <optional>
#include <string>

using namespace entry;

namespace {

constexpr long kTextNothingFound = 133;
// The sort dialog's OK while the records are shown.
constexpr long kTextSortNow = 109;

// The query assistant's answers the mode carries out on its records: add a
// record with values, delete the current one, a view action (item 9's
// codes: the action, and whether it moves between records or fields).
constexpr WORD kAnswerAddRecord = 5;
constexpr WORD kAnswerDelete = 7;
constexpr WORD kAnswerViewAction = 10;
constexpr SHORT kViewActionFields = 1;
constexpr SHORT kViewActionRecords = 2;

} // namespace

cAddEditDocMgr::cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind)
    : cModeDocument(owner, session, 1, {}, {}), mViewKind(viewKind) {}

cAddEditDocMgr::~cAddEditDocMgr() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    // The work document's views read its records: both go before the
    // search they were chosen by.
    mWork.reset();
}

WORD cAddEditDocMgr::Setup() {
    try {
        mRetrieveSpec = std::make_unique<cDbRetrieveSpec>(GetContext());
        mSortSpec = std::make_unique<cDbSortSpec>(GetContext());
        SetSpecDocument(std::make_unique<cRetSortDoc>(this, GetDatabase(), GetContext()));
        // Record entry's search runs with 0x4306 alone.
        GetSpecDocument()->DisableCommand(kCmdRunSpec);
        mWork = std::make_unique<cAddEditModeDoc>(this, *this, GetContext(), mViewKind);
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    SetPhase(1);
    return mWork->Setup();
}

cVantorDoc* cAddEditDocMgr::GetViewDocument() {
    if (InSpecPhase() && GetSpecDocument())
        return GetSpecDocument();
    return mWork ? mWork->GetViewDocument() : nullptr;
}

void cAddEditDocMgr::DestroyViews() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    if (mWork)
        mWork->DestroyViews();
    cModeDocument::DestroyViews();
}

WORD cAddEditDocMgr::Close(WORD a, WORD ask) {
    // A changed search with a name of its own is offered for saving first.
    if (cRetSortDoc* spec = GetSpecDocument(); spec && InSpecPhase())
        if (spec->Close(a, ask) == 0)
            return 0;
    if (InSpecPhase()) {
        SetPhase(1);
        ShowCurrentPhase();
    }
    return mWork ? mWork->Close(a, ask) : 1;
}

void cAddEditDocMgr::RefreshContents() {
    if (cVantorDoc* shown = GetViewDocument())
        shown->RefreshContents();
}

void cAddEditDocMgr::OnSpecsDropped(bool search, bool sort) {
    if (search && mRetrieveSpec) {
        mRetrieveSpec->Clear();
        if (cRetSortDoc* spec = GetSpecDocument(); spec && !InSpecPhase())
            spec->ShowNewSpec(*mRetrieveSpec);
    }
    if (sort)
        mSortSpec = std::make_unique<cDbSortSpec>(GetContext());
}

void cAddEditDocMgr::RefreshFonts() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->RefreshFonts();
    if (mWork)
        mWork->RefreshFonts();
}

void cAddEditDocMgr::ShowCurrentPhase() {
    // Either document may have changed the current form while the other
    // was shown: both show the form in force.
    if (cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr)
        view->SetLayout(CurrentFormTask());
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->SetLayout(CurrentFormTask());
    ActivateInDatabase();
}

// ---- the records, for the database document ----------------------------------------------

WORD cAddEditDocMgr::GetPresentViewKind() const {
    return mWork ? mWork->GetTableViewFlag() : 0;
}

WORD cAddEditDocMgr::GetAddingRecord() const {
    return mWork ? mWork->GetAddingRecord() : 0;
}

std::unique_ptr<cDbRecordSet> cAddEditDocMgr::ReleaseRecords() {
    return mWork ? mWork->ReleaseRecords() : nullptr;
}

void cAddEditDocMgr::ReloadRecordsFrom(std::unique_ptr<cDbRecordSet> records) {
    if (!mWork)
        return;
    if (!records) {
        ReloadRecords();
        return;
    }
    mWork->UseRecordSet(std::move(records));
    mWork->Redisplay();
}

void cAddEditDocMgr::ReloadRecords() {
    if (!mWork)
        return;
    mWork->OpenRecords(0);
    mWork->Redisplay();
}

std::unique_ptr<cDbRecordSet> cAddEditDocMgr::MakeRecordSet(cDbAppSession* session) {
    if (!mSpecsAccepted || !mRetrieveSpec)
        return std::make_unique<cDbRecordSet>(session);
    // A search the user cancels ends here: the records shown before stay.
    // Any other refusal is told, the same one once.
    std::optional<std::string> told;
    auto refused = [&told](const cException& failure) {
        const auto* engine = dynamic_cast<const cEngineError*>(&failure);
        if (engine && engine->GetStatus() == DBERR_USERABORT)
            throw;
        const std::string reason =
            engine ? std::string(engine->GetStatusRecord().text) : std::string(failure.what());
        if (told == reason)
            return;
        told = reason;
        ReportException(failure);
    };
    try {
        return std::make_unique<cDbRecordSet>(*mRetrieveSpec, mSortSpec.get());
    } catch (const cException& failure) {
        refused(failure);
    }
    // The sort refused: it is dropped, from the database's sort in force
    // too, and the criteria tried alone.
    mSortSpec = std::make_unique<cDbSortSpec>(session);
    if (cDbSortSpec* current = GetDatabaseSortSpec())
        current->CopySpecFrom(*mSortSpec);
    try {
        return std::make_unique<cDbRecordSet>(*mRetrieveSpec);
    } catch (const cException& failure) {
        refused(failure);
    }
    // The criteria refused as well: they are dropped in the same way, and
    // every record is shown.
    ClearRetrieveSpec();
    return std::make_unique<cDbRecordSet>(session);
}

void cAddEditDocMgr::ClearRetrieveSpec() {
    mRetrieveSpec->Clear();
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        if (cDocRetrieveSpec* current = database->GetRetrieveSpec())
            current->Clear();
}

// ---- the search and the sort in force -------------------------------------------------------

void cAddEditDocMgr::SetRetrieveSpec(cDbRetrieveSpec& spec) {
    mRetrieveSpec->CopySpecFrom(spec);
    mSpecsAccepted = 1;
    // What is run becomes the database's current search.
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        if (cDocRetrieveSpec* current = database->GetRetrieveSpec())
            current->CopySpecFrom(spec);
}

cDbSortSpec* cAddEditDocMgr::GetDatabaseSortSpec() {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetSortSpec() : nullptr;
}

void cAddEditDocMgr::StoreSortSpec(cDbSortSpec& spec) {
    mSortSpec->CopySpecFrom(spec);
    if (cDbSortSpec* current = GetDatabaseSortSpec())
        current->CopySpecFrom(spec);
}

void cAddEditDocMgr::PrepareSortDialog(cSortSpecDlg& dialog) {
    // With the records shown, OK sorts them at once: its button says so.
    if (!InSpecPhase())
        dialog.SetItemText(kCommandOK, cAddEditModeDoc::EntryText(kTextSortNow));
}

WORD cAddEditDocMgr::RunSortDialog() {
    cSortSpecDlg dialog(this, GetContext(), *mSortSpec);
    PrepareSortDialog(dialog);
    if (dialog.Execute() != 2)
        return 3;
    ApplySortDialog(dialog);
    return 2;
}

void cAddEditDocMgr::ApplySortDialog(cSortSpecDlg& dialog) {
    StoreSortSpec(dialog.GetSortSpec());
    mSpecsAccepted = 1;
    // Shown at once in the records; while the criteria are being typed, at Run.
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    if (!InSpecPhase() && view && view->LeaveRecord() == 0) {
        mWork->OpenRecords(0);
        mWork->Redisplay();
    }
}

WORD cAddEditDocMgr::ApplyRetrieveSpec() {
    if (!mWork)
        return 1;
    const WORD opened = mWork->OpenRecords(0);
    mWork->Redisplay();
    return opened;
}

void cAddEditDocMgr::OnSpecRun() {
    if (ApplyRetrieveSpec() != 0) {
        // A search cancelled (or refused): the records shown before stay,
        // and the search form is shown again to be run or cancelled.
        DoRetrieveCommand(kCmdShowRetrieveSpec);
        return;
    }
    if (!mWork->GetRecordSet() || mWork->GetRecordCount() > 0)
        return;
    if (cQuestionMessage(cVantorApp::Current(), kTextNothingFound, kGroupEntry, kStringCaption, -1,
                         MB_YESNO)
            .Execute() == IDYES)
        DoRetrieveCommand(kCmdShowRetrieveSpec);
}

WORD cAddEditDocMgr::RunStoredSpec(const cString& name) {
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    if (!view)
        return kCursorNoRecordSet;
    if (const WORD refused = view->LeaveRecord())
        return refused;
    cRetSortDoc* spec = GetSpecDocument();
    if (!spec || !spec->RunStoredSpec(name))
        return 1;
    SetRetrieveSpec(*spec->GetSpec());
    // The records are shown, the search document holding the search run.
    SetPhase(1);
    mWork->OpenRecords(0);
    mWork->Redisplay();
    return 0;
}

// ---- commands -----------------------------------------------------------------------------

WORD cAddEditDocMgr::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdShowRetrieveSpec:
        // The record is stored before the search form takes its place.
        if (cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr)
            if (view->LeaveRecord() != 0)
                return 1;
        return DoRetrieveCommand(command);
    case kCmdRunSpec:
    case kCmdRunSpecTool:
    case kCmdCancelSpec:
    case kCmdCancelDialog:
        return DoRetrieveCommand(command);
    case kCmdSortSpec:
        try {
            RunSortDialog();
        } catch (const cException& failure) {
            ReportException(failure);
        }
        return 1;
    case kCmdShowAllRecords:
        // The view shown has left its record. The criteria go, from the
        // database's current search too; the sort in force stays, so every
        // record is shown in its order. The search form, shown again, holds
        // a new search without criteria.
        ClearRetrieveSpec();
        if (cRetSortDoc* spec = GetSpecDocument())
            spec->ShowNewSpec(*mRetrieveSpec);
        ReloadSpecWhenShown();
        if (mWork) {
            mWork->OpenRecords(0);
            mWork->SetAllRecords(1);
            mWork->Redisplay();
        }
        return 1;
    default:
        return cModeDocument::DoCommand(command, a, b, c);
    }
}

void cAddEditDocMgr::UpdateMenus(cMenu* menu, WORD word) {
    cModeDocument::UpdateMenus(menu, word);
    if (menu)
        for (const WORD command : {kCmdShowRetrieveSpec, kCmdSortSpec})
            menu->SetEnabled(command, 1);
}

// ---- what the view shown is asked ---------------------------------------------------------

WORD cAddEditDocMgr::ForwardToView(const cCommandParam& param) {
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    if (!view)
        return 0;
    // The field moves are the form's: the table has no field editor.
    cEditAccessPanorama* panorama = view->GetEditPanorama();
    switch (param.GetCommand()) {
    case kCmdGoToRecord:
        return view->GoToRecordNumber(param);
    case kCmdGoToField:
        return view->GoToNamedField(param);
    case kCmdNextField:
    case kCmdPreviousField:
    case kCmdFirstField:
    case kCmdLastField:
        if (!panorama)
            return 0;
        if (param.GetCommand() == kCmdNextField)
            panorama->NextField();
        else if (param.GetCommand() == kCmdPreviousField)
            panorama->PreviousField();
        else if (param.GetCommand() == kCmdFirstField)
            panorama->FirstField();
        else
            panorama->LastField();
        return 0;
    default:
        return view->DoCommand(param.GetCommand(), param.GetValue(), 0, 0);
    }
}

WORD cAddEditDocMgr::TakeAnswer(const cAssistantAnswer& answer) {
    const WORD action = answer.GetActionCode() & 0xFF;
    if (action == kAnswerRunTask && answer.GetTaskKind() == kTaskRetrieve)
        return RunStoredSpec(answer.GetTaskName());
    cRetSortDoc* spec = GetSpecDocument();
    // A changed search with a name of its own is offered for saving first.
    if (action == kAnswerFindRecords && spec && spec->ApplySpecChange(1) == IDCANCEL)
        return 1;
    const WORD taken = TakeRecordAnswer(answer);
    if (taken != 0 || action != kAnswerFindRecords)
        return taken;
    // The answer's criteria and sort are the ones in force from now on.
    try {
        if (const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec())
            SetRetrieveSpec(*retrieve);
        if (const std::unique_ptr<cDbSortSpec> sort = answer.MakeSortSpec())
            StoreSortSpec(*sort);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    // The search document shows them as a new search.
    if (spec)
        spec->ShowNewSpec(*mRetrieveSpec);
    return 0;
}

WORD cAddEditDocMgr::TakeRecordAnswer(const cAssistantAnswer& answer) {
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    switch (answer.GetActionCode() & 0xFF) {
    case kAnswerAddRecord:
        AddRecordFromAnswer(answer);
        return 0;
    case kAnswerDelete:
        // A marked delete answer only shows the records it names.
        if (answer.HasMark())
            return ShowAnswerRecords(answer);
        if (view)
            view->DeleteRecord();
        return 0;
    case kAnswerViewAction:
        TakeViewAction(answer);
        return 0;
    default:
        return ShowAnswerRecords(answer);
    }
}

void cAddEditDocMgr::ShowAnswerForm(const cAssistantAnswer& answer) {
    const cString form = answer.GetFormName();
    if (form.IsEmpty())
        return;
    if (cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr)
        view->SelectLayout(0, form, 1);
}

WORD cAddEditDocMgr::AddRecordFromAnswer(const cAssistantAnswer& answer) {
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    if (!view)
        return kCursorNoRecordSet;
    std::unique_ptr<cDbHandle> values;
    try {
        // Read first: a damaged answer changes nothing.
        values = answer.MakeFieldValues();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    if (const WORD refused = view->NewRecord())
        return refused;
    cRecordCursor* cursor = mWork->GetCursor();
    if (!values || !cursor || cursor->GetState() != kNewRecord || !cursor->GetRecord())
        return 0;
    return view->CopyIntoRecord(*values);
}

void cAddEditDocMgr::TakeViewAction(const cAssistantAnswer& answer) {
    const SHORT action = answer.GetTaskKind();
    const SHORT scope = answer.GetTaskSecondCode();
    if (action == 0) {
        // Another form for the records shown: they are not read again.
        ShowAnswerForm(answer);
        return;
    }
    // The commands of the view actions, by kind 1 to 4.
    static constexpr WORD kRecordMoves[] = {kCmdFirstRecord, kCmdLastRecord, kCmdPreviousRecord,
                                            kCmdNextRecord};
    static constexpr WORD kFieldMoves[] = {kCmdFirstField, kCmdLastField, kCmdPreviousField,
                                           kCmdNextField};
    try {
        if (action == 5) {
            // The field of the answer's first column.
            ForwardToView(cCommandParam(kCmdGoToField, answer.GetColumnFieldNumber()));
        } else if (action == 6) {
            ForwardToView(cCommandParam(kCmdGoToRecord));
        } else if (action >= 1 && action <= 4 && scope == kViewActionRecords) {
            ForwardToView(cCommandParam(kRecordMoves[action - 1]));
        } else if (action >= 1 && action <= 4 && scope == kViewActionFields) {
            ForwardToView(cCommandParam(kFieldMoves[action - 1]));
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

WORD cAddEditDocMgr::ShowAnswerRecords(const cAssistantAnswer& answer) {
    cAddEditDocument* view = mWork ? mWork->GetActiveView() : nullptr;
    if (!view)
        return kCursorNoRecordSet;
    if (const WORD refused = view->LeaveRecord())
        return refused;
    cDbAppSession* session = GetContext();
    if (!session || !session->IsOpen())
        return kCursorNoRecordSet;
    try {
        const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec();
        const std::unique_ptr<cDbSortSpec> sort = answer.MakeSortSpec();
        auto set = retrieve ? std::make_unique<cDbRecordSet>(*retrieve, sort.get())
                            : std::make_unique<cDbRecordSet>(session);
        if (cEditAccessPanorama* panorama = view->GetEditPanorama())
            panorama->CloseEditField();
        mWork->UseRecordSet(std::move(set));
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorNoRecordSet;
    }
    mWork->SetAllRecords(0);
    view->Moved(kCursorDone);
    ShowAnswerForm(answer);
    return 0;
}
