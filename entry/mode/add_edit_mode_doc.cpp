/*
 * Holds the record set and cursor that the form and table views of add/edit mode share, and passes
 * commands, redraws and printing to the view being shown. Setup creates both views and then opens
 * the records; mTableViewFlag decides which one GetActiveView answers. Values are read from the
 * cursor's record, and mRecordAccess makes those reads come back empty after an engine failure.
 * Whoever replaces the records must let the cursor go before the set. Status bar texts and
 * navigation buttons are worked out from the cursor's position and the set's count.
 */
#include "entry/mode/add_edit_mode_doc.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/fields/field_help_dialog.h"
#include "entry/mode/add_edit_callbacks.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/field_picture.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_object_data_stream.h"
#include "engine/session/db_record_set.h"
#include "engine/session/engine_error.h"

#include "controls/tools/tool_director.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/picture.h"

using namespace entry;

namespace {

// String numbers in the entry group, loaded by EntryText. kTextNoTableView also serves as the
// status ShowTableView returns after its stop box.
constexpr long kTextPosition = 144;
constexpr long kTextCountUnknown = 145;
constexpr long kTextTotal = 130;
constexpr long kTextNoRecordsInSet = 105;
constexpr long kTextNoTableView = 142;
constexpr long kTextModeTitle = 108;

cString Decimal(DWORD value) {
    cString text;
    text.SetUnsigned(value);
    return text;
}

} // namespace

// The source is kept as a reference and used at each OpenRecords, so it has to outlive this
// document. A viewKind of 1 asks for the table; other values start in the form.
cAddEditModeDoc::cAddEditModeDoc(cDocument* owner, cAddEditRecordSource& source,
                                 cDbAppSession* session, WORD viewKind)
    : cVantorDoc(owner, session, NoDatabase{}), mSource(source),
      mStartInTable(viewKind == 1 ? 1 : 0) {}

cAddEditModeDoc::~cAddEditModeDoc() {
    // The help window's owner is a view: it goes first. The views read the
    // records (a print view among them): they go before them.
    mHelpWindow.reset();
    // A window that was closed but kept by ForgetHelpWindow has to go before the views as well.
    mClosedHelpWindow.reset();
    mTableView.reset();
    mFormView.reset();
    mCallbacks.reset();
    // This record handle is given up while the record set is still held.
    mPreviousRecord.reset();
    // The cursor's record belongs to the set: it goes first.
    mCursor.reset();
    mRecordSet.reset();
}

WORD cAddEditModeDoc::Setup() {
    try {
        mTableView = std::make_unique<cAddEditTableDoc>(this, GetContext());
        mFormView = std::make_unique<cAddEditFormDoc>(this, GetContext());
        mCallbacks = std::make_unique<cAddEditCallbacks>(GetContext(), *this);
    } catch (const cException& failure) {
        // The mode goes on with whatever was created before the failure. Either view may therefore
        // be null, which is why the methods below test them.
        ReportException(failure);
    }
    // The result is not used: the mode also opens without records, and then mCursor and mRecordSet
    // are null.
    OpenRecords(0);
    // A form without fields has no table to open on: the form view is
    // shown, without a word.
    if (mStartInTable && mTableView && mTableView->FormHasFields())
        mTableViewFlag = 1;
    // The wish to start in the table counts once; from here on mTableViewFlag alone tells which
    // view is shown.
    mStartInTable = 0;
    return 1;
}

// Null when creating the view failed in Setup, so callers have to test the answer.
cAddEditDocument* cAddEditModeDoc::GetActiveView() const {
    if (mTableViewFlag)
        return mTableView.get();
    return mFormView.get();
}

cVantorDoc* cAddEditModeDoc::GetViewDocument() {
    return GetActiveView();
}

// The three view commands count as handled even when the switch is refused; the refusal's status
// is not passed on.
WORD cAddEditModeDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdTableView:
        ShowTableView();
        return 1;
    case kCmdFormView:
        ShowFormView();
        return 1;
    case kCmdFormViewOptions:
        if (mTableViewFlag)
            ShowFormView();
        else
            ShowTableView();
        return 1;
    default:
        return cVantorDoc::DoCommand(command, a, b, c);
    }
}

