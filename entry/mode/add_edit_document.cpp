#include "entry/mode/add_edit_document.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/fields/field_help_dialog.h"
#include "entry/fields/picture_field_editor.h"
#include "entry/fields/value_list_dlg.h"
#include "entry/mode/add_edit_callbacks.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/command_param.h"
#include "entry/mode/keyboard_abort_pump.h"
#include "entry/mode/record_cursor.h"
#include "entry/mode/record_setting_dlg.h"

#include "controls/edit/mask_edit_buffer.h"
#include "controls/edit/vantor_mask_text.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/engine_error.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/dbstatus.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace entry;

namespace {

constexpr long kTextNoMoreRecords = 148;
constexpr long kTextFirstRecord = 149;
constexpr long kTextRecordInUse = 100;
constexpr long kTextDatabaseLocked = 101;
constexpr long kTextRecordHeldBy = 136;
constexpr long kTextRecordHeldByEnd = 139;
constexpr long kTextRecordChanged = 140;
constexpr long kTextRecordNotAdded = 150;
constexpr long kTextRequiredEmpty = 120;
constexpr long kTextNothingEntered = 123;
constexpr long kTextAskDelete = 118;
constexpr long kTextAskRevert = 134;
constexpr long kTextStopped = 147;
constexpr long kTextStepFailed = 146;
constexpr long kTextOnlyFieldForward = 152;
constexpr long kTextOnlyFieldBackward = 153;
constexpr long kTextPictureRequired = 113;
// The right to delete records.
constexpr WORD kRightDeleteRecords = 3;
// The right to change the record-program settings.
constexpr WORD kRightRecordSettings = 1;

// The engine's answers to a typed value: a question whose Yes keeps the
// value, or a stop box; the status when it is not stored.
struct ValueAnswer {
    WORD answer;
    bool question;
    long text;
    WORD refused;
};
constexpr ValueAnswer kValueAnswers[] = {
    {1, true, 110, 14},
    {2, true, 112, 15},
    {5, true, 116, 18},
    {6, true, 117, 19},
};
// The refusals of a typed value, each naming the field ("%%1") and what it
// takes ("%%2"): its template, its type, the program's words, its check.
constexpr long kTextCheckRefused = 161;
constexpr long kTextTypeRefused = 162;
constexpr long kTextTemplateRefused = 163;
constexpr long kTextProgramRefused = 164;
// What a field of each type takes, for kTextTypeRefused.
constexpr long kTextTakesNumber = 170;
constexpr long kTextTakesMoney = 171;
constexpr long kTextTakesDate = 172;
constexpr long kTextTakesTime = 173;
constexpr long kTextTakesYesNo = 174;
constexpr long kTextTakesText = 175;

// The record commands (0x29nn).
constexpr WORD kRecordCommandGroup = 0x2900;

// Marks a record step under way for as long as it stands.
class StepGuard {
public:
    explicit StepGuard(cAddEditModeDoc& mode) : mMode(mode) { mMode.SetInStep(1); }
    ~StepGuard() { mMode.SetInStep(0); }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    cAddEditModeDoc& mMode;
};

// The Records menu's commands beyond kOfferedCommands, off without usable
// records: Retrieve, Sort.
constexpr WORD kAccessCommands[] = {kCmdShowRetrieveSpec, kCmdSortSpec};

// The tool bar layout of add/edit, with the record moves.
constexpr WORD kToolLayoutAddEdit = 701;

// The commands whose state the views rule (CommandState).
constexpr WORD kOfferedCommands[] = {
    kCmdFirstRecord,  kCmdPreviousRecord, kCmdNextRecord,         kCmdLastRecord,
    kCmdNewRecord,    kCmdDeleteRecord,   kCmdRevertRecord,       kCmdStoreRecord,
    kCmdRereadRecord, kCmdShowAllRecords, kCmdRecordSettings,     kCmdFormViewOptions,
    kCmdGoToRecord,   kCmdGoToField,      kCmdCopyPreviousRecord, kCmdCopyPreviousField,
    kCmdFieldHelp,    kCmdValueList,      kCmdFormView,           kCmdSaveTableLayout,
    kCmdTableFont,    kCmdTableView,      kCmdRemoveInputMask};

} // namespace

cAddEditDocument::cAddEditDocument(cAddEditModeDoc* owner, cDbAppSession* session)
    : cEditAccessDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, 0x2900}, {0x2111},
                          NoDatabase{}),
      mOwner(owner) {}

cAddEditDocument::~cAddEditDocument() = default;

WORD cAddEditDocument::GetToolPaneId() const {
    return kToolLayoutAddEdit;
}

void cAddEditDocument::Activate(cToolDirector* tools) {
    cEditAccessDocument::Activate(tools);
    mOwner->UpdateNavigationTools();
}

cVisual* cAddEditDocument::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* view = cEditAccessDocument::CreateViews(value1, value2, show);
    mOwner->RefreshStatus();
    return view;
}

WORD cAddEditDocument::GetFieldValueText(WORD fieldId, cString& text) {
    return mOwner->GetFieldText(fieldId, text);
}

std::unique_ptr<cPicture> cAddEditDocument::GetFieldPicture(WORD fieldId) {
    return mOwner->GetFieldPicture(fieldId);
}

WORD cAddEditDocument::PutPicture(WORD fieldId, const cPicture* picture) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecord())
        return kCursorNoRecordSet;
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        return mOwner->PutPicture(fieldId, picture);
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
}

// ---- commands and their states -----------------------------------------------------------

bool cAddEditDocument::RefusesCommand(WORD command) {
    // While a record step waits to run, the keys the Escape pump passes on
    // may not start another record command.
    if ((command & 0xFF00) == kRecordCommandGroup && RefusedDuringStep())
        return true;
    // A command the view greys now does nothing.
    return std::find(std::begin(kOfferedCommands), std::end(kOfferedCommands), command) !=
               std::end(kOfferedCommands) &&
           !CommandState(command);
}

