#include "query/add_edit_retrieve_mgr.h"

#include "query/query_ids.h"
#include "query/ret_sort_doc.h"
#include "query/sort_spec_dialog.h"

#include "entry/entry_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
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

namespace {

constexpr long kTextNothingFound = 133;

} // namespace

cAddEditRetrieveMgr::cAddEditRetrieveMgr(cDatabaseDocBase* owner, cDbAppSession* session,
                                         WORD viewKind)
    : cAddEditDocMgr(owner, session, viewKind) {}

cAddEditRetrieveMgr::~cAddEditRetrieveMgr() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
}

WORD cAddEditRetrieveMgr::Setup() {
    try {
        mRetrieveSpec = std::make_unique<cDbRetrieveSpec>(GetContext());
        mSortSpec = std::make_unique<cDbSortSpec>(GetContext());
        SetSpecDocument(std::make_unique<cRetSortDoc>(this, GetDatabase(), GetContext()));
        // Record entry's search runs with 0x4306 alone.
        GetSpecDocument()->DisableCommand(kCmdRunSpec);
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    SetPhase(1);
    return cAddEditDocMgr::Setup();
}

cVantorDoc* cAddEditRetrieveMgr::GetViewDocument() {
    if (InSpecPhase() && GetSpecDocument())
        return GetSpecDocument();
    return this;
}

void cAddEditRetrieveMgr::DestroyViews() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    cAddEditDocMgr::DestroyViews();
}

WORD cAddEditRetrieveMgr::Close(WORD a, WORD ask) {
    // A changed search with a name of its own is offered for saving first.
    if (cRetSortDoc* spec = GetSpecDocument(); spec && InSpecPhase())
        if (spec->Close(a, ask) == 0)
            return 0;
    if (InSpecPhase()) {
        SetPhase(1);
        ShowCurrentPhase();
    }
    return cAddEditDocMgr::Close(a, ask);
}

void cAddEditRetrieveMgr::ShowCurrentPhase() {
    // Either document may have changed the current form while the other
    // was shown: both show the form in force.
    SetLayout(CurrentFormTask());
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->SetLayout(CurrentFormTask());
    ActivateInDatabase();
}

void cAddEditRetrieveMgr::SetRetrieveSpec(cDbRetrieveSpec& spec) {
    mRetrieveSpec->CopySpecFrom(spec);
    mSpecsAccepted = 1;
    // What is run becomes the database's current search.
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        if (cDocRetrieveSpec* current = database->GetRetrieveSpec())
            current->CopySpecFrom(spec);
}

cDbSortSpec* cAddEditRetrieveMgr::GetDatabaseSortSpec() {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetSortSpec() : nullptr;
}

std::unique_ptr<cDbRecordSet> cAddEditRetrieveMgr::MakeRecordSet(cDbAppSession* session) {
    if (mShowAll || !mSpecsAccepted || !mRetrieveSpec)
        return cAddEditDocMgr::MakeRecordSet(session);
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
    mRetrieveSpec->Clear();
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        if (cDocRetrieveSpec* current = database->GetRetrieveSpec())
            current->Clear();
    return cAddEditDocMgr::MakeRecordSet(session);
}

WORD cAddEditRetrieveMgr::RunSortDialog() {
    cSortSpecDlg dialog(this, GetContext(), *mSortSpec);
    if (dialog.Execute() != 2)
        return 3;
    mSortSpec->CopySpecFrom(dialog.GetSortSpec());
    mSpecsAccepted = 1;
    if (cDbSortSpec* current = GetDatabaseSortSpec())
        current->CopySpecFrom(dialog.GetSortSpec());
    // Shown at once in the records; while the criteria are being typed, at Run.
    if (!InSpecPhase() && LeaveRecord() == 0) {
        OpenRecords(0);
        Moved(entry::kCursorDone);
    }
    return 2;
}

WORD cAddEditRetrieveMgr::TakeAnswer(const cAssistantAnswer& answer) {
    const WORD action = answer.GetActionCode() & 0xFF;
    if (action == kAnswerRunTask && answer.GetTaskKind() == kTaskRetrieve)
        return RunStoredSpec(answer.GetTaskName());
    cRetSortDoc* spec = GetSpecDocument();
    // A changed search with a name of its own is offered for saving first.
    if (action == kAnswerFindRecords && spec && spec->ApplySpecChange(1) == IDCANCEL)
        return 1;
    const WORD taken = cAddEditDocMgr::TakeAnswer(answer);
    if (taken != 0 || action != kAnswerFindRecords)
        return taken;
    // The answer's criteria and sort are the ones in force from now on.
    try {
        if (const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec())
            SetRetrieveSpec(*retrieve);
        if (const std::unique_ptr<cDbSortSpec> sort = answer.MakeSortSpec()) {
            mSortSpec->CopySpecFrom(*sort);
            if (cDbSortSpec* current = GetDatabaseSortSpec())
                current->CopySpecFrom(*sort);
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
    mShowAll = 0;
    // The search document shows them as a new search.
    if (spec)
        spec->ShowNewSpec(*mRetrieveSpec);
    return 0;
}

WORD cAddEditRetrieveMgr::RunStoredSpec(const cString& name) {
    if (const WORD refused = LeaveRecord())
        return refused;
    cRetSortDoc* spec = GetSpecDocument();
    if (!spec || !spec->RunStoredSpec(name))
        return 1;
    SetRetrieveSpec(*spec->GetSpec());
    mShowAll = 0;
    // The records are shown, the search document holding the search run.
    SetPhase(1);
    OpenRecords(0);
    Moved(entry::kCursorDone);
    return 0;
}

void cAddEditRetrieveMgr::OnSpecRun() {
    mShowAll = 0;
    if (OpenRecords(0) != 0) {
        // A search cancelled (or refused): the records shown before stay,
        // and the search form is shown again to be run or cancelled.
        Moved(entry::kCursorDone);
        DoRetrieveCommand(kCmdShowRetrieveSpec);
        return;
    }
    Moved(entry::kCursorDone);
    if (!GetRecordSet() || GetRecordCount() > 0)
        return;
    if (cQuestionMessage(cVantorApp::Current(), kTextNothingFound, entry::kGroupEntry,
                         entry::kStringCaption, -1, MB_YESNO)
            .Execute() == IDYES)
        DoRetrieveCommand(kCmdShowRetrieveSpec);
}

WORD cAddEditRetrieveMgr::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdShowRetrieveSpec:
        // The record is stored before the search form takes its place.
        if (LeaveRecord() != 0)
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
        mShowAll = 1;
        return cAddEditDocMgr::DoCommand(command, a, b, c);
    default:
        return cAddEditDocMgr::DoCommand(command, a, b, c);
    }
}

void cAddEditRetrieveMgr::UpdateMenus(cMenu* menu, WORD word) {
    cAddEditDocMgr::UpdateMenus(menu, word);
    if (menu)
        for (const WORD command : {kCmdShowRetrieveSpec, kCmdSortSpec})
            menu->SetEnabled(command, 1);
}
