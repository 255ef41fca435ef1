/*
 * Checks the typed retrieve spec, asks for confirmation and deletes the selected records one at a
 * time. The menu command and StartOperation both go through RunDeletion, which calls DeleteRecords
 * only with a spec that passed the check. The hold on the database is taken in Setup and asked for
 * again before each run. Engine errors are dealt with inside DeleteRecords, while other exceptions
 * reach the two entry points, which report them.
 */
#include "massops/massdelete/mass_delete_spec_doc.h"

#include "massops/massops_ids.h"
#include "massops/transfer/copy_thermo_dialog.h"

#include "query/retrieve_mgr.h"

#include "entry/access/edit_access_panorama.h"

#include "engine/document/app_session.h"
#include "engine/engine_ids.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/win/user.h"

#include <memory>

namespace {

cString DeleteText(long text) {
    return AppResourceModule().LoadGroupString(kGroupMassDeleteTexts, text);
}

cVantorStatusBar* StatusBar() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetStatusBar() : nullptr;
}

} // namespace

cMassDeleteSpecDoc::cMassDeleteSpecDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner,
                                       cDbAppSession* session)
    : cRetSortDoc(manager, owner, session, kMenuMassDelete), mHold(session) {
    // The search is not run into records here, nor sorted: Run Deletion
    // is its one way out.
    for (const WORD command :
         {kCmdRunSpec, kCmdRunSpecTool, kCmdCancelSpec, kCmdCancelDialog, kCmdSortSpec})
        DisableCommand(command);
}

cMassDeleteSpecDoc::~cMassDeleteSpecDoc() = default;

WORD cMassDeleteSpecDoc::Setup() {
    return mHold.Take(1);
}

bool cMassDeleteSpecDoc::IsModeCommand(WORD command) {
    // The upper bound is exclusive: with mass delete as mode 6, offsets 0 to 5 from kCmdFirstMode
    // pass and offset 6 does not.
    return command >= kCmdFirstMode && command < kCmdFirstMode + kModeMassDelete;
}

// Mode commands skip cRetSortDoc and go straight to cEditAccessDocument, Run Deletion is handled
// here, and the rest goes to cRetSortDoc.
WORD cMassDeleteSpecDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // The search is the whole of this mode: the user leaves it for another
    // from here.
    if (IsModeCommand(command))
        return cEditAccessDocument::DoCommand(command, a, b, c);
    if (command != kCmdRunDeletion)
        return cRetSortDoc::DoCommand(command, a, b, c);
    try {
        RunDeletion();
    } catch (const cException& failure) {
        ReportException(failure);
    }
    return 1;
}

void cMassDeleteSpecDoc::UpdateMenus(cMenu* menu, WORD word) {
    // The base class goes first so that the enabling below has the last word.
    cRetSortDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    menu->SetEnabled(kCmdRunDeletion, 1);
    // Uses the same test as DoCommand, so the commands enabled here are the ones it lets through.
    for (WORD command = kCmdFirstMode; IsModeCommand(command); ++command)
        menu->SetEnabled(command, 1);
}