void cAddEditDocument::ReportFailure(const cException& failure) {
    // An engine failure sets the record-access state; the owner says whether
    // the user hears of it.
    mOwner->ReportFailure(failure);
}

bool cAddEditDocument::RefusedByRecordAccess(WORD command) const {
    const WORD access = mOwner->GetRecordAccess();
    if (access == kAccessUsable)
        return false;
    switch (command) {
    // The moves, the field's help, reverting and copying a field wait for
    // records that were let go.
    case kCmdFirstRecord:
    case kCmdLastRecord:
    case kCmdNextRecord:
    case kCmdPreviousRecord:
    case kCmdFieldHelp:
    case kCmdRevertRecord:
    case kCmdCopyPreviousField:
        return access == kAccessDropped;
    case kCmdDeleteRecord:
        return access == kAccessDropped || access == kAccessUnreachable;
    default:
        return false;
    }
}

WORD cAddEditDocument::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (RefusedByRecordAccess(command) || RefusesCommand(command))
        return 1;
    try {
        return RunCommand(command, a, b, c);
    } catch (const cException& failure) {
        // The command counts as handled, the failure told (or not) as the
        // record-access state says.
        ReportFailure(failure);
        return 1;
    }
}

WORD cAddEditDocument::RunCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdFirstRecord:
        FirstRecord();
        return 1;
    case kCmdPreviousRecord:
        PreviousRecord();
        return 1;
    case kCmdNextRecord:
        NextRecord();
        return 1;
    case kCmdLastRecord:
        LastRecord();
        return 1;
    case kCmdNewRecord:
        NewRecord();
        return 1;
    case kCmdDeleteRecord:
        DeleteRecord();
        return 1;
    case kCmdRevertRecord:
        RevertRecord();
        return 1;
    case kCmdShowAllRecords:
        // The record is left here; the manager opens every record.
        if (LeaveRecord() != 0)
            return 1;
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->CloseEditField();
        return cEditAccessDocument::DoCommand(command, a, b, c);
    case kCmdCopyPreviousRecord:
        CopyPreviousRecord();
        return 1;
    case kCmdCopyPreviousField:
        CopyPreviousField();
        return 1;
    case kCmdRereadRecord:
        RereadRecord();
        return 1;
    case kCmdStoreRecord:
        StoreAndRunRecordStep();
        return 1;
    case kCmdFieldHelp:
        ShowFieldHelp();
        return 1;
    case kCmdFieldHelpClosed:
        mOwner->ForgetHelpWindow();
        return 1;
    case kCmdRecordSettings:
        EditRecordSettings();
        return 1;
    case kCmdValueList:
        ChooseFieldValue();
        return 1;
    case kCmdRemoveInputMask:
        // The field being edited takes any text from now on (until it is
        // entered again); what it shows stays.
        if (auto* masked = dynamic_cast<cVantorMaskText*>(GetEditField())) {
            const cString shown = masked->GetText();
            masked->SetTemplate(nullptr);
            masked->SetText(shown);
        }
        return 1;
    default:
        return cEditAccessDocument::DoCommand(command, a, b, c);
    }
}

WORD cAddEditDocument::CommandState(WORD command) {
    // Each state asks only what it needs: the menus are brought up to date
    // before every key is looked up.
    cRecordCursor* cursor = mOwner->GetCursor();
    const auto any = [&] { return mOwner->GetRecordSet() && mOwner->GetRecordCount() > 0 ? 1 : 0; };
    const WORD edited = EditedFieldId();
    switch (command) {
    case kCmdFirstRecord:
    case kCmdPreviousRecord:
        return cursor && cursor->GetPosition() > 0 && any() ? 1 : 0;
    case kCmdNextRecord:
    case kCmdLastRecord:
        return any();
    case kCmdNewRecord:
        return mOwner->GetRecordSet() ? 1 : 0;
    case kCmdDeleteRecord:
        return cursor && cursor->GetState() != kNoRecord ? 1 : 0;
    case kCmdRevertRecord:
        return cursor && cursor->GetRecord() ? 1 : 0;
    case kCmdStoreRecord:
        // While the record is taken for a change (locked by this mode).
        return cursor && cursor->GetRecord() && cursor->GetRecord()->GetLockCount() > 0 ? 1 : 0;
    case kCmdRereadRecord:
        return cursor && cursor->GetState() == kStoredRecord ? 1 : 0;
    case kCmdShowAllRecords:
    case kCmdRecordSettings:
    case kCmdFormViewOptions:
        return 1;
    case kCmdGoToRecord:
    case kCmdGoToField:
        // They arrive with their record or field from the query assistant;
        // the menu has none to give them.
        return 0;
    case kCmdCopyPreviousRecord:
        return CanCopyPrevious() ? 1 : 0;
    case kCmdCopyPreviousField:
        return CanCopyPrevious() && GetEditField() ? 1 : 0;
    case kCmdFieldHelp:
        if (!edited || mOwner->GetHelpWindow())
            return 0;
        try {
            return FieldHelpText(edited).IsEmpty() ? 0 : 1;
        } catch (const cException&) {
            // A field whose help cannot be read offers none.
            return 0;
        }
    case kCmdValueList:
        // The values of the field being edited, when it has any.
        return OffersValues(edited);
    case kCmdRemoveInputMask: {
        // While the field being edited has a value and a template.
        const auto* masked = dynamic_cast<const cVantorMaskText*>(GetEditField());
        return masked && masked->IsMasked() &&
                       !cMaskEditBuffer::SkipSpaces(masked->GetBuffer().GetData()).empty()
                   ? 1
                   : 0;
    }
    default:
        return 1;
    }
}

