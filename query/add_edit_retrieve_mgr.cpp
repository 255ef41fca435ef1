#include "query/add_edit_retrieve_mgr.h"

#include "query/ret_sort_doc.h"

#include "entry/entry_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_stored_object.h"

#include "shell/app/vantor_app.h"
#include "shell/core/error_reporter.h"
#include "shell/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/menu.h"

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
        SetSpecDocument(std::make_unique<cRetSortDoc>(this, GetDatabase(), GetContext()));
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
    if (InSpecPhase()) {
        SetPhase(1);
        ShowCurrentPhase();
    }
    return cAddEditDocMgr::Close(a, ask);
}

void cAddEditRetrieveMgr::ShowCurrentPhase() {
    ActivateInDatabase();
}

void cAddEditRetrieveMgr::SetRetrieveSpec(cDbRetrieveSpec& spec) {
    mRetrieveSpec->CopySpecFrom(spec);
    // What is run becomes the database's current retrieve spec.
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        if (cDocRetrieveSpec* current = database->GetRetrieveSpec())
            current->CopySpecFrom(spec);
}

std::unique_ptr<cDbRecordSet> cAddEditRetrieveMgr::MakeRecordSet(cDbAppSession* session) {
    if (mShowAll || !mRetrieveSpec)
        return cAddEditDocMgr::MakeRecordSet(session);
    return std::make_unique<cDbRecordSet>(*mRetrieveSpec);
}

void cAddEditRetrieveMgr::OnSpecRun() {
    mShowAll = 0;
    OpenRecords(0);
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
        // The record is stored before the spec takes its place.
        if (LeaveRecord() != 0)
            return 1;
        return DoRetrieveCommand(command);
    case kCmdRunSpec:
    case kCmdRunSpecTool:
    case kCmdCancelSpec:
    case kCmdCancelDialog:
        return DoRetrieveCommand(command);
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
        menu->SetEnabled(kCmdShowRetrieveSpec, 1);
}