// Returns 0 when the table is shown or there was nothing to switch, otherwise the reason the form
// stays. The table's description is fetched before the form leaves its record, so a form without a
// table view is found out while its editor and record are still untouched.
WORD cAddEditModeDoc::ShowTableView() {
    if (mTableViewFlag || !mTableView || !mFormView)
        return 0;
    cTableViewInfo* description = nullptr;
    try {
        description = mTableView->TableDescription();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    if (!description) {
        cStopMessage(cVantorApp::Current(), kTextNoTableView, kGroupEntry, kStringCaption, -1,
                     MB_OK)
            .Execute();
        return kTextNoTableView;
    }
    // Leaving the record may store what was typed and may be refused. The editor is closed only
    // after this succeeds, so a refused user can still correct the entry.
    if (const WORD refused = mFormView->LeaveRecord())
        return refused;
    if (cEditAccessPanorama* panorama = mFormView->GetEditPanorama())
        panorama->CloseEditField();
    mTableViewFlag = 1;
    ActivateInDatabase();
    return 0;
}

WORD cAddEditModeDoc::ShowFormView() {
    if (!mTableViewFlag || !mTableView || !mFormView)
        return 0;
    // The cell edit is finished while the table is still the active view; a nonzero status leaves
    // the table shown.
    if (const WORD refused = mTableView->FinishCellEdit())
        return refused;
    mTableViewFlag = 0;
    ActivateInDatabase();
    // The form shows the record the table stood on.
    mFormView->Redisplay();
    return 0;
}

void cAddEditModeDoc::Redisplay() {
    if (cAddEditDocument* view = GetActiveView())
        view->Redisplay();
}

// The form is asked first, and its 0 ends the matter without asking the table. A view that does
// not exist raises no objection, so with neither view the answer is 1.
WORD cAddEditModeDoc::Close(WORD a, WORD ask) {
    if (mFormView && mFormView->Close(a, ask) == 0)
        return 0;
    return mTableView ? mTableView->Close(a, ask) : 1;
}

void cAddEditModeDoc::DestroyViews() {
    if (mTableView)
        mTableView->DestroyViews();
    if (mFormView)
        mFormView->DestroyViews();
}

// Sets every state in the table to 0 and hands the same table back; null is accepted and returned.
cMenuTable* cAddEditModeDoc::SetMenuStates(cMenuTable* table) {
    if (table)
        table->SetAllStates(0);
    return table;
}

void cAddEditModeDoc::RefreshContents() {
    if (cAddEditDocument* view = GetActiveView())
        view->RefreshContents();
}

void cAddEditModeDoc::RefreshFonts() {
    if (mFormView)
        mFormView->RefreshFonts();
    if (mTableView)
        mTableView->RefreshFonts();
}

// ---- the records -----------------------------------------------------------------------------

WORD cAddEditModeDoc::OpenRecords(LONG recordNumber) {
    // Without an open session the old records are let go, cursor first, and 1 is returned. Both
    // pointers are then null, unlike after DropRecordAccess, which leaves a cursor without a set.
    cDbAppSession* session = GetContext();
    if (!session || !session->IsOpen()) {
        mCursor.reset();
        mRecordSet.reset();
        return 1;
    }
    try {
        // The new set and cursor are built in locals, so an exception from either leaves the
        // members as they were. The set is declared first because locals are destroyed in reverse
        // order, which lets the new cursor go before its set.
        std::unique_ptr<cDbRecordSet> set = mSource.MakeRecordSet(session);
        auto cursor = std::make_unique<cRecordCursor>(session, set.get(), recordNumber);
        // The old cursor goes before the set it walks.
        mCursor = std::move(cursor);
        mRecordSet = std::move(set);
        // A set from the source is not taken to be all records, so the status bar shows its count
        // only if the set is restricted.
        mAllRecords = 0;
        // The records can be used again (a failure that left the mode
        // without any stays).
        if (mRecordAccess == kAccessDropped || mRecordAccess == kAccessUnreachable)
            mRecordAccess = kAccessUsable;
        return 0;
    } catch (const cEngineError& failure) {
        // A search that was cancelled leaves the records shown before it,
        // without a word; any other failure is classified.
        if (failure.GetStatus() != kEngineUserAbort &&
            ClassifyEngineError(failure.GetStatus()) == kEngineErrorReported)
            ReportException(failure);
        // The status returned is 1 for a cancelled search too, although the earlier records are
        // still there.
        return 1;
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

// Replaces the current set with one made from the session alone and marks it as all records, which
// lets PositionText and UpdateNavigationTools rely on its count. As in OpenRecords, the old pair
// is replaced only once both new objects exist.
WORD cAddEditModeDoc::OpenAllRecordsForNew() {
    cDbAppSession* session = GetContext();
    if (!session)
        return kCursorNoRecordSet;
    try {
        auto set = std::make_unique<cDbRecordSet>(session);
        auto cursor = std::make_unique<cRecordCursor>(session, set.get());
        // The old cursor goes before the set it walks.
        mCursor = std::move(cursor);
        mRecordSet = std::move(set);
        mAllRecords = 1;
        return kCursorDone;
    } catch (const cException& failure) {
        ReportFailure(failure);
    }
    // Reached after a failure that ReportFailure has dealt with, whether or not the user was shown
    // a message.
    return kCursorMoveRefused;
}

// Engine errors pass through ClassifyEngineError, which also changes mRecordAccess and may drop
// the records. Other exceptions are reported and leave the access state alone.
void cAddEditModeDoc::ReportFailure(const cException& failure) {
    if (const auto* engine = dynamic_cast<const cEngineError*>(&failure))
        if (ClassifyEngineError(engine->GetStatus()) == kEngineErrorSilent)
            return;
    ReportException(failure);
}

// Turns an engine status into an access state and tells the caller whether to report it. This is
// more than a lookup: an abort or dropped records also closes the editor and empties the cursor.
// OpenRecords tests for the abort before calling here, because a cancelled search must keep its
// records.
WORD cAddEditModeDoc::ClassifyEngineError(WORD status) {
    switch (status) {
    case kEngineUserAbort:
    case kEngineRecordsDropped:
        // Has to run before the state is set: DropRecordAccess returns at once when the state is
        // already kAccessDropped, and the old set would then stay.
        DropRecordAccess();
        mRecordAccess = kAccessDropped;
        return kEngineErrorSilent;
    case DBERR_CANTOPEN:
    case kEngineRecordsGone:
        mRecordAccess = kAccessUnreachable;
        return kEngineErrorSilent;
    default:
        // The state changes for every status not listed above, so reads show nothing until
        // OpenRecords succeeds. That success clears the dropped and unreachable states but not
        // this one.
        mRecordAccess = kAccessFailed;
        return kEngineErrorReported;
    }
}

WORD cAddEditModeDoc::DropRecordAccess() {
    if (mRecordAccess == kAccessDropped)
        return 1;
    cAddEditDocument* view = GetActiveView();
    // The editor is dropped without storing, and before the cursor is replaced, so it is gone by
    // the time the record under it is.
    if (cEditAccessPanorama* panorama = view ? view->GetEditPanorama() : nullptr)
        panorama->DropEditField();
    // The cursor's record belongs to the set: it goes first.
    mCursor = std::make_unique<cRecordCursor>(GetContext());
    mRecordSet.reset();
    mPreviousRecord.reset();
    mAllRecords = 0;
    if (view)
        view->Redisplay();
    UpdateNavigationTools();
    return 1;
}

// Takes ownership of the set; null is allowed and leaves a cursor without one. The cursor starts
// at position 0, the first record.
void cAddEditModeDoc::UseRecordSet(std::unique_ptr<cDbRecordSet> records) {
    // The cursor's record belongs to the set: it goes first.
    mCursor.reset();
    mRecordSet = std::move(records);
    if (!mRecordSet) {
        mCursor = std::make_unique<cRecordCursor>(GetContext());
        return;
    }
    try {
        mCursor = std::make_unique<cRecordCursor>(GetContext(), mRecordSet.get(), 0);
    } catch (const cException& failure) {
        ReportException(failure);
        // The set is kept even though no cursor could be placed on it, so mRecordSet can be
        // non-null while the cursor has no record.
        mCursor = std::make_unique<cRecordCursor>(GetContext());
    }
}

// Gives the set to the caller, who owns it from then on; the answer is null when there was none.
// The view leaves its record and closes its editor while the cursor still stands on that record.
std::unique_ptr<cDbRecordSet> cAddEditModeDoc::ReleaseRecords() {
    cAddEditDocument* view = GetActiveView();
    if (view)
        view->LeaveRecord();
    if (cEditAccessPanorama* panorama = view ? view->GetEditPanorama() : nullptr)
        panorama->DropEditField();
    mPreviousRecord.reset();
    // The cursor's record belongs to the set: it goes first, its lock
    // given back.
    mCursor.reset();
    std::unique_ptr<cDbRecordSet> records = std::move(mRecordSet);
    // The replacement is in place before Redisplay, so the view draws against a cursor without
    // records and not a null one.
    mCursor = std::make_unique<cRecordCursor>(GetContext());
    Redisplay();
    return records;
}

// Gives 0 both for an empty set and when the engine cannot count, so callers cannot tell the two
// apart.
LONG cAddEditModeDoc::GetRecordCount() const {
    if (!mRecordSet)
        return 0;
    DWORD count = 0;
    if (DbGetRecordCount(mRecordSet->GetSession()->GetSessionNumber(), mRecordSet->GetHandle(),
                         &count) != 0)
        return 0;
    return static_cast<LONG>(count);
}

WORD cAddEditModeDoc::GetAddingRecord() const {
    return mCursor && mCursor->GetState() == kNewRecord ? 1 : 0;
}

void cAddEditModeDoc::SetPreviousRecord(std::unique_ptr<cDbHandle> record) {
    mPreviousRecord = std::move(record);
}

// ---- the current record's values -------------------------------------------------------------

WORD cAddEditModeDoc::GetFieldText(WORD fieldId, cString& text) {
    // Emptied first, so that the early returns below leave no text from an earlier call.
    text = "";
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    // Records that cannot be used show nothing.
    if (mRecordAccess != kAccessUsable)
        return 0;
    if (!record)
        return 1;
    try {
        return record->GetFieldDisplayTextInto(fieldId, text);
    } catch (const cException& failure) {
        // The text is cleared again because the read may have filled part of it before failing.
        text = "";
        ReportException(failure);
        return 1;
    }
}

// Meant for editors: a failed read is reported to the user, then treated as no picture.
// GetFieldPicture reads the same value without a message, since a repaint could otherwise repeat
// it.
std::unique_ptr<cPicture> cAddEditModeDoc::GetPictureAt(WORD fieldId) {
    if (mRecordAccess != kAccessUsable)
        return nullptr;
    try {
        return ReadRecordPicture(mCursor ? mCursor->GetRecord() : nullptr, fieldId);
    } catch (const cException& failure) {
        ReportException(failure);
        return nullptr;
    }
}

std::unique_ptr<cPicture> cAddEditModeDoc::GetFieldPicture(WORD fieldId) {
    // Drawing reports nothing: a picture that cannot be read shows none.
    if (mRecordAccess != kAccessUsable)
        return nullptr;
    try {
        return ReadRecordPicture(mCursor ? mCursor->GetRecord() : nullptr, fieldId);
    } catch (const cException&) {
        return nullptr;
    }
}

// Replaces the record's stored picture. Null is a real value here: SetObjectData then receives an
// empty pointer in place of a data stream. Without a current record nothing is written and
// kCursorNoRecordSet comes back, which the form's StoreEditorText passes on as a refusal.
WORD cAddEditModeDoc::PutPicture(WORD fieldId, const cPicture* picture) {
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    std::unique_ptr<cDbObjectDataStream> data =
        picture ? WriteFieldPicture(GetContext(), *picture) : nullptr;
    GetContext()->Check(record->SetObjectData(fieldId, std::move(data)), __LINE__);
    return 0;
}

void cAddEditModeDoc::GetModeTitle(cString& text) const {
    text = EntryText(kTextModeTitle);
}

// Brings a value assigned to the record onto the screen. The table view does this itself; in the
// form, an open editor on that same field gets the new text, because a redraw would leave the old
// text in the editor.
void cAddEditModeDoc::ShowAssignedValue(WORD field, const cString& text) {
    if (mTableViewFlag && mTableView && mTableView->GetTableView()) {
        mTableView->GetTableView()->ShowAssignedValue(field, text);
        return;
    }
    cAddEditDocument* view = GetActiveView();
    cEditAccessPanorama* panorama = view ? view->GetEditPanorama() : nullptr;
    if (!panorama)
        return;
    cDisplayField* edited = panorama->GetEditedField();
    if (edited && edited->GetFieldId() == field) {
        if (cFieldEditControl* editor = panorama->GetEditField())
            editor->SetText(text);
        return;
    }
    // The value is the record's already: the form only draws it again.
    panorama->Invalidate();
}

// ---- the help window ---------------------------------------------------------------------

void cAddEditModeDoc::SetHelpWindow(std::unique_ptr<cFieldHelpDialog> window) {
    // A closed window is kept until a new one arrives; passing null clears the current window
    // without destroying the closed one.
    if (window)
        mClosedHelpWindow.reset();
    mHelpWindow = std::move(window);
}

void cAddEditModeDoc::ForgetHelpWindow() {
    // The window is moved aside, not destroyed, so its object outlives this call. It goes when
    // another window is set or forgotten, or with the mode.
    mClosedHelpWindow = std::move(mHelpWindow);
}

// ---- printing ------------------------------------------------------------------------------

void cAddEditModeDoc::OnPrintDialog(cCollection& choices) {
    if (cAddEditDocument* view = GetActiveView())
        view->OnPrintDialog(choices);
}

cVantorDoc* cAddEditModeDoc::GetPrintDocument(WORD choice) {
    cAddEditDocument* view = GetActiveView();
    return view ? view->GetPrintDocument(choice) : nullptr;
}

void cAddEditModeDoc::OnPrintEnd(WORD choice, cVantorDoc* view) {
    // The view that printed ends its printing, though another be shown now.
    if (view && view != this)
        view->OnPrintEnd(choice, view);
}

// Returns 0 when printing must not start: there is no view, or the entry on screen could not be
// stored. Each successful start for every record needs an EndFormPrint, which puts the cursor
// back.
WORD cAddEditModeDoc::StartFormPrint(WORD everyRecord) {
    cAddEditDocument* view = GetActiveView();
    mPrintingEveryRecord = 0;
    if (!view)
        return 0;
    if (!everyRecord) {
        // The page shows what the user typed, not only what is stored.
        if (cEditAccessPanorama* panorama = view->GetEditPanorama())
            if (panorama->StoreEditorText() != 0)
                return 0;
        return 1;
    }
    // The other records are read through the cursor: the record shown is
    // stored first, so that nothing typed into it is lost.
    if (view->LeaveRecord() != 0)
        return 0;
    mPrintingEveryRecord = 1;
    // Positions count from 0. Printing from the seventh record remembers 6, and EndFormPrint goes
    // back to 6 after the pages have moved the cursor.
    mRememberedRecord = mCursor ? mCursor->GetPosition() : 0;
    if (mCursor)
        mCursor->GoTo(0);
    return 1;
}

void cAddEditModeDoc::EndFormPrint() {
    if (!mPrintingEveryRecord)
        return;
    // Cleared before the cursor is tested, so that the printing state ends even when there is no
    // cursor to put back.
    mPrintingEveryRecord = 0;
    if (!mCursor)
        return;
    const WORD result = mCursor->GoTo(mRememberedRecord);
    // An empty new record was given up when printing began: the last record
    // stays current, and there is nothing to say.
    if (cAddEditDocument* view = GetActiveView())
        view->Moved(result == kCursorNoSuchRecord ? kCursorDone : result);
}

// ---- the status bar and the tool bar ----------------------------------------------------------

cString cAddEditModeDoc::EntryText(long index) {
    cString text;
    if (cVantorApp* app = cVantorApp::Current())
        app->LoadGroupText(text, static_cast<DWORD>(index), static_cast<WORD>(kGroupEntry));
    return text;
}

cString cAddEditModeDoc::PositionText() {
    cString text(" ");
    if (!mRecordSet)
        return text;
    try {
        const LONG count = GetRecordCount();
        // A count of 0 alone is not enough: while a new record is being added to an empty set, the
        // cursor is not in kNoRecord and the position is shown.
        if (count == 0 && (!mCursor || mCursor->GetState() == kNoRecord)) {
            DWORD total = 0;
            DbGetDatabaseTotal(mRecordSet->GetSession()->GetSessionNumber(), &total);
            // An empty database shows the blank text; a database with records of which none are in
            // the set shows the no-records message.
            return total == 0 ? text : EntryText(kTextNoRecordsInSet);
        }
        text = EntryText(kTextPosition);
        const LONG position = mCursor ? mCursor->GetPosition() : 0;
        // The cursor counts from 0 and the user from 1, so position 4 is shown as 5.
        text.Substitute(Decimal(static_cast<DWORD>(position + 1)), 1);
        if (mAllRecords || mRecordSet->IsRestricted()) {
            // The new record is not in the engine's count yet. With 10 stored records and one
            // being added, the total shown is 11, which matches position 10 being shown as 11.
            const LONG shown = count + (GetAddingRecord() ? 1 : 0);
            text.Substitute(Decimal(static_cast<DWORD>(shown)), 2);
        } else {
            // A set that is neither all records nor restricted has no count to rely on, so a fixed
            // text takes the number's place.
            text.Substitute(EntryText(kTextCountUnknown), 2);
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
    return text;
}

// Shows the total of the whole database, not of the current set. It is empty without a set or when
// the engine cannot give the total.
cString cAddEditModeDoc::TotalText() {
    cString text;
    if (!mRecordSet)
        return text;
    DWORD total = 0;
    if (DbGetDatabaseTotal(mRecordSet->GetSession()->GetSessionNumber(), &total) != 0)
        return text;
    text = EntryText(kTextTotal);
    text.Substitute(Decimal(total), 1);
    return text;
}

void cAddEditModeDoc::UpdatePositionText() {
    cVantorApp* app = cVantorApp::Current();
    if (cVantorStatusBar* bar = app ? app->GetStatusBar() : nullptr)
        bar->SetMessage(PositionText());
}

void cAddEditModeDoc::UpdateTotalText() {
    cVantorApp* app = cVantorApp::Current();
    if (cVantorStatusBar* bar = app ? app->GetStatusBar() : nullptr)
        bar->SetField2(TotalText());
}

void cAddEditModeDoc::RefreshStatus() {
    UpdateNavigationTools();
    UpdatePositionText();
    UpdateTotalText();
}

void cAddEditModeDoc::UpdateNavigationTools() {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    // Only while the tool bar is a view's of this mode.
    if (!tools || !tools->GetTarget() ||
        (tools->GetTarget() != mFormView.get() && tools->GetTarget() != mTableView.get()))
        return;
    // A failed count is 0 here, which turns all four buttons off.
    const LONG count = GetRecordCount();
    const LONG position = mCursor ? mCursor->GetPosition() : 0;
    const bool any = mRecordSet && count > 0;
    const WORD back = any && position > 0 ? 1 : 0;
    // Past the last record is known only where the count is.
    const bool counted = mAllRecords || (mRecordSet && mRecordSet->IsRestricted());
    // With a reliable count of 10, position 8 allows forward and position 9 does not. With an
    // unreliable count forward stays on, and moving past the end is left for the cursor to find
    // out.
    const WORD forward = any && (!counted || position < count - 1) ? 1 : 0;
    tools->EnableControl(kCmdFirstRecord, back);
    tools->EnableControl(kCmdPreviousRecord, back);
    tools->EnableControl(kCmdNextRecord, forward);
    tools->EnableControl(kCmdLastRecord, forward);
}