void cAddEditDocument::UpdateMenus(cMenu* menu, WORD word) {
    cEditAccessDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    if (mOwner->GetRecordAccess() != kAccessUsable) {
        // Without usable records the record commands are off (with no field
        // edited the editing commands are already); records that were let
        // go come back through Retrieve and Show All.
        for (const WORD command : kOfferedCommands)
            menu->SetEnabled(command, 0);
        for (const WORD command : kAccessCommands)
            menu->SetEnabled(command, 0);
        if (mOwner->GetRecordAccess() == kAccessDropped) {
            menu->SetEnabled(kCmdShowRetrieveSpec, 1);
            menu->SetEnabled(kCmdShowAllRecords, 1);
        }
        return;
    }
    for (const WORD command : kOfferedCommands)
        menu->SetEnabled(command, CommandState(command));
    // While a field or a cell is edited, Undo is its editor's.
    if (!GetTextEditor() && (!GetEditPanorama() || !GetEditPanorama()->GetEditor()))
        menu->SetEnabled(kEditUndo, 0);
}

WORD cAddEditDocument::OffersValues(WORD field) {
    cDbAppSession* session = GetContext();
    if (!field || !session || !session->GetDatabase())
        return 0;
    try {
        const auto values = session->GetDatabase()->GetFieldValueList(field);
        return values && values->Count() > 0 ? 1 : 0;
    } catch (const cException&) {
        // A field whose values cannot be read offers none.
        return 0;
    }
}

void cAddEditDocument::ShowStop(long text) {
    cStopMessage(cVantorApp::Current(), text, kGroupEntry, kStringCaption, -1, MB_OK).Execute();
}

void cAddEditDocument::ShowStatusMessage(long text) {
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(cAddEditModeDoc::EntryText(text));
}

WORD cAddEditDocument::Moved(WORD result) {
    if (result == kCursorNoSuchRecord)
        ShowStatusMessage(kTextNoMoreRecords);
    if (result == kCursorDone || result == kCursorMoveRefused)
        Redisplay();
    return result;
}

void cAddEditDocument::Redisplay() {
    PlaceEditField();
    mOwner->RefreshStatus();
}

// ---- locking the record ----------------------------------------------------------------

WORD cAddEditDocument::LockForEdit(bool& taken) {
    taken = false;
    cRecordCursor* cursor = mOwner->GetCursor();
    cDbHandle* record = cursor ? cursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    if (record->GetLockCount() > 0)
        return 0;
    WORD marked = 0;
    const WORD status = cursor->Lock(&marked);
    if (status == 0 && marked) {
        // Another user changed the record since it was read: what is shown
        // is read again before anything is typed over it.
        cursor->Unlock();
        Moved(cursor->Revert());
        ShowStatusMessage(kTextRecordChanged);
        return kStatusNotLocked;
    }
    if (status == 0 || status == kEngineLockHeld || status == DBERR_ALREADYLOCKED) {
        taken = true;
        return 0;
    }
    if (status == DBERR_LOCKED) {
        // The status bar names whoever holds the record when the engine knows.
        const cString holder = record->GetRecordText();
        cVantorApp* app = cVantorApp::Current();
        if (app && holder.Length() > 0) {
            cString text = cAddEditModeDoc::EntryText(kTextRecordHeldBy);
            text += holder.Buffer();
            text += cAddEditModeDoc::EntryText(kTextRecordHeldByEnd).Buffer();
            app->ShowStatusText(text);
        } else {
            ShowStatusMessage(kTextRecordInUse);
        }
        return kStatusRecordInUse;
    }
    if (status == DBERR_LOCKREFUSED) {
        ShowStatusMessage(kTextDatabaseLocked);
        return kStatusDatabaseHeld;
    }
    // Any other refusal (a database open read-only) is told in the
    // engine's words.
    ReportException(cEngineError(record->GetSessionNumber(), status, __LINE__));
    return kStatusNotLocked;
}

WORD cAddEditDocument::LockRecord() {
    if (!MayChangeRecords())
        return kStatusNotLocked;
    cRecordCursor* cursor = mOwner->GetCursor();
    cDbHandle* record = cursor ? cursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    if (record->GetLockCount() > 0)
        return 0;
    const WORD status = cursor->Lock(nullptr);
    if (status == 0 || status == kEngineLockHeld || status == DBERR_ALREADYLOCKED)
        return 0;
    ShowStop(status == DBERR_LOCKREFUSED ? kTextDatabaseLocked : kTextRecordInUse);
    return status == DBERR_LOCKREFUSED ? kStatusDatabaseHeld
           : status == DBERR_LOCKED    ? kStatusRecordInUse
                                       : kStatusNotLocked;
}

bool cAddEditDocument::MayChangeRecords() {
    cDbAppSession* session = GetContext();
    return session && session->CheckRight(kRightEditRecords) == 0;
}

WORD cAddEditDocument::BeginRecordEdit(LONG recordNumber, WORD& field) {
    field = 0;
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecordSet())
        return kCursorNoRecordSet;
    if (const WORD moved = cursor->GoTo(recordNumber))
        return moved;
    bool taken = false;
    if (const WORD refused = LockForEdit(taken))
        return refused;
    cDbHandle* record = cursor->GetRecord();
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    // The start step runs as the edit of the record begins, once a lock.
    if (!taken || !record || !callbacks)
        return 0;
    WORD named = 0;
    if (const WORD status =
            RunStep([&] { return AbortableStartStep(*callbacks, *record, &named); }))
        return status;
    if (named == 0)
        return 0;
    field = named;
    WORD next = 0;
    const WORD status = RunFieldChain(recordNumber, named, next);
    if (next)
        field = next;
    return status;
}

WORD cAddEditDocument::TakeRecordForChange() {
    if (!MayChangeRecords())
        return kStatusNoRight;
    cRecordCursor* cursor = mOwner->GetCursor();
    WORD named = 0;
    return BeginRecordEdit(cursor ? cursor->GetPosition() : 0, named);
}

// ---- the field being edited ---------------------------------------------------------------

void cAddEditDocument::SetEditorText(cFieldEditControl& editor, const cString& text) {
    editor.SetText(text);
    // Stored as the field is left, as if typed.
    SendMessage(editor.GetHandle(), EM_SETMODIFY, 1, 0);
}

