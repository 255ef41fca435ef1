#include "query/ret_sort_doc.h"

#include "query/query_ids.h"
#include "query/retrieve_mgr.h"
#include "query/retrieve_options_dialog.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_doc_mgr.h"

#include "engine/document/app_session.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/engine_error.h"

#include "shell/app/vantor_app.h"
#include "shell/core/error_reporter.h"
#include "shell/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/win/user.h"

cRetSortDoc::cRetSortDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session)
    : cEditAccessDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, 0x4300}, {0x2111}),
      mManager(manager), mSpec(std::make_unique<cDbRetrieveSpec>(session)) {}

cRetSortDoc::~cRetSortDoc() = default;

WORD cRetSortDoc::GetFieldValueText(WORD fieldId, cString& text) {
    text = "";
    try {
        return mSpec->GetFieldTextInto(fieldId, text);
    } catch (const cException& failure) {
        text = "";
        ReportException(failure);
        return 1;
    }
}

WORD cRetSortDoc::StoreFieldText(WORD fieldId, const cString& text) {
    mErrorPosition = 0;
    try {
        WORD position = 0;
        const WORD status = mSpec->CheckText(fieldId, text.Buffer(), &position);
        if (status != 0) {
            ReportException(cEngineError(mSpec->GetSessionNumber(), status));
            return status;
        }
        if (position != 0) {
            mErrorPosition = position;
            MessageBeep(0);
            cStopMessage box(cVantorApp::Current(), kTextCriteriaFault, kGroupQueryTexts,
                             entry::kStringCaption, -1, MB_OK);
            cString at;
            at.SetUnsigned(position);
            box.GetText().Substitute(at, 1);
            box.Execute();
            // The caret goes before the faulty character.
            if (cEditAccessEditField* field = GetEditField()) {
                field->SetFocus();
                SendMessage(field->GetHandle(), EM_SETSEL, position - 1, position - 1);
            }
            return 1;
        }
        const WORD stored = mSpec->PutFieldText(fieldId, text.Buffer());
        if (stored == 0)
            mSpecAccepted = 1;
        return stored;
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

cDbRetrieveSpec* cRetSortDoc::GetCommittedSpec() {
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (panorama->StoreEditorText() != 0)
            return nullptr;
    return mSpec.get();
}

void cRetSortDoc::LoadSpec(cDbRetrieveSpec& spec) {
    try {
        mSpec->CopySpecFrom(spec);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    mSpecAccepted = 1;
    Redraw();
}

void cRetSortDoc::Redraw() {
    if (cEditAccessPanorama* panorama = GetEditPanorama()) {
        panorama->CloseEditField();
        panorama->Invalidate();
    }
}

WORD cRetSortDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdRunSpec:
    case kCmdRunSpecTool:
        if (!GetCommittedSpec())
            return 1;
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->CloseEditField();
        return mManager ? mManager->DoRetrieveCommand(command) : 1;
    case kCmdCancelSpec:
    case kCmdCancelDialog:
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->CloseEditField();
        return mManager ? mManager->DoRetrieveCommand(command) : 1;
    case kCmdClearSpec:
        try {
            mSpec->Clear();
        } catch (const cException& failure) {
            ReportException(failure);
            return 1;
        }
        mSpecAccepted = 1;
        Redraw();
        return 1;
    case kCmdSortSpec:
        // The sort chosen here orders the records at Run.
        if (mManager)
            mManager->RunSortDialog();
        return 1;
    case kCmdRetrieveOptions: {
        cRetrieveOptionsDlg dialog(cVantorApp::Current(), mSpec.get());
        if (dialog.Execute() == 2) {
            mSpecAccepted = 1;
            UpdateTitle();
        }
        return 1;
    }
    default:
        return cEditAccessDocument::DoCommand(command, a, b, c);
    }
}

void cRetSortDoc::UpdateMenus(cMenu* menu, WORD word) {
    cEditAccessDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    for (const WORD command : {kCmdRunSpec, kCmdRunSpecTool, kCmdCancelSpec, kCmdClearSpec,
                               kCmdRetrieveOptions, kCmdSortSpec})
        menu->SetEnabled(command, 1);
    // The record commands are the records' view's, not the spec's.
    for (const WORD command : {kCmdShowRetrieveSpec, kCmdShowAllRecords})
        menu->SetEnabled(command, 0);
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
        app->ShowStatusText(BuildRetrieveTitle(*mSpec));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}