void cMassDeleteSpecDoc::StartOperation() {
    try {
        RunDeletion();
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cMassDeleteSpecDoc::RunDeletion() {
    cDbRetrieveSpec* spec = GetCommittedSpec();
    if (!spec)
        return;
    const cSpecCheck check = CheckPrograms(kSpecCheckRetrieve, *spec);
    if (!check.passed) {
        // A failed check may name no field (fieldId 0); the deletion is dropped either way, and
        // the panorama only moves to a field that was named.
        if (check.fieldId)
            if (cEditAccessPanorama* panorama = GetEditPanorama())
                panorama->SelectFieldById(check.fieldId);
        return;
    }
    DeleteRecords(*spec);
}

cString cMassDeleteSpecDoc::Summary(DWORD count, DWORD deleted, DWORD refused) {
    // The singular text needs a single matching record that was deleted. Count 1 with 1 deleted
    // takes it; count 5 with 1 deleted, or count 1 with 0 deleted, takes the counted text.
    cString text =
        count > 1 || deleted != 1 ? DeleteText(kTextMassDeleted) : DeleteText(kTextMassDeletedOne);
    cString number;
    number.SetUnsigned(deleted);
    text.Substitute(number, 1);
    // Refusals add a second sentence after a space, so 4 deleted and 1 refused gives both texts,
    // while 0 refused leaves the first alone.
    if (refused != 0) {
        cString apart = DeleteText(kTextMassNotDeleted);
        number.SetUnsigned(refused);
        apart.Substitute(number, 1);
        text = cString(text.Str() + " " + apart.Str());
    }
    return text;
}

void cMassDeleteSpecDoc::DeleteRecords(cDbRetrieveSpec& spec) {
    if (cVantorStatusBar* bar = StatusBar())
        bar->ClearMessage();
    const cString caption = DeleteText(kTextMassDeleteCaption);
    // Without the hold nothing is counted or asked, and the status bar stays cleared.
    if (!mHold.Take(0))
        return;
    cDbAppSession* session = GetContext();
    // Declared outside the try block, as are the counters, so that the catch block can close the
    // dialog and the summary can still use the numbers after a failure.
    std::unique_ptr<cCopyThermoDlg> progress;
    DWORD done = 0;
    DWORD deleted = 0;
    DWORD refused = 0;
    DWORD count = 0;
    try {
        cDbRecordSet records(spec);
        // The number is read once and serves as the question's figure, the progress total and the
        // loop's limit.
        session->Check(DbGetRecordCount(session->GetSessionNumber(), records.GetHandle(), &count),
                       __LINE__);
        if (count == 0) {
            cInfoMessage box(cVantorApp::Current(),
                             AppResourceModule().LoadGroupString(kGroupMassTexts, kTextNoMatch),
                             caption, MB_OK);
            box.Execute();
            return;
        }
        cQuestionMessage question(cVantorApp::Current(), DeleteText(kTextMassDeleteQuestion),
                                  caption, MB_YESNO);
        cString number;
        number.SetUnsigned(count);
        question.GetText().Substitute(number, 1);
        if (question.Execute() != IDYES)
            return;
        progress = std::make_unique<cCopyThermoDlg>(cVantorApp::Current(), kTemplateDeleteProgress,
                                                    static_cast<LONG>(count), 0);
        progress->Show();
        // A deleted record leaves the set, so the next one to delete stands
        // first, after those the engine refused.
        while (done < count && !progress->GetCancelFlag()) {
            progress->SetProgress(static_cast<LONG>(done + 1));
            WORD status = 0;
            // The position equals the number of refusals so far. With A, B and C where B is
            // refused, the calls use 0 (A goes), 0 (B stays, refused becomes 1) and 1 (C goes).
            std::unique_ptr<cDbHandle> record =
                records.GotoRecord(static_cast<LONG>(refused), &status);
            if (record) {
                const WORD result = record->DeleteRecord();
                // An abort ends the whole run through the catch block below; other nonzero results
                // count as a refusal and the loop goes on.
                if (result == DBERR_USERABORT)
                    throw cEngineError(session->GetSessionNumber(), result);
                if (result == 0)
                    ++deleted;
                else
                    ++refused;
            }
            // Counts every pass, even one that got no record, so the loop ends after at most count
            // passes.
            ++done;
        }
        progress.reset();
    } catch (const cEngineError& failure) {
        // The progress dialog is closed before the error is reported.
        progress.reset();
        // An abort by the user is not reported as an error.
        if (failure.GetStatus() != DBERR_USERABORT)
            ReportException(failure);
        // Records deleted before the failure are still summed up: with 3 gone the summary follows,
        // with none it is left out. A Cancel in the progress dialog does not come through here and
        // gets its summary even at 0.
        if (deleted == 0)
            return;
    }
    if (cVantorStatusBar* bar = StatusBar())
        bar->SetMessage(Summary(count, deleted, refused));
}