WORD cAddEditDocument::EditedFieldId() const {
    cEditAccessPanorama* panorama = GetEditPanorama();
    cDisplayField* field = panorama ? panorama->GetEditedField() : nullptr;
    return field ? field->GetFieldId() : WORD{0};
}

cString cAddEditDocument::FieldHelpText(WORD fieldId) {
    cString text;
    GetContext()->GetDatabase()->GetFieldText560(fieldId, text);
    // Trailing blanks say nothing.
    std::string bytes = text.Buffer();
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    return cString(bytes);
}

void cAddEditDocument::ShowFieldHelp() {
    ShowFieldHelp(EditedFieldId());
}

void cAddEditDocument::ShowFieldHelp(WORD field) {
    cDbAppSession* session = GetContext();
    if (!field || !session || !session->GetDatabase())
        return;
    try {
        const cString text = FieldHelpText(field);
        if (session->GetDatabase()->Op1155() == 0) {
            mOwner->SetHelpWindow(nullptr);
            cFieldHelpDialog dialog(this, &text);
            dialog.Prepare();
            dialog.Execute();
            return;
        }
        cFieldHelpDialog* help = mOwner->GetHelpWindow();
        if (!help) {
            auto window = std::make_unique<cFieldHelpWindow>(this, &text);
            window->Prepare();
            window->Execute();
            help = window.get();
            mOwner->SetHelpWindow(std::move(window));
        } else {
            help->SetHelpText(&text);
        }
        // The window keeps clear of the editor it would cover.
        cEditAccessPanorama* panorama = GetEditPanorama();
        const cWindow* window = help->GetWindow();
        if (panorama && panorama->GetEditField() && window && window->GetHandle()) {
            RECT editor{}, shown{}, both{};
            GetWindowRect(panorama->GetEditField()->GetHandle(), &editor);
            GetWindowRect(window->GetHandle(), &shown);
            if (IntersectRect(&both, &editor, &shown))
                help->KeepClearOf(cRect{editor.left, editor.top, editor.right, editor.bottom});
        }
    } catch (const cException& failure) {
        ReportFailure(failure);
    }
}

void cAddEditDocument::SetFormName(const cString& name) {
    cDbFormTask* form = CurrentFormTask();
    if (!form)
        return;
    std::strncpy(form->GetRecord().name, name.Buffer(), DB_MAXITEMNAME);
    form->GetRecord().name[DB_MAXITEMNAME] = '\0';
}

void cAddEditDocument::ChooseFieldValue() {
    const WORD field = EditedFieldId();
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (!field || !panorama || !panorama->GetEditField())
        return;
    try {
        cDbDatabase* database = GetContext()->GetDatabase();
        const std::unique_ptr<cOrderedCollection> values = database->GetFieldValueList(field);
        cValueListDlg dialog(this, database->GetFieldLabelString(field), values.get());
        if (dialog.Execute() != 2 || !dialog.GetChosenValue())
            return;
        SetEditorText(*panorama->GetEditField(), *dialog.GetChosenValue());
    } catch (const cException& failure) {
        ReportFailure(failure);
    }
}

void cAddEditDocument::EditRecordSettings() {
    cDbAppSession* session = GetContext();
    if (!session || !session->GetDatabase())
        return;
    try {
        if (session->CheckRight(kRightRecordSettings) != 0)
            return;
        cDbDatabase* database = session->GetDatabase();
        WORD first = 0, second = 0;
        database->RecordOp1081(&first, &second);
        DWORD number = 0;
        session->Check(DbGetSessionSetting(session->GetSessionNumber(), &number), __LINE__);
        cRecordSettingDlg dialog(this, first, second, number);
        if (dialog.Execute() != 2)
            return;
        if (dialog.GetFirstSwitch() != first || dialog.GetSecondSwitch() != second)
            database->RecordOp1082(dialog.GetFirstSwitch(), dialog.GetSecondSwitch());
        if (dialog.GetNumber() != number)
            session->Check(DbSetSessionSetting(session->GetSessionNumber(), dialog.GetNumber()),
                           __LINE__);
    } catch (const cException& failure) {
        ReportFailure(failure);
    }
}

// ---- the field steps ------------------------------------------------------------------------

WORD cAddEditDocument::RefusedDuringStep() {
    if (!mOwner->GetInStep())
        return 0;
    // A key the Escape pump passed on while a step waits to run.
    MessageBeep(0);
    return kStatusStopped;
}

WORD cAddEditDocument::BeginFieldEdit(WORD fieldId) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    mOwner->SetAcceptWord(0);
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecord())
        return 0;
    try {
        const WORD refused = TakeRecordForChange();
        // An open help window follows the field entered.
        if (cFieldHelpDialog* help = mOwner->GetHelpWindow(); !refused && help) {
            const cString text = FieldHelpText(fieldId);
            help->SetHelpText(&text);
        }
        return refused;
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
}

WORD cAddEditDocument::ReportStepStatus(WORD status) {
    switch (status) {
    case kStatusStopped:
        ShowStatusMessage(kTextStopped);
        break;
    case kStatusStepFailed:
        ShowStatusMessage(kTextStepFailed);
        break;
    case kStatusNoNextField:
        ShowStatusMessage(kTextOnlyFieldForward);
        break;
    case kStatusNoPreviousField:
        ShowStatusMessage(kTextOnlyFieldBackward);
        break;
    default:
        break;
    }
    return status;
}

template <class Step> WORD cAddEditDocument::RunStep(Step&& step) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    WORD status = 0;
    {
        const StepGuard guard(*mOwner);
        status = step();
    }
    if (status == 0)
        return 0;
    return ReportStepStatus(status == kEngineUserAbort ? kStatusStopped : kStatusStepFailed);
}

WORD cAddEditDocument::NamedField(cDbHandle& record) {
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    try {
        return callbacks ? callbacks->GetStepField(record) : WORD{0};
    } catch (const cException& failure) {
        ReportFailure(failure);
        return 0;
    }
}

cDbHandle* cAddEditDocument::StepRecord(LONG recordNumber) {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecordSet() || !mOwner->GetCallbacks())
        return nullptr;
    if (cursor->GoTo(recordNumber) != 0)
        return nullptr;
    cDbHandle* record = cursor->GetRecord();
    // Programs run only over a record taken for the edit.
    return record && record->GetLockCount() > 0 ? record : nullptr;
}

WORD cAddEditDocument::LeaveField(WORD fieldId, WORD& named) {
    return NextFieldToVisit(fieldId, named);
}

WORD cAddEditDocument::NextFieldToVisit(WORD field, WORD& next) {
    cRecordCursor* cursor = mOwner->GetCursor();
    next = 0;
    return cursor ? CheckFieldKind(cursor->GetPosition(), field, next) : WORD{0};
}

WORD cAddEditDocument::CheckFieldKind(LONG recordNumber, WORD field, WORD& next) {
    next = 0;
    if (field == 0)
        return 0;
    WORD named = 0;
    if (const WORD status = RunRecordSteps(recordNumber, field, named))
        return status;
    if (named != 0) {
        next = named;
        return 0;
    }
    return RunFieldChain(recordNumber, field, next);
}

WORD cAddEditDocument::RunFieldStep(LONG recordNumber, WORD field, WORD& next) {
    next = 0;
    if (field == 0)
        return 0;
    cDbHandle* record = StepRecord(recordNumber);
    if (!record)
        return 0;
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(cString());
    if (const WORD status =
            RunStep([&] { return AbortableFieldStep(*callbacks, *record, field, 0, 0); }))
        return status;
    next = NamedField(*record);
    return 0;
}

WORD cAddEditDocument::RunFieldChain(LONG recordNumber, WORD field, WORD& next) {
    next = 0;
    // Two gotos naming each other would never end: each field runs once.
    std::vector<WORD> visited;
    WORD current = field;
    while (current != 0 && std::find(visited.begin(), visited.end(), current) == visited.end()) {
        visited.push_back(current);
        WORD named = 0;
        if (const WORD status = RunFieldStep(recordNumber, current, named))
            return status;
        if (named == 0)
            break;
        next = named;
        current = named;
    }
    return 0;
}

WORD cAddEditDocument::RunRecordSteps(LONG recordNumber, WORD field, WORD& next) {
    next = 0;
    cDbAppSession* session = GetContext();
    if (field == 0 || !session || !session->GetDatabase())
        return 0;
    cDbHandle* record = StepRecord(recordNumber);
    if (!record)
        return 0;
    WORD again = 0, run = 0;
    WORD changed = 0;
    try {
        session->GetDatabase()->RecordOp1081(&again, &run);
        changed = mOwner->GetCursor()->GetRecordFlag();
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kStatusStepFailed;
    }
    // Only a record holding a change has steps to run.
    if (run == 0 || changed != 1)
        return 0;
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    if (const WORD status =
            RunStep([&] { return AbortableFieldProgramStep(*callbacks, *record, field, 0, 0); }))
        return status;
    if (again != 0)
        if (const WORD status = RunStep([&] { return AbortableEditStep(*callbacks, *record); }))
            return status;
    const WORD named = NamedField(*record);
    return named ? RunFieldChain(recordNumber, named, next) : WORD{0};
}

WORD cAddEditDocument::CheckRecord(LONG recordNumber, WORD field, WORD& next) {
    next = 0;
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (!cursor->GetRecordSet())
        return 0;
    if (!cursor->GetRecord())
        return kStatusAlreadyFirst;
    if (cursor->GetRecord()->GetLockCount() != 1)
        return kCursorNotLockedOnce;
    if (const WORD status = RunRecordSteps(recordNumber, field, next))
        return status;
    if (cursor->GetState() == kNewRecord) {
        WORD named = 0;
        if (const WORD status = CollectKeyFields(recordNumber, field, named))
            return status;
        if (named)
            next = named;
    }
    cDbHandle* record = StepRecord(recordNumber);
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    if (!record || !callbacks)
        return 0;
    return RunStep([&] { return AbortableClosingStep(*callbacks, *record); });
}

template <class Choose>
WORD cAddEditDocument::RunCollected(LONG recordNumber, WORD, WORD& next, Choose&& choose) {
    next = 0;
    cDbAppSession* session = GetContext();
    cDbDatabase* database = session ? session->GetDatabase() : nullptr;
    if (!database || !StepRecord(recordNumber))
        return 0;
    std::vector<WORD> fields;
    try {
        const WORD count = database->GetFieldCount();
        for (WORD index = 0; index < count; ++index) {
            const WORD id = database->GetFieldIdByIndex(index);
            if (id != 0 && std::find(fields.begin(), fields.end(), id) == fields.end() &&
                choose(*database, id))
                fields.push_back(id);
        }
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kStatusStepFailed;
    }
    for (const WORD id : fields) {
        WORD named = 0;
        if (const WORD status = RunFieldStep(recordNumber, id, named))
            return status;
        if (named)
            next = named;
    }
    return 0;
}

WORD cAddEditDocument::CollectFields(LONG recordNumber, WORD field, WORD& next) {
    return RunCollected(recordNumber, field, next, [](cDbDatabase& database, WORD id) {
        return database.GetFieldAttr1072(id) == 1;
    });
}

WORD cAddEditDocument::CollectKeyFields(LONG recordNumber, WORD field, WORD& next) {
    return RunCollected(recordNumber, field, next, [this](cDbDatabase& database, WORD id) {
        return database.Op1140(id) == 1 || !FieldCheck(id).IsEmpty();
    });
}

bool cAddEditDocument::AcceptsEntry(WORD fieldId) {
    cDbAppSession* session = GetContext();
    BYTE skipped = 0, protect = 0;
    // A field whose attributes cannot be read is entered as any other.
    if (!session ||
        DbGetFieldEntryAttributes(session->GetSessionNumber(), fieldId, &skipped, &protect) != 0)
        return true;
    return skipped == 0 && protect == 0;
}

void cAddEditDocument::OnNoOtherField(bool forward) {
    ShowStatusMessage(forward ? kTextOnlyFieldForward : kTextOnlyFieldBackward);
}

WORD cAddEditDocument::RunEditStep() {
    cRecordCursor* cursor = mOwner->GetCursor();
    cDbHandle* record = cursor ? cursor->GetRecord() : nullptr;
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    if (!record || !callbacks)
        return 0;
    return RunStep([&] { return AbortableEditStep(*callbacks, *record); });
}

void cAddEditDocument::ShowFieldStop(long text, WORD fieldId, const cString& what) {
    cStopMessage box(cVantorApp::Current(), text, kGroupEntry, kStringCaption, -1, MB_OK);
    cString label;
    try {
        label = GetContext()->GetDatabase()->GetFieldLabelString(fieldId);
    } catch (const cException&) {
        // A box without the field's name still tells what was refused.
    }
    box.GetText().Substitute(label, 1);
    box.GetText().Substitute(what, 2);
    box.Execute();
}

cString cAddEditDocument::FieldTemplate(WORD fieldId) {
    cString pattern;
    if (const std::unique_ptr<cDbHandle> patterns =
            GetContext()->GetDatabase()->GetFieldSpec40(nullptr))
        patterns->GetFieldTextInto(fieldId, pattern);
    return pattern;
}

cString cAddEditDocument::FieldCheck(WORD fieldId) {
    cString check;
    if (const std::unique_ptr<cDbHandle> checks =
            GetContext()->GetDatabase()->GetFieldSpec24(nullptr))
        checks->GetFieldTextInto(fieldId, check);
    // A leading "!" is the required mark, not part of what the field takes.
    std::string_view text = check.Buffer();
    if (!text.empty() && text.front() == '!')
        text.remove_prefix(1);
    return cString(std::string(text));
}

cString cAddEditDocument::FieldTypeText(WORD fieldId) {
    struct TypeText {
        WORD type;
        long text;
    };
    static constexpr TypeText kTypes[] = {
        {DBTYPE_NUMBER, kTextTakesNumber}, {DBTYPE_MONEY, kTextTakesMoney},
        {DBTYPE_DATE, kTextTakesDate},     {DBTYPE_TIME, kTextTakesTime},
        {DBTYPE_YESNO, kTextTakesYesNo},
    };
    const WORD type = GetContext()->GetDatabase()->GetFieldInfo(fieldId);
    for (const TypeText& known : kTypes)
        if (known.type == type)
            return cAddEditModeDoc::EntryText(known.text);
    return cAddEditModeDoc::EntryText(kTextTakesText);
}

WORD cAddEditDocument::StoreTypedValue(cDbHandle& record, WORD fieldId, const cString& text) {
    // The template holds what is typed wherever it is typed: a text that
    // does not fit it (typed past the editor, or set there) is refused here.
    const cString pattern = FieldTemplate(fieldId);
    if (!pattern.IsEmpty() && !cMaskEditBuffer::SkipSpaces(text.Buffer()).empty()) {
        std::string data;
        std::string_view mask = pattern.Buffer();
        if (!mask.empty() && mask.front() == '!')
            mask.remove_prefix(1);
        if (cMaskEditBuffer::ExtractData(data, text.Buffer(), mask) != 0) {
            ShowFieldStop(kTextTemplateRefused, fieldId, pattern);
            return kStatusPictureRequired;
        }
    }
    cAddEditCallbacks* callbacks = mOwner->GetCallbacks();
    const DWORD toldBefore = callbacks ? callbacks->GetMessageCount() : 0;
    const WORD answer = record.Op1049(fieldId, text, mOwner->GetAcceptWord());
    if (answer == DBACCEPT_STORED)
        return 0;
    if (answer == DBACCEPT_CHECK) {
        ShowFieldStop(kTextCheckRefused, fieldId, FieldCheck(fieldId));
        return kStatusEntryRefused;
    }
    if (answer == DBACCEPT_REFUSED) {
        // The program tells why it refuses in its own words; without them
        // the text is not of the field's type.
        if (callbacks && callbacks->GetMessageCount() != toldBefore)
            ShowFieldStop(kTextProgramRefused, fieldId, callbacks->GetLastMessage());
        else
            ShowFieldStop(kTextTypeRefused, fieldId, FieldTypeText(fieldId));
        return kStatusPictureRequired;
    }
    for (const ValueAnswer& known : kValueAnswers) {
        if (known.answer != answer)
            continue;
        if (known.question) {
            cQuestionMessage question(cVantorApp::Current(), known.text, kGroupEntry,
                                      kStringCaption, -1, MB_YESNO);
            question.GetText().Substitute(GetContext()->GetDatabase()->GetFieldLabelString(fieldId),
                                          1);
            if (question.Execute() != IDYES)
                return known.refused;
            // Kept: stored again, the engine told the user accepted it.
            if (answer == DBACCEPT_CONFIRM)
                mOwner->SetAcceptWord(1);
            return record.Op1049(fieldId, text, 1) == DBACCEPT_STORED ? 0 : known.refused;
        }
        ShowFieldStop(known.text, fieldId, cString());
        return known.refused;
    }
    return kStatusNotStored;
}

WORD cAddEditDocument::StoreFieldText(WORD fieldId, const cString& text) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    cDbAppSession* session = GetContext();
    cRecordCursor* cursor = mOwner->GetCursor();
    cDbHandle* record = cursor ? cursor->GetRecord() : nullptr;
    if (!session || !record)
        return kCursorNoRecordSet;
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        return StoreTypedValue(*record, fieldId, text);
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
}

// ---- leaving the record ----------------------------------------------------------------------

WORD cAddEditDocument::LeaveRecord() {
    // The field (in the table, the cell) being edited is left first: its
    // text stored, its program run on the record.
    if (const WORD refused = FinishFieldEdit())
        return refused;
    return SaveRecord();
}

WORD cAddEditDocument::SaveRecord() {
    // Records that cannot be used have nothing to store.
    if (mOwner->GetRecordAccess() != kAccessUsable)
        return 0;
    cRecordCursor* cursor = mOwner->GetCursor();
    cDbHandle* record = cursor ? cursor->GetRecord() : nullptr;
    if (!record || record->GetLockCount() == 0)
        return 0;
    // The record steps and the closing step come before the store.
    WORD named = 0;
    const WORD checked = CheckRecord(cursor->GetPosition(), EditedFieldId(), named);
    if (checked != 0 && checked != kCursorNotLockedOnce)
        return checked;
    WORD result = kCursorMoveRefused;
    try {
        result = cursor->Commit();
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    if (result != kCursorDone && result != kCursorNotLockedOnce && result != kCursorNothingToAdd)
        return ReportSaveStatus(result);
    cursor->Unlock();
    return 0;
}

WORD cAddEditDocument::ReportSaveStatus(WORD status) {
    if (status == kCursorAddRefused) {
        // The engine names the field the record was refused for: one that
        // must be filled in and is empty, or one whose value does not meet
        // its check. The box says which and what it takes.
        cRecordCursor* cursor = mOwner->GetCursor();
        const WORD field = cursor ? cursor->GetRequiredField() : WORD{0};
        cString value;
        try {
            if (field && cursor->GetRecord())
                cursor->GetRecord()->GetFieldTextInto(field, value);
        } catch (const cException&) {
            // A value that cannot be read counts as empty.
        }
        if (cMaskEditBuffer::SkipSpaces(value.Buffer()).empty())
            ShowFieldStop(kTextRequiredEmpty, field, cString());
        else
            ShowFieldStop(kTextCheckRefused, field, FieldCheck(field));
        // The user is put on the field the engine named (on a form without
        // it, on its first field to enter).
        RebuildEditors(field);
        return status;
    }
    if (status == kCursorNothingToAdd)
        ShowStop(kTextNothingEntered);
    else if (status != kCursorNotLockedOnce)
        ShowStop(kTextRecordNotAdded);
    return status;
}

WORD cAddEditDocument::Close(WORD a, WORD ask) {
    if (LeaveRecord() != 0)
        return 0;
    return cEditAccessDocument::Close(a, ask);
}

// ---- moving through the records ------------------------------------------------------------

WORD cAddEditDocument::DropEmptyNewRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || cursor->GetState() != kNewRecord)
        return kCursorNoSuchRecord;
    // Nothing was entered in it (it would have been added): the record
    // before it, the last one stored, is shown instead.
    mOwner->SetPreviousRecord(nullptr);
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->DropEditField();
    if (cursor->GetRecord() && cursor->GetRecord()->GetLockCount() > 0)
        cursor->Unlock();
    return Moved(cursor->GoTo(mOwner->GetRecordCount() - 1));
}

WORD cAddEditDocument::FirstRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    if (cursor->GetState() == kNewRecord)
        return DropEmptyNewRecord();
    if (cursor->GetState() == kStoredRecord && cursor->GetPosition() == 0) {
        ShowStatusMessage(kTextFirstRecord);
        return kStatusAlreadyFirst;
    }
    return Moved(cursor->GoTo(0));
}

WORD cAddEditDocument::PreviousRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    if (cursor->GetState() == kNewRecord)
        return DropEmptyNewRecord();
    const LONG position = cursor->GetPosition();
    if (position == 0)
        return Moved(kCursorNoSuchRecord);
    return Moved(cursor->GoTo(position - 1));
}

WORD cAddEditDocument::NextRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    // A new record is the last one: the editor stays on it.
    if (cursor->GetState() == kNewRecord)
        return Moved(kCursorNoSuchRecord);
    if (const WORD refused = LeaveRecord())
        return refused;
    return Moved(cursor->Next());
}

WORD cAddEditDocument::LastRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (cursor->GetState() == kNewRecord)
        return Moved(kCursorNoSuchRecord);
    if (const WORD refused = LeaveRecord())
        return refused;
    const WORD result = cursor->GoToLast();
    // An empty set has no last record to go to, and nothing to say so.
    if (result == kCursorNoSuchRecord)
        return kCursorDone;
    return Moved(result);
}

WORD cAddEditDocument::GoToRecord(LONG recordNumber) {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    return Moved(cursor->GoTo(recordNumber));
}

WORD cAddEditDocument::GoToRecordNumber(const cCommandParam& param) {
    // Record n is position n - 1; there is no record 0.
    const LONG number = param.GetFarValue();
    return number < 1 ? Moved(kCursorNoSuchRecord) : GoToRecord(number - 1);
}

WORD cAddEditDocument::GoToNamedField(const cCommandParam&) {
    return 0;
}

// ---- new, deleted and reverted records ----------------------------------------------------------

WORD cAddEditDocument::NewRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    try {
        if (!MayChangeRecords())
            return kStatusNoRight;
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    // The record shown before is kept for copying from the new one.
    mOwner->SetPreviousRecord(nullptr);
    if (cDbHandle* shown = cursor->GetState() == kStoredRecord ? cursor->GetRecord() : nullptr) {
        try {
            std::unique_ptr<cDbHandle> copy = GetContext()->NewRecordHandle();
            copy->CopyValuesFrom(*shown);
            mOwner->SetPreviousRecord(std::move(copy));
        } catch (const cException& failure) {
            ReportFailure(failure);
        }
    }
    // A new record is added to every record: on a found set the mode shows
    // every record first, so that a record the search would not find is
    // never shown as one of its records.
    if (!mOwner->GetAllRecords())
        return Moved(mOwner->OpenAllRecordsForNew());
    return Moved(cursor->NewRecord());
}

bool cAddEditDocument::CanCopyPrevious() const {
    cRecordCursor* cursor = mOwner->GetCursor();
    return mOwner->GetPreviousRecord() && cursor && cursor->GetState() == kNewRecord &&
           cursor->GetRecord();
}

WORD cAddEditDocument::CopyPreviousRecord() {
    if (!mOwner->GetCursor())
        return kCursorNoRecordSet;
    if (!CanCopyPrevious())
        return kStatusNothingToCopy;
    return CopyIntoRecord(*mOwner->GetPreviousRecord());
}

WORD cAddEditDocument::CopyIntoRecord(cDbHandle& values) {
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        mOwner->GetCursor()->GetRecord()->CopyFieldsFrom(values);
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    // The values came in from elsewhere: the programs of the fields that
    // take part in the field steps run on them, as if each was typed.
    WORD named = 0;
    const WORD stepped = CollectFields(mOwner->GetCursor()->GetPosition(), 0, named);
    // The view and the field being edited show the copied values.
    Moved(kCursorDone);
    return stepped;
}

WORD cAddEditDocument::CopyPreviousField() {
    if (!mOwner->GetCursor())
        return kCursorNoRecordSet;
    cEditAccessPanorama* panorama = GetEditPanorama();
    cFieldEditControl* editor = panorama ? panorama->GetEditField() : nullptr;
    cDisplayField* field = panorama ? panorama->GetEditedField() : nullptr;
    if (!CanCopyPrevious() || !editor || !field)
        return kStatusNothingToCopy;
    try {
        cString text;
        mOwner->GetPreviousRecord()->GetFieldTextInto(field->GetFieldId(), text);
        SetEditorText(*editor, text);
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    return 0;
}

WORD cAddEditDocument::RereadRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || cursor->GetState() == kNoRecord)
        return kCursorNoRecordSet;
    // What was typed is stored first, so nothing is lost; the record is
    // then read as it is stored now, with other users' changes.
    if (const WORD refused = LeaveRecord())
        return refused;
    if (cursor->GetState() != kStoredRecord)
        return 0;
    return Moved(cursor->Revert());
}

WORD cAddEditDocument::StoreAndRunRecordStep() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecord())
        return kCursorNoRecordSet;
    try {
        if (!MayChangeRecords())
            return kStatusNoRight;
        if (const WORD refused = StoreTypedText())
            return refused;
        if (const WORD refused = LockRecord())
            return refused;
        if (const WORD step = RunEditStep())
            return step;
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    // The record's programs may have changed what the fields show.
    return Moved(kCursorDone);
}

WORD cAddEditDocument::DeleteRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    // A found set with nothing in it has nothing to delete.
    if (!mOwner->GetAllRecords() && mOwner->GetRecordSet() && mOwner->GetRecordCount() == 0)
        return kStatusSetEmpty;
    if (cursor->GetState() == kNoRecord)
        return kCursorNoRecordSet;
    const LONG position = cursor->GetPosition();
    const bool stored = cursor->GetState() == kStoredRecord;
    // A stored record is taken before the user is asked, so that a Yes is
    // never answered with a refusal.
    bool lockedHere = false;
    if (stored) {
        try {
            cDbAppSession* session = GetContext();
            if (!session || session->CheckRight(kRightDeleteRecords) != 0)
                return kStatusNoDeleteRight;
            lockedHere = cursor->GetRecord()->GetLockCount() == 0;
            if (const WORD refused = LockRecord())
                return refused;
        } catch (const cException& failure) {
            ReportFailure(failure);
            return kCursorMoveRefused;
        }
    }
    if (cQuestionMessage(cVantorApp::Current(), kTextAskDelete, kGroupEntry, kStringCaption, -1,
                         MB_YESNO)
            .Execute() != IDYES) {
        if (lockedHere)
            cursor->Unlock();
        return kStatusStopped;
    }
    if (!stored) {
        // Nothing stored to delete: the new record is dropped.
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->DropEditField();
        return Moved(cursor->GoTo(position > 0 ? position - 1 : 0));
    }
    try {
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->DropEditField();
        cursor->GetRecord()->DeleteRecord();
    } catch (const cException& failure) {
        ReportFailure(failure);
        return kCursorMoveRefused;
    }
    // The help of a field of the record deleted closes with it.
    mOwner->SetHelpWindow(nullptr);
    mOwner->OpenRecords(position > 0 ? position - 1 : 0);
    // The only record of a found set gone: the set is empty.
    if (!mOwner->GetAllRecords() && mOwner->GetRecordSet() && mOwner->GetRecordCount() == 0) {
        Moved(kCursorDone);
        return kStatusSetEmpty;
    }
    return Moved(kCursorDone);
}

WORD cAddEditDocument::RevertRecord() {
    cRecordCursor* cursor = mOwner->GetCursor();
    if (!cursor || !cursor->GetRecord())
        return kCursorNoRecordSet;
    if (cQuestionMessage(cVantorApp::Current(), kTextAskRevert, kGroupEntry, kStringCaption, -1,
                         MB_YESNO)
            .Execute() != IDYES)
        return kStatusStopped;
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->DropEditField();
    if (cursor->GetRecord()->GetLockCount() > 0)
        cursor->Unlock();
    return Moved(cursor->Revert());
}

WORD cAddEditDocument::StorePictureEdit(cPictureFieldEditor& editor) {
    const WORD id = editor.GetFieldId();
    cDbAppSession* session = GetContext();
    if (!session || !session->GetDatabase())
        return 0;
    const WORD required = session->GetDatabase()->Op1140(id);
    if (!required && !editor.GetChanged())
        return 0;
    if (required && !editor.GetPicture()) {
        ShowFieldStop(kTextPictureRequired, id, cString());
        editor.SetFocus();
        return kStatusPictureRequired;
    }
    if (!editor.GetChanged())
        return 0;
    if (const WORD refused = PutPicture(id, editor.GetPicture()))
        return refused;
    editor.SetChanged(0);
    return 0;
}

WORD cAddEditDocument::StoreTypedText() {
    cEditAccessPanorama* panorama = GetEditPanorama();
    return panorama ? panorama->StoreEditorText() : WORD{0};
}
