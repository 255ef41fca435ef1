/*
 * Runs the add/edit mode over one record set: a cursor walks the set, and commands move it, change
 * its record, or swap the form for a table laid over it. A change passes the rights check and
 * takes the record's lock; LeaveRecord later commits it and gives the lock back. Moves stop when
 * LeaveRecord refuses, and end in Moved, which redraws and refreshes the status. The cursor's
 * record belongs to the set, so the cursor is let go first. Engine exceptions are mostly reported
 * here and turned into status words.
 */
#include "entry/mode/add_edit_doc_mgr.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/fields/field_help_dialog.h"
#include "entry/fields/value_list_dlg.h"
#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/mode/add_edit_callbacks.h"
#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_table_print_view.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/command_param.h"
#include "entry/mode/field_picture.h"
#include "entry/mode/keyboard_abort_pump.h"
#include "entry/mode/record_cursor.h"
#include "entry/mode/record_setting_dlg.h"
#include "entry/table/table_view_info.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "engine/document/app_session.h"
#include "engine/document/task_manager.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_object_data_stream.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/engine_error.h"

#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/dbstatus.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>

using namespace entry;

namespace {

// Numbers of texts in the entry group: GroupText loads them for the status bar, and the message
// boxes take them together with kGroupEntry.
constexpr long kTextPosition = 144;
constexpr long kTextCountUnknown = 145;
constexpr long kTextTotal = 130;
constexpr long kTextNoRecordsInSet = 105;
constexpr long kTextNoMoreRecords = 148;
constexpr long kTextFirstRecord = 149;
constexpr long kTextRecordInUse = 100;
constexpr long kTextDatabaseLocked = 101;
constexpr long kTextRecordHeldBy = 136;
constexpr long kTextRecordHeldByEnd = 139;
constexpr long kTextRecordChanged = 140;
constexpr long kTextRecordNotAdded = 150;
constexpr long kTextRequiredEmpty = 120;
constexpr long kTextAskDelete = 118;
constexpr long kTextAskRevert = 134;
// ShowTableView also returns this number as its status, so it has to stay nonzero and fit a WORD.
constexpr long kTextNoTableView = 142;
constexpr long kTextTableLayoutDamaged = 160;
// The caption of the engine's refusals.
constexpr long kStringEngineCaption = 106;
// A question answered No.
constexpr WORD kAnsweredNo = 20;
// The rights to change records and to delete them.
constexpr WORD kRightEditRecords = 6;
constexpr WORD kRightDeleteRecords = 3;
// The right to change the record-program settings.
constexpr WORD kRightRecordSettings = 1;
// A change refused: the record was not locked (or, asked at once, the right
// is missing); another user holds it; the whole database is held elsewhere;
// the user may not change records.
constexpr WORD kLockNotTaken = 1;
constexpr WORD kRecordInUse = 9;
constexpr WORD kDatabaseHeld = 10;
constexpr WORD kNoEditRight = 23;
// A delete refused for the missing right.
constexpr WORD kNoDeleteRight = 3;
// A record step stopped by Escape answers kAnsweredNo's 20; one that failed.
constexpr WORD kStepFailed = 27;
constexpr long kTextStopped = 147;
constexpr long kTextStepFailed = 146;
constexpr long kTextOnlyFieldForward = 152;
constexpr long kTextOnlyFieldBackward = 153;
// A typed value the engine would not store, for an answer not known here.
constexpr WORD kValueNotStored = 13;

// The engine's answers to a typed value: a question whose Yes keeps the
// value, or a stop box; the status when it is not stored.
struct ValueAnswer {
    // What Op1049 returned for the value.
    WORD answer;
    // True asks Yes or No and stores again on Yes; false shows a stop box and refuses at once.
    bool question;
    long text;
    // Nonzero in each row, because StoreTypedValue's callers read 0 as stored.
    WORD refused;
};
// Answer 1 asks with text 110: No gives 14, Yes stores the value again. Answer 3 shows text 113
// and gives 16 without a choice. An answer missing from the table ends as kValueNotStored, with no
// box shown.
constexpr ValueAnswer kValueAnswers[] = {
    {1, true, 110, 14},  {2, true, 112, 15}, {3, false, 113, 16},
    {4, false, 120, 17}, {5, true, 116, 18}, {6, true, 117, 19},
};

// The record commands (0x29nn).
constexpr WORD kRecordCommandGroup = 0x2900;

// Marks a record step under way for as long as it stands.
class StepGuard {
public:
    // The mark is 0 or 1 and not a count, so guards on one flag must not nest: the inner one would
    // clear the mark while the outer step still runs.
    explicit StepGuard(WORD& flag) : mFlag(flag) { mFlag = 1; }
    // Runs when the step throws as well; otherwise the mode would go on refusing input after a
    // failed step.
    ~StepGuard() { mFlag = 0; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    WORD& mFlag;
};

// The tool bar layout of add/edit, with the record moves.
constexpr WORD kToolLayoutAddEdit = 701;

// The query assistant's answers the mode carries out itself: add a record
// with values, delete the current one, a view action (item 9's codes: the
// action, and whether it moves between records or fields).
constexpr WORD kAnswerAddRecord = 5;
constexpr WORD kAnswerDelete = 7;
constexpr WORD kAnswerViewAction = 10;
constexpr SHORT kViewActionFields = 1;
constexpr SHORT kViewActionRecords = 2;

// Copy previous record or field with nothing to copy (no new record, or no
// record shown before it).
constexpr WORD kNothingToCopy = 4;
// First asked on the first record: nothing to do.
constexpr WORD kAlreadyFirst = 2;

// Without a running application the text comes back as it was constructed, so callers need no test
// of their own.
cString GroupText(long index) {
    cString text;
    if (cVantorApp* app = cVantorApp::Current())
        app->LoadGroupText(text, static_cast<DWORD>(index), static_cast<WORD>(kGroupEntry));
    return text;
}

cString Decimal(DWORD value) {
    cString text;
    text.SetUnsigned(value);
    return text;
}

// The commands whose state the mode rules (CommandState).
constexpr WORD kOfferedCommands[] = {
    kCmdFirstRecord,  kCmdPreviousRecord, kCmdNextRecord,         kCmdLastRecord,
    kCmdNewRecord,    kCmdDeleteRecord,   kCmdRevertRecord,       kCmdStoreRecord,
    kCmdRereadRecord, kCmdShowAllRecords, kCmdRecordSettings,     kCmdFormViewOptions,
    kCmdGoToRecord,   kCmdGoToField,      kCmdCopyPreviousRecord, kCmdCopyPreviousField,
    kCmdFieldHelp,    kCmdValueList,      kCmdFormView,           kCmdSaveTableLayout,
    kCmdTableFont,    kCmdTableView};

} // namespace

// View kind 1 asks for the table, which needs a form view to lie over. The wish is therefore kept
// in mStartInTable until OpenView has made that view.
cAddEditDocMgr::cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind)
    : cEditAccessDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, 0x2900}, {0x2111}),
      mStartInTable(viewKind == 1 ? 1 : 0) {}

cAddEditDocMgr::~cAddEditDocMgr() {
    // A print view left over reads the records: it goes before them.
    EndPrinting();
    // The help windows and the callbacks were built with a reference or pointer to this object, so
    // they are let go while its members still stand.
    mHelpWindow.reset();
    mClosedHelpWindow.reset();
    mCallbacks.reset();
    mPreviousRecord.reset();
    // The cursor's record belongs to the set: it goes first.
    mCursor.reset();
    mRecordSet.reset();
}

// Answers 1 even when the callbacks or the records could not be made. The mode then runs without
// them, which is why the other methods test mCallbacks, mCursor and mRecordSet before use.
WORD cAddEditDocMgr::Setup() {
    try {
        mCallbacks = std::make_unique<cAddEditCallbacks>(GetContext(), *this);
    } catch (const cException& failure) {
        ReportException(failure);
    }
    OpenRecords(0);
    return 1;
}

// Opens a new set with its cursor on the given position, counted from 0. Returns 0 when both stand
// and 1 when not. A closed session drops the old pair, while an exception keeps it, because the
// new objects are built in locals before a member is touched.
WORD cAddEditDocMgr::OpenRecords(LONG recordNumber) {
    cDbAppSession* session = GetContext();
    if (!session || !session->IsOpen()) {
        mCursor.reset();
        mRecordSet.reset();
        return 1;
    }
    try {
        std::unique_ptr<cDbRecordSet> set = MakeRecordSet(session);
        auto cursor = std::make_unique<cRecordCursor>(session, set.get(), recordNumber);
        // The old cursor goes before the set it walks.
        mCursor = std::move(cursor);
        mRecordSet = std::move(set);
        return 0;
    } catch (const cException& failure) {
        // A search that was cancelled or refused leaves the records shown
        // before it.
        ReportException(failure);
        return 1;
    }
}

std::unique_ptr<cDbRecordSet> cAddEditDocMgr::MakeRecordSet(cDbAppSession* session) {
    return std::make_unique<cDbRecordSet>(session);
}

cVisual* cAddEditDocMgr::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* view = cEditAccessDocument::CreateViews(value1, value2, show);
    RefreshStatus();
    return view;
}

cVisual* cAddEditDocMgr::OpenView(WORD value1, WORD value2, WORD show) {
    cVisual* view = cEditAccessDocument::OpenView(value1, value2, show);
    // A form without fields has no table to open on: the form view stays,
    // without a word.
    if (view && mStartInTable && FormHasFields())
        ShowTableView();
    // The wish is used up by the first opening, even when no table came of it.
    mStartInTable = 0;
    return view;
}

void cAddEditDocMgr::SetLayout(cDbFormTask* form) {
    cEditAccessDocument::SetLayout(form);
    cAddEditTableView* table = GetTableView();
    if (!table)
        return;
    // The table shows the description of the form it was made for: it is
    // made again over the current form's, whose columns may have changed.
    if (table->FinishCellEdit() != 0)
        table->GetGrid()->EndEdit();
    // A cell that refused to be left was ended through EndEdit above. The old table has to go
    // before the next call, since ShowTableView returns at once while GetTableView still finds
    // one.
    delete table;
    ShowTableView();
}

// The column list and go-to-cell requests belong to the table while it stands. Other kinds, and
// these two without a table, go to the base.
WORD cAddEditDocMgr::RenderData(WORD kind, HGLOBAL block) {
    cAddEditTableView* table = GetTableView();
    if (table && (kind == kRenderColumnList || kind == kRenderGoToCell))
        return table->RenderData(kind, block);
    return cEditAccessDocument::RenderData(kind, block);
}

// Answers 0 for a missing set and for a count the engine refuses, as well as for an empty set. A
// record still being added is not in the count as PositionText uses it, which adds 1 for it.
LONG cAddEditDocMgr::GetRecordCount() const {
    if (!mRecordSet)
        return 0;
    DWORD count = 0;
    if (DbGetRecordCount(mRecordSet->GetSession()->GetSessionNumber(), mRecordSet->GetHandle(),
                         &count) != 0)
        return 0;
    return static_cast<LONG>(count);
}

WORD cAddEditDocMgr::GetAddingRecord() const {
    return mCursor && mCursor->GetState() == kNewRecord ? 1 : 0;
}

// Returns 1 with an empty text when there is no record or the read throws, and otherwise the
// handle's own status. The text is emptied again after a throw, in case the read had already put
// something in it.
WORD cAddEditDocMgr::GetFieldValueText(WORD fieldId, cString& text) {
    text = "";
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record)
        return 1;
    try {
        return record->GetFieldDisplayTextInto(fieldId, text);
    } catch (const cException& failure) {
        text = "";
        ReportException(failure);
        return 1;
    }
}

cModePanorama* cAddEditDocMgr::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cAddEditFormPanorama(parent, frame, this);
}

namespace {

// The record's picture of the field, or null for none; damage is thrown.
std::unique_ptr<cPicture> LoadRecordPicture(cDbHandle* record, WORD fieldId) {
    if (!record || fieldId == 0 || !record->HasObjectData(fieldId))
        return nullptr;
    cDbObjectDataStream* data = nullptr;
    if (record->LoadObjectData(fieldId, data, 0) != 0 || !data)
        return nullptr;
    return ReadFieldPicture(*data);
}

} // namespace

// Reports damage to the user, where GetFieldPicture stays silent. The null it then returns is the
// same as for a field without a picture, so the return value alone does not tell the two apart.
std::unique_ptr<cPicture> cAddEditDocMgr::GetPictureAt(WORD fieldId) {
    try {
        return LoadRecordPicture(mCursor ? mCursor->GetRecord() : nullptr, fieldId);
    } catch (const cException& failure) {
        ReportException(failure);
        return nullptr;
    }
}

std::unique_ptr<cPicture> cAddEditDocMgr::GetFieldPicture(WORD fieldId) {
    // Drawing reports nothing: a picture that cannot be read shows none.
    try {
        return LoadRecordPicture(mCursor ? mCursor->GetRecord() : nullptr, fieldId);
    } catch (const cException&) {
        return nullptr;
    }
}

// A null picture passes a null stream to SetObjectData. The refusals come in order: a step under
// way, no record, no right, no lock. Nothing is written to the record until all of them are
// passed.
WORD cAddEditDocMgr::PutPicture(WORD fieldId, const cPicture* picture) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        std::unique_ptr<cDbObjectDataStream> data =
            picture ? WriteFieldPicture(GetContext(), *picture) : nullptr;
        GetContext()->Check(record->SetObjectData(fieldId, std::move(data)), __LINE__);
        return 0;
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
}

// Commands carried out here answer 1, meaning taken, whatever the operation itself returned; a
// caller that needs the status calls the method directly. The group test looks at the high byte:
// 0x2905 & 0xFF00 is 0x2900, so that command is held back during a step.
WORD cAddEditDocMgr::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // While a record step waits to run, the keys the Escape pump passes on
    // may not start another record command.
    if ((command & 0xFF00) == kRecordCommandGroup && RefusedDuringStep())
        return 1;
    // A command the mode greys now does nothing.
    if (std::find(std::begin(kOfferedCommands), std::end(kOfferedCommands), command) !=
            std::end(kOfferedCommands) &&
        !CommandState(command))
        return 1;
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
        ShowAllRecords();
        return 1;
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
        StoreRecordEdit();
        return 1;
    case kCmdFieldHelp:
        ShowFieldHelp();
        return 1;
    case kCmdFieldHelpClosed:
        // The window closed itself: it is let go once it has returned.
        mClosedHelpWindow = std::move(mHelpWindow);
        return 1;
    case kCmdRecordSettings:
        EditRecordSettings();
        return 1;
    case kCmdTableView:
        ShowTableView();
        return 1;
    case kCmdFormView:
        ShowFormView();
        return 1;
    case kCmdSaveTableLayout:
        SaveTableLayout();
        return 1;
    case kCmdValueList:
        if (cAddEditTableView* table = GetTableView())
            table->ShowValueDialog();
        else
            ChooseFieldValue();
        return 1;
    case kCmdTableFont:
        if (cAddEditTableView* table = GetTableView())
            table->ChooseFont();
        return 1;
    // The table's layout undo applies only while no text is being edited. In any other case the
    // command goes to the base.
    case kEditUndo:
        if (cAddEditTableView* table = GetTableView();
            table && !GetTextEditor() && table->CanUndoLayout()) {
            table->UndoLayout();
            return 1;
        }
        return cEditAccessDocument::DoCommand(command, a, b, c);
    // Toggles: whichever of the two views is not up is shown.
    case kCmdFormViewOptions:
        if (GetTableView())
            ShowFormView();
        else
            ShowTableView();
        return 1;
    default:
        return cEditAccessDocument::DoCommand(command, a, b, c);
    }
}

// While the table stands its grid alone is asked, so null then means that no cell is being edited,
// even if the form beneath still has an editor.
cFieldEditControl* cAddEditDocMgr::GetTextEditor() const {
    if (cAddEditTableView* table = GetTableView())
        return table->GetGrid() ? table->GetGrid()->GetEditor() : nullptr;
    return cEditAccessDocument::GetTextEditor();
}

// Tells whether a command can run now, as 1 or 0. DoCommand and UpdateMenus both ask it, so a
// command greyed in the menu is also refused when it comes from a key. Commands not named here
// answer 1.
WORD cAddEditDocMgr::CommandState(WORD command) {
    // Each state asks only what it needs: the menus are brought up to date
    // before every key is looked up.
    const auto any = [&] { return mRecordSet && GetRecordCount() > 0 ? 1 : 0; };
    const WORD table = GetTableView() ? 1 : 0;
    const WORD edited = EditedFieldId();
    switch (command) {
    case kCmdFirstRecord:
    case kCmdPreviousRecord:
        // Position 0 has nothing before it, so both backward moves are off there.
        return mCursor && mCursor->GetPosition() > 0 && any() ? 1 : 0;
    case kCmdNextRecord:
    case kCmdLastRecord:
        // The position is not weighed here: these stay on at the last record, and a move that
        // finds no further record ends in Moved's message.
        return any();
    case kCmdNewRecord:
        return mRecordSet ? 1 : 0;
    case kCmdDeleteRecord:
        return mCursor && mCursor->GetState() != kNoRecord ? 1 : 0;
    case kCmdRevertRecord:
        return mCursor && mCursor->GetRecord() ? 1 : 0;
    // A lock on the record is this mode's sign that an edit is under way, so without one there is
    // nothing to store.
    case kCmdStoreRecord:
        // While the record is taken for a change (locked by this mode).
        return mCursor && mCursor->GetRecord() && mCursor->GetRecord()->GetLockCount() > 0 ? 1 : 0;
    case kCmdRereadRecord:
        return mCursor && mCursor->GetState() == kStoredRecord ? 1 : 0;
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
        if (!edited || mHelpWindow)
            return 0;
        try {
            return FieldHelpText(edited).IsEmpty() ? 0 : 1;
        } catch (const cException&) {
            // A field whose help cannot be read offers none.
            return 0;
        }
    case kCmdValueList:
        // The values of the field being edited (in the table, of the cell's
        // field), when it has any.
        return OffersValues(table ? GetTableView()->CellField() : edited);
    case kCmdFormView:
    case kCmdSaveTableLayout:
    case kCmdTableFont:
        return table;
    case kCmdTableView:
        return table ? 0 : 1;
    default:
        return 1;
    }
}

void cAddEditDocMgr::UpdateMenus(cMenu* menu, WORD word) {
    // The base goes first, so that the states set below are the ones that stand for the mode's own
    // commands.
    cEditAccessDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    for (const WORD command : kOfferedCommands)
        menu->SetEnabled(command, CommandState(command));
    const WORD table = GetTableView() ? 1 : 0;
    // While a field or a cell is edited, Undo is its editor's.
    if (!GetTextEditor() && (!GetEditPanorama() || !GetEditPanorama()->GetEditor()))
        menu->SetEnabled(kEditUndo, table && GetTableView()->CanUndoLayout() ? 1 : 0);
}

// Field 0 stands for no field being edited and is answered before the database is asked. The list
// is read anew on each call and let go again on return.
WORD cAddEditDocMgr::OffersValues(WORD field) {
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

void cAddEditDocMgr::ShowStop(long text) {
    cStopMessage(cVantorApp::Current(), text, kGroupEntry, kStringCaption, -1, MB_OK).Execute();
}

void cAddEditDocMgr::ShowMessage(long text) {
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(GroupText(text));
}

// The common end of the moves, which passes the cursor's result back unchanged. No such record
// brings a message and no redraw. Done and refused both redraw, place the editor again and refresh
// the status. Methods that changed the record without moving pass kCursorDone to get the same
// redraw; other results change nothing on screen.
WORD cAddEditDocMgr::Moved(WORD result) {
    if (result == kCursorNoSuchRecord)
        ShowMessage(kTextNoMoreRecords);
    if (result == kCursorDone || result == kCursorMoveRefused) {
        if (cModePanorama* panorama = GetPanorama())
            panorama->Invalidate();
        if (cEditAccessPanorama* edit = GetEditPanorama())
            edit->PlaceEditField(0);
        if (cAddEditTableView* table = GetTableView())
            table->ShowRecordRow();
        RefreshStatus();
    }
    return result;
}

// The table is not kept in a member: it is looked up among the panorama's children each time, so
// deleting it leaves no pointer here to clear. Null means the form view is up.
cAddEditTableView* cAddEditDocMgr::GetTableView() const {
    cModePanorama* panorama = GetPanorama();
    if (!panorama)
        return nullptr;
    for (cVisual* child : panorama->GetChildren())
        if (auto* table = dynamic_cast<cAddEditTableView*>(child))
            return table;
    return nullptr;
}

WORD cAddEditDocMgr::GetPresentViewKind() const {
    return GetTableView() ? 1 : 0;
}

// What can refuse comes first: a missing description or a record that cannot be left returns
// before the editor is closed and the table is laid over the form. Answers 0 without doing
// anything when the table is already up.
WORD cAddEditDocMgr::ShowTableView() {
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (!panorama || GetTableView())
        return 0;
    cTableViewInfo* description = nullptr;
    try {
        description = TableDescription();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    if (!description) {
        ShowStop(kTextNoTableView);
        return kTextNoTableView;
    }
    if (cDbFormTask* form = CurrentFormTask(); form && form->TakeTableViewDamage())
        ShowStop(kTextTableLayoutDamaged);
    // Leaving commits a pending edit and gives its lock back, so the table starts on a record with
    // no edit under way.
    if (const WORD refused = LeaveRecord())
        return refused;
    panorama->CloseEditField();
    // The table is placed at 0, 0 of the panorama with the size of its bounds, so the form is
    // first scrolled back to its origin.
    panorama->ScrollTo(cPoint{0, 0});
    const cRect area = panorama->GetBounds();
    // Made as a child of the panorama, where GetTableView finds it again. ShowFormView and
    // SetLayout delete it when the form returns or the layout changes.
    auto* table = new cAddEditTableView(panorama, cRect{0, 0, area.Width(), area.Height()}, *this,
                                        *description);
    table->CreateParts();
    table->ShowRecordRow();
    if (cTable* grid = table->GetGrid())
        grid->SetFocus();
    RefreshStatus();
    return 0;
}

// Null when there is no form, or when its description has no columns. Exceptions pass through:
// ShowTableView reports them, and FormHasFields takes them as no table to show.
cTableViewInfo* cAddEditDocMgr::TableDescription() {
    cDbFormTask* form = CurrentFormTask();
    if (!form)
        return nullptr;
    // The description made, or brought in line with the layout.
    form->OnSaved();
    auto* description = dynamic_cast<cTableViewInfo*>(form->GetTableViewInfo());
    if (!description || !description->GetColumns() || description->GetColumns()->Count() == 0)
        return nullptr;
    return description;
}

bool cAddEditDocMgr::FormHasFields() {
    try {
        return TableDescription() != nullptr;
    } catch (const cException&) {
        // ShowTableView reports it, when asked.
        return false;
    }
}

// Saves the form together with its table description. The right to design forms is asked first,
// then an open cell edit is finished, and either refusal stops the save. A status from Save is
// shown in the engine's words with the form's name and answered as 1, the same as an exception.
WORD cAddEditDocMgr::SaveTableLayout() {
    cDbFormTask* form = CurrentFormTask();
    cDbAppSession* session = GetContext();
    if (!form || !session)
        return kCursorNoRecordSet;
    WORD status = 0;
    try {
        if (session->CheckRight(kRightDesignForms) != 0)
            return kNoRight;
        if (cAddEditTableView* table = GetTableView())
            if (const WORD refused = table->FinishCellEdit())
                return refused;
        status = form->Save();
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
    if (status == 0)
        return 0;
    const cString name(form->GetRecord().name);
    cWarningMessage(cVantorApp::Current(), TaskStatusText(session, status, name),
                    AppResourceModule().LoadString(kStringEngineCaption), MB_OK)
        .Execute();
    return 1;
}

// A cell that refuses to be left keeps the table up, where SetLayout would end the edit and go on.
// Once the table is gone the form is redrawn and its editor placed, for the record may have
// changed while the table covered it.
WORD cAddEditDocMgr::ShowFormView() {
    cAddEditTableView* table = GetTableView();
    if (!table)
        return 0;
    if (const WORD refused = table->FinishCellEdit())
        return refused;
    delete table;
    if (cModePanorama* panorama = GetPanorama())
        panorama->Invalidate();
    if (cEditAccessPanorama* edit = GetEditPanorama())
        edit->PlaceEditField(0);
    RefreshStatus();
    return 0;
}

// Takes the record's lock before the first change. 0 means the record may be typed over. A record
// already locked answers 0 at once, so going from field to field within one record does not lock
// it a second time.
WORD cAddEditDocMgr::BeginRecordEdit() {
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    if (record->GetLockCount() > 0)
        return 0;
    WORD marked = 0;
    const WORD status = mCursor->Lock(&marked);
    if (status == 0 && marked) {
        // Another user changed the record since it was read: what is shown
        // is read again before anything is typed over it.
        mCursor->Unlock();
        // The lock was given back before this reread and the edit is still refused, so nothing
        // typed against the old values gets in. The user's next try starts from the values now
        // shown.
        Moved(mCursor->Revert());
        ShowMessage(kTextRecordChanged);
        return kLockNotTaken;
    }
    // Both lock-held answers count as success: the record is already held, which is what the
    // caller needs.
    if (status == 0 || status == kEngineLockHeld || status == DBERR_ALREADYLOCKED)
        return 0;
    if (status == DBERR_LOCKED) {
        // The status bar names whoever holds the record when the engine knows.
        const cString holder = record->GetRecordText();
        cVantorApp* app = cVantorApp::Current();
        // With no holder's name to show, the general text is used in place of the two halves that
        // would surround the name.
        if (app && holder.Length() > 0) {
            cString text = GroupText(kTextRecordHeldBy);
            text += holder.Buffer();
            text += GroupText(kTextRecordHeldByEnd).Buffer();
            app->ShowStatusText(text);
        } else {
            ShowMessage(kTextRecordInUse);
        }
        return kRecordInUse;
    }
    if (status == DBERR_LOCKREFUSED) {
        ShowMessage(kTextDatabaseLocked);
        return kDatabaseHeld;
    }
    // Any other refusal (a database open read-only) is told in the
    // engine's words.
    ReportException(cEngineError(record->GetSessionNumber(), status, __LINE__));
    return kLockNotTaken;
}

// Used where storing or deleting is asked for outright. It differs from BeginRecordEdit in three
// ways: it checks the right itself, it passes null for the changed mark and so does not look for
// other users' changes, and it tells a failed lock in a stop box, not in the status bar.
WORD cAddEditDocMgr::LockRecord() {
    if (!MayChangeRecords())
        return kLockNotTaken;
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record)
        return kCursorNoRecordSet;
    if (record->GetLockCount() > 0)
        return 0;
    const WORD status = mCursor->Lock(nullptr);
    if (status == 0 || status == kEngineLockHeld || status == DBERR_ALREADYLOCKED)
        return 0;
    ShowStop(status == DBERR_LOCKREFUSED ? kTextDatabaseLocked : kTextRecordInUse);
    return status == DBERR_LOCKREFUSED ? kDatabaseHeld
           : status == DBERR_LOCKED    ? kRecordInUse
                                       : kLockNotTaken;
}

// CheckRight answers 0 when the user has the right, hence the comparison. A missing session counts
// as no right.
bool cAddEditDocMgr::MayChangeRecords() {
    cDbAppSession* session = GetContext();
    return session && session->CheckRight(kRightEditRecords) == 0;
}

// The right is asked before the lock, so a user without it locks nothing and gets kNoEditRight,
// which can be told apart from the answers of a failed lock.
WORD cAddEditDocMgr::TakeRecordForChange() {
    if (!MayChangeRecords())
        return kNoEditRight;
    return BeginRecordEdit();
}

void cAddEditDocMgr::SetEditorText(cFieldEditControl& editor, const cString& text) {
    // The text goes in before the mark: setting an edit control's text clears its modified flag,
    // so the other order would lose the mark and the value would not count as typed.
    editor.SetText(text);
    // Stored as the field is left, as if typed.
    SendMessage(editor.GetHandle(), EM_SETMODIFY, 1, 0);
}

// Answers 0 when no field is being edited, which callers take as no field at all.
WORD cAddEditDocMgr::EditedFieldId() const {
    cEditAccessPanorama* panorama = GetEditPanorama();
    cDisplayField* field = panorama ? panorama->GetEditedField() : nullptr;
    return field ? field->GetFieldId() : WORD{0};
}

// Needs a session with its database, and lets exceptions out to the caller. A text of three blanks
// comes back empty, which greys the help command for that field; blanks at the front or in the
// middle are kept.
cString cAddEditDocMgr::FieldHelpText(WORD fieldId) {
    cString text;
    GetContext()->GetDatabase()->GetFieldText560(fieldId, text);
    // Trailing blanks say nothing.
    std::string bytes = text.Buffer();
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    return cString(bytes);
}

void cAddEditDocMgr::ShowFieldHelp() {
    const WORD field = EditedFieldId();
    cDbAppSession* session = GetContext();
    if (!field || !session || !session->GetDatabase())
        return;
    try {
        const cString text = FieldHelpText(field);
        // An answer of 0 shows the help in a dialog that is done with before this method returns,
        // and lets go of a window still standing. Any other answer keeps one window open, whose
        // text is replaced on later calls.
        if (session->GetDatabase()->Op1155() == 0) {
            mHelpWindow.reset();
            cFieldHelpDialog dialog(this, &text);
            dialog.Prepare();
            dialog.Execute();
            return;
        }
        if (!mHelpWindow) {
            // The window that closed itself was parked here because it was still running when its
            // close command arrived. By the time another is opened it has returned and can go.
            mClosedHelpWindow.reset();
            auto window = std::make_unique<cFieldHelpWindow>(this, &text);
            window->Prepare();
            window->Execute();
            // Handed to the member after Prepare and Execute have returned, so an exception in
            // either leaves no half-made window behind.
            mHelpWindow = std::move(window);
        } else {
            mHelpWindow->SetHelpText(&text);
        }
        // The window keeps clear of the editor it would cover.
        cEditAccessPanorama* panorama = GetEditPanorama();
        const cWindow* window = mHelpWindow->GetWindow();
        if (panorama && panorama->GetEditField() && window && window->GetHandle()) {
            RECT editor{}, help{}, both{};
            GetWindowRect(panorama->GetEditField()->GetHandle(), &editor);
            GetWindowRect(window->GetHandle(), &help);
            // Both rectangles are in screen coordinates and compare directly. IntersectRect
            // answers nonzero for a real overlap; windows whose edges merely touch do not overlap,
            // and the help window stays where it is.
            if (IntersectRect(&both, &editor, &help))
                mHelpWindow->KeepClearOf(
                    cRect{editor.left, editor.top, editor.right, editor.bottom});
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cAddEditDocMgr::ChooseFieldValue() {
    const WORD field = EditedFieldId();
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (!field || !panorama || !panorama->GetEditField())
        return;
    try {
        cDbDatabase* database = GetContext()->GetDatabase();
        const std::unique_ptr<cOrderedCollection> values = database->GetFieldValueList(field);
        cValueListDlg dialog(this, database->GetFieldLabelString(field), values.get());
        // Any answer but 2, or a dialog without a chosen value, leaves the editor's text as it
        // was.
        if (dialog.Execute() != 2 || !dialog.GetChosenValue())
            return;
        // The value goes into the editor, not into the record; leaving the field stores it, with
        // the same questions and refusals as typed text.
        SetEditorText(*panorama->GetEditField(), *dialog.GetChosenValue());
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cAddEditDocMgr::EditRecordSettings() {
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
        // The two switches are written as a pair when either differs, and the number on its own
        // below. A dialog confirmed without a change therefore writes nothing.
        if (dialog.GetFirstSwitch() != first || dialog.GetSecondSwitch() != second)
            database->RecordOp1082(dialog.GetFirstSwitch(), dialog.GetSecondSwitch());
        if (dialog.GetNumber() != number)
            session->Check(DbSetSessionSetting(session->GetSessionNumber(), dialog.GetNumber()),
                           __LINE__);
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

// Returns 0 when no step is under way; otherwise it beeps and returns kAnsweredNo. Methods that
// begin or store an edit ask it first, because keys still arrive while the step waits, and a
// change then would reach the record the step is working on.
WORD cAddEditDocMgr::RefusedDuringStep() {
    if (!mInStep)
        return 0;
    // A key the Escape pump passed on while a step waits to run.
    MessageBeep(0);
    return kAnsweredNo;
}

WORD cAddEditDocMgr::BeginFieldEdit(WORD fieldId) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    // A Yes to the engine's accept question holds for the field it was given in, so it is
    // forgotten when the next one is entered.
    mAcceptWord = 0;
    // Without a record the edit is not refused at this point; StoreFieldText answers
    // kCursorNoRecordSet if text is to be stored.
    if (!mCursor || !mCursor->GetRecord())
        return 0;
    try {
        const WORD refused = TakeRecordForChange();
        // An open help window follows the field entered.
        if (!refused && mHelpWindow) {
            const cString text = FieldHelpText(fieldId);
            mHelpWindow->SetHelpText(&text);
        }
        return refused;
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
}

// Turns a step's status into the mode's: 0 stays 0, a stop by the user becomes 20, and anything
// else becomes 27. The user reads about both in the status bar, so callers simply pass the result
// on.
WORD cAddEditDocMgr::ReportStep(WORD status) {
    if (status == 0)
        return 0;
    if (status == kEngineUserAbort) {
        ShowMessage(kTextStopped);
        return kAnsweredNo;
    }
    ShowMessage(kTextStepFailed);
    return kStepFailed;
}

// Runs the field's program and gives back in `named` the field the step named. `named` is 0
// whenever the step did not run or did not succeed. A record without a lock and field id 0 both
// return 0, so leaving a field that was merely looked at is not held up.
WORD cAddEditDocMgr::LeaveField(WORD fieldId, WORD& named) {
    named = 0;
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    // Programs run only over a record taken for the edit.
    if (!record || !mCallbacks || record->GetLockCount() == 0 || fieldId == 0)
        return 0;
    if (const WORD refused = RefusedDuringStep())
        return refused;
    WORD status = 0;
    {
        // The guard ends with this block, so the mark is already off when the named field is read
        // and the status reported.
        const StepGuard guard(mInStep);
        status = AbortableFieldStep(*mCallbacks, *record, fieldId, 0, 0);
    }
    if (status == 0) {
        try {
            // A failure here is reported, but the step itself succeeded: the field counts as left
            // and `named` stays 0.
            named = mCallbacks->GetStepField(*record);
        } catch (const cException& failure) {
            ReportException(failure);
        }
    }
    return ReportStep(status);
}

bool cAddEditDocMgr::AcceptsEntry(WORD fieldId) {
    cDbAppSession* session = GetContext();
    BYTE skipped = 0, protect = 0;
    // A field whose attributes cannot be read is entered as any other.
    if (!session ||
        DbGetFieldEntryAttributes(session->GetSessionNumber(), fieldId, &skipped, &protect) != 0)
        return true;
    // Either byte being set takes the field out of entry; both must be 0.
    return skipped == 0 && protect == 0;
}

void cAddEditDocMgr::OnNoOtherField(bool forward) {
    ShowMessage(forward ? kTextOnlyFieldForward : kTextOnlyFieldBackward);
}

// Reached through cAddEditCallbacks while a program runs. The edited field gets the text in its
// editor, which would otherwise go on showing the old value. The modified mark that SetEditorText
// adds is not set here, because the program has already put the value in the record.
void cAddEditDocMgr::ShowAssignedValue(WORD field, const cString& text) {
    cEditAccessPanorama* panorama = GetEditPanorama();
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

// Runs the record's edit programs under the step mark. The caller must hold the lock, which
// StoreRecordEdit takes just before. With no record or no callbacks there is nothing to run, and 0
// lets the caller go on.
WORD cAddEditDocMgr::RunEditStep() {
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!record || !mCallbacks)
        return 0;
    WORD status = 0;
    {
        const StepGuard guard(mInStep);
        status = AbortableEditStep(*mCallbacks, *record);
    }
    return ReportStep(status);
}

// Offers the value to the engine and settles its answer with the user. For answer 2 the question
// is text 112: No returns 15, while Yes offers the value again with accept word 1 and returns 0 if
// it is then stored, or 15 if not.
WORD cAddEditDocMgr::StoreTypedValue(cDbHandle& record, WORD fieldId, const cString& text) {
    // mAcceptWord carries an earlier Yes to DBACCEPT_CONFIRM into later stores, until
    // BeginFieldEdit clears it.
    const WORD answer = record.Op1049(fieldId, text, mAcceptWord);
    if (answer == DBACCEPT_STORED)
        return 0;
    for (const ValueAnswer& known : kValueAnswers) {
        if (known.answer != answer)
            continue;
        if (known.question) {
            if (cQuestionMessage(cVantorApp::Current(), known.text, kGroupEntry, kStringCaption, -1,
                                 MB_YESNO)
                    .Execute() != IDYES)
                return known.refused;
            // Kept: stored again, the engine told the user accepted it.
            if (answer == DBACCEPT_CONFIRM)
                mAcceptWord = 1;
            return record.Op1049(fieldId, text, 1) == DBACCEPT_STORED ? 0 : known.refused;
        }
        ShowStop(known.text);
        return known.refused;
    }
    return kValueNotStored;
}

// Takes the record for change itself, so the text can be stored even when no BeginFieldEdit came
// first. If the lock is already held, that step costs no second lock.
WORD cAddEditDocMgr::StoreFieldText(WORD fieldId, const cString& text) {
    if (const WORD refused = RefusedDuringStep())
        return refused;
    cDbAppSession* session = GetContext();
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    if (!session || !record)
        return kCursorNoRecordSet;
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        return StoreTypedValue(*record, fieldId, text);
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
}

// Must answer 0 before the cursor goes elsewhere. It finishes the field, commits the record and
// gives back its lock. On a nonzero answer the cursor is still on the same record and the caller
// has to stop.
WORD cAddEditDocMgr::LeaveRecord() {
    // The field (in the table, the cell) being edited is left first: its
    // text stored, its program run on the record.
    if (cAddEditTableView* table = GetTableView())
        if (const WORD refused = table->FinishCellEdit())
            return refused;
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (const WORD refused = panorama->FinishFieldEdit(nullptr))
            return refused;
    cDbHandle* record = mCursor ? mCursor->GetRecord() : nullptr;
    // No lock means no change was begun on this record, so there is nothing to commit or unlock.
    if (!record || record->GetLockCount() == 0)
        return 0;
    WORD result = kCursorMoveRefused;
    try {
        result = mCursor->Commit();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    if (result == kCursorAddRefused) {
        ShowStop(kTextRequiredEmpty);
        // The user is put on the empty field the engine named (on a form
        // without it, on its first field to enter).
        if (cAddEditTableView* table = GetTableView())
            table->EditCurrentRecordField(mCursor->GetRequiredField());
        else if (auto* form = dynamic_cast<cAddEditFormPanorama*>(GetEditPanorama()))
            form->RebuildEditors(mCursor->GetRequiredField());
        return result;
    }
    // Not locked once and nothing to add are no failures: no change was pending, and the record is
    // let go just as after a commit.
    if (result != kCursorDone && result != kCursorNotLockedOnce && result != kCursorNothingToAdd) {
        ShowStop(kTextRecordNotAdded);
        return result;
    }
    // The refusals above return before this line, so the record keeps its lock and the user can go
    // on correcting it.
    mCursor->Unlock();
    return 0;
}

// Answers 0 and does not ask the base to close while the record cannot be left, so a required
// field still empty keeps the mode open.
WORD cAddEditDocMgr::Close(WORD a, WORD ask) {
    if (LeaveRecord() != 0)
        return 0;
    return cEditAccessDocument::Close(a, ask);
}

WORD cAddEditDocMgr::DropEmptyNewRecord() {
    if (!mCursor || mCursor->GetState() != kNewRecord)
        return kCursorNoSuchRecord;
    // Nothing was entered in it (it would have been added): the record
    // before it, the last one stored, is shown instead.
    mPreviousRecord.reset();
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->DropEditField();
    if (mCursor->GetRecord() && mCursor->GetRecord()->GetLockCount() > 0)
        mCursor->Unlock();
    // Positions count from 0: with 5 stored records this shows position 4, the fifth.
    return Moved(mCursor->GoTo(GetRecordCount() - 1));
}

WORD cAddEditDocMgr::FirstRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    // From an empty new record this goes to the last stored record, as PreviousRecord does, and
    // not to position 0. Asked a second time, it goes to the first.
    if (mCursor->GetState() == kNewRecord)
        return DropEmptyNewRecord();
    if (mCursor->GetState() == kStoredRecord && mCursor->GetPosition() == 0) {
        ShowMessage(kTextFirstRecord);
        return kAlreadyFirst;
    }
    return Moved(mCursor->GoTo(0));
}

WORD cAddEditDocMgr::PreviousRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    if (mCursor->GetState() == kNewRecord)
        return DropEmptyNewRecord();
    const LONG position = mCursor->GetPosition();
    // At position 0 the cursor is not asked to move; Moved gets the answer directly and shows the
    // message for it.
    if (position == 0)
        return Moved(kCursorNoSuchRecord);
    return Moved(mCursor->GoTo(position - 1));
}

// The test for a new record comes before LeaveRecord, so asking for the next record during an
// entry neither commits the entry nor closes its editor.
WORD cAddEditDocMgr::NextRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    // A new record is the last one: the editor stays on it.
    if (mCursor->GetState() == kNewRecord)
        return Moved(kCursorNoSuchRecord);
    if (const WORD refused = LeaveRecord())
        return refused;
    return Moved(mCursor->Next());
}

WORD cAddEditDocMgr::LastRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (mCursor->GetState() == kNewRecord)
        return Moved(kCursorNoSuchRecord);
    if (const WORD refused = LeaveRecord())
        return refused;
    // Reached from a stored record or from an empty set, since a new record was answered above.
    const WORD result = mCursor->GoToLast();
    // An empty set has no last record to go to, and nothing to say so.
    if (result == kCursorNoSuchRecord)
        return kCursorDone;
    return Moved(result);
}

// Takes a position counted from 0, not the number the user sees. The overload with a command
// parameter takes that number and subtracts 1.
WORD cAddEditDocMgr::GoToRecordNumber(LONG recordNumber) {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    return Moved(mCursor->GoTo(recordNumber));
}

WORD cAddEditDocMgr::GoToRecordNumber(const cCommandParam& param) {
    // The field being edited; in the table, the field of the cell being
    // edited or selected.
    cAddEditTableView* table = GetTableView();
    // Read before the move along with the field, because leaving the record ends the cell or field
    // edit that both answers depend on.
    const bool editingCell = table && table->GetGrid() && table->GetGrid()->IsEditing();
    const WORD field = table ? table->CellField() : EditedFieldId();
    // Record n is position n - 1; there is no record 0.
    const LONG number = param.GetFarValue();
    // Number 7 goes to position 6. Zero and negative numbers bring the message, and the record
    // being edited is not left for them.
    const WORD moved = number < 1 ? Moved(kCursorNoSuchRecord) : GoToRecordNumber(number - 1);
    if (moved != kCursorDone || field == 0)
        return moved;
    // The editor (the table's selection) comes back on the field, now of
    // the record gone to.
    if (editingCell)
        table->EditCurrentRecordField(field);
    else if (table)
        table->SelectCellById(mCursor->GetPosition(), field);
    else if (cEditAccessPanorama* panorama = GetEditPanorama(); panorama && !GetEditField())
        panorama->SelectFieldById(field);
    return moved;
}

// Works on the form only. With the table up, or without a record to enter, it changes nothing and
// still answers 0.
WORD cAddEditDocMgr::GoToNamedField(const cCommandParam& param) {
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (GetTableView() || !panorama || !mCursor || mCursor->GetState() == kNoRecord)
        return 0;
    // As a click on the field: the field being edited is left first; a
    // field the form does not show changes nothing.
    if (EditedFieldId() != param.GetValue())
        panorama->SelectFieldById(param.GetValue());
    return 0;
}

// The way in for commands that carry a record or a field. Those two cannot go through DoCommand,
// since CommandState answers 0 for them and DoCommand would drop them. Field moves act on the form
// and do nothing while the table is up; other commands go on to DoCommand.
WORD cAddEditDocMgr::ForwardToView(const cCommandParam& param) {
    cEditAccessPanorama* panorama = GetTableView() ? nullptr : GetEditPanorama();
    switch (param.GetCommand()) {
    case kCmdGoToRecord:
        return GoToRecordNumber(param);
    case kCmdGoToField:
        return GoToNamedField(param);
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
        return DoCommand(param.GetCommand(), param.GetValue(), 0, 0);
    }
}

WORD cAddEditDocMgr::NewRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (const WORD refused = LeaveRecord())
        return refused;
    try {
        // Asked before the kept copy is replaced and the cursor moves, so a user without the right
        // stays on the record shown.
        if (!MayChangeRecords())
            return kNoEditRight;
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    // The record shown before is kept for copying from the new one.
    mPreviousRecord.reset();
    // The values go into a handle of their own, because the cursor is about to leave the record
    // they come from. If copying fails it is reported and the new record still opens, with nothing
    // to copy from.
    if (cDbHandle* shown = mCursor->GetState() == kStoredRecord ? mCursor->GetRecord() : nullptr) {
        try {
            std::unique_ptr<cDbHandle> copy = GetContext()->NewRecordHandle();
            copy->CopyValuesFrom(*shown);
            mPreviousRecord = std::move(copy);
        } catch (const cException& failure) {
            ReportException(failure);
        }
    }
    // Set before Moved, whose status refresh reads it to show the count and to judge the forward
    // tools.
    mAllRecords = 1;
    const WORD result = Moved(mCursor->NewRecord());
    // The user is put straight into a field to type: through the grid when the table is up,
    // otherwise on the first field of the form's field cursor.
    if (result == kCursorDone && GetTableView())
        GetTableView()->EditCurrentRecordField(0);
    else if (result == kCursorDone)
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            if (cFieldCursor* fields = panorama->GetFieldCursor())
                panorama->SelectObject(fields->First());
    return result;
}

bool cAddEditDocMgr::CanCopyPrevious() const {
    return mPreviousRecord && mCursor && mCursor->GetState() == kNewRecord && mCursor->GetRecord();
}

WORD cAddEditDocMgr::CopyPreviousRecord() {
    if (!mCursor)
        return kCursorNoRecordSet;
    if (!CanCopyPrevious())
        return kNothingToCopy;
    return CopyIntoRecord(*mPreviousRecord);
}

// Shared by copy previous record and by the assistant's added record. The record is taken before
// the values go in, and this matters for storing them: LeaveRecord commits a record only while it
// is locked.
WORD cAddEditDocMgr::CopyIntoRecord(cDbHandle& values) {
    try {
        if (const WORD refused = TakeRecordForChange())
            return refused;
        mCursor->GetRecord()->CopyFieldsFrom(values);
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    // The form and the field being edited show the copied values.
    return Moved(kCursorDone);
}

WORD cAddEditDocMgr::CopyPreviousField() {
    if (!mCursor)
        return kCursorNoRecordSet;
    cEditAccessPanorama* panorama = GetEditPanorama();
    cFieldEditControl* editor = panorama ? panorama->GetEditField() : nullptr;
    cDisplayField* field = panorama ? panorama->GetEditedField() : nullptr;
    // Besides a kept record this needs an open form editor, since the value is placed there and
    // not in the record.
    if (!CanCopyPrevious() || !editor || !field)
        return kNothingToCopy;
    try {
        cString text;
        mPreviousRecord->GetFieldTextInto(field->GetFieldId(), text);
        // Marked as modified, so the copied text is stored when the field is left, after the same
        // questions as typed text.
        SetEditorText(*editor, text);
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    return 0;
}

WORD cAddEditDocMgr::RereadRecord() {
    if (!mCursor || mCursor->GetState() == kNoRecord)
        return kCursorNoRecordSet;
    // What was typed is stored first, so nothing is lost; the record is
    // then read as it is stored now, with other users' changes.
    if (const WORD refused = LeaveRecord())
        return refused;
    // Leaving may have changed the cursor's state. Only a stored record can be read again, and an
    // empty new one is left as it is, with answer 0.
    if (mCursor->GetState() != kStoredRecord)
        return 0;
    return Moved(mCursor->Revert());
}

// Puts the typed text in the record, takes the lock and runs the record's programs, in that order,
// so the programs see what was typed. It neither commits nor unlocks: the record stays taken until
// LeaveRecord.
WORD cAddEditDocMgr::StoreRecordEdit() {
    if (!mCursor || !mCursor->GetRecord())
        return kCursorNoRecordSet;
    try {
        if (!MayChangeRecords())
            return kNoEditRight;
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            if (const WORD refused = panorama->StoreEditorText())
                return refused;
        if (const WORD refused = LockRecord())
            return refused;
        if (const WORD step = RunEditStep())
            return step;
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    // The record's programs may have changed what the fields show.
    return Moved(kCursorDone);
}

WORD cAddEditDocMgr::DeleteRecord() {
    if (!mCursor || mCursor->GetState() == kNoRecord)
        return kCursorNoRecordSet;
    const LONG position = mCursor->GetPosition();
    const bool stored = mCursor->GetState() == kStoredRecord;
    // A stored record is taken before the user is asked, so that a Yes is
    // never answered with a refusal.
    bool lockedHere = false;
    if (stored) {
        try {
            cDbAppSession* session = GetContext();
            if (!session || session->CheckRight(kRightDeleteRecords) != 0)
                return kNoDeleteRight;
            // Noted before the lock is taken. On a No, a lock taken just for the question is given
            // back, while one from an edit under way stays.
            lockedHere = mCursor->GetRecord()->GetLockCount() == 0;
            if (const WORD refused = LockRecord())
                return refused;
        } catch (const cException& failure) {
            ReportException(failure);
            return kCursorMoveRefused;
        }
    }
    if (cQuestionMessage(cVantorApp::Current(), kTextAskDelete, kGroupEntry, kStringCaption, -1,
                         MB_YESNO)
            .Execute() != IDYES) {
        if (lockedHere)
            mCursor->Unlock();
        return kAnsweredNo;
    }
    if (!stored) {
        // Nothing stored to delete: the new record is dropped.
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->DropEditField();
        // A new record at position 5 gives way to position 4. At position 0 there is none before
        // it, so 0 is asked for.
        return Moved(mCursor->GoTo(position > 0 ? position - 1 : 0));
    }
    try {
        // The editor goes before the record whose field it shows, so that no typed text is left to
        // be stored in a deleted record.
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->DropEditField();
        mCursor->GetRecord()->DeleteRecord();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    // A new set is opened on the record before the deleted one: deleting position 4 shows position
    // 3, and deleting position 0 shows whatever is now first.
    OpenRecords(position > 0 ? position - 1 : 0);
    return Moved(kCursorDone);
}

// The low byte of the action code decides: 0x0105 & 0xFF is 5, which adds a record. Adding,
// deleting and view actions answer 0 whatever came of them; where records are shown, that status
// is passed on.
WORD cAddEditDocMgr::TakeAnswer(const cAssistantAnswer& answer) {
    switch (answer.GetActionCode() & 0xFF) {
    case kAnswerAddRecord:
        AddRecordFromAnswer(answer);
        return 0;
    case kAnswerDelete:
        // A marked delete answer only shows the records it names.
        if (answer.HasMark())
            return ShowAnswerRecords(answer);
        DeleteRecord();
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
    // An answer that names no form keeps the form now shown.
    if (!form.IsEmpty())
        SelectLayout(0, form, 1);
}

WORD cAddEditDocMgr::AddRecordFromAnswer(const cAssistantAnswer& answer) {
    std::unique_ptr<cDbHandle> values;
    try {
        // Read first: a damaged answer changes nothing.
        values = answer.MakeFieldValues();
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
    // Leaves the record shown, checks the right and moves the cursor, so a refusal at this point
    // comes before any value of the answer is copied.
    if (const WORD refused = NewRecord())
        return refused;
    // An answer without values is no refusal: the new record stays open and empty for the user to
    // fill in.
    if (!values || !mCursor || mCursor->GetState() != kNewRecord || !mCursor->GetRecord())
        return 0;
    return CopyIntoRecord(*values);
}

// Action 0 changes the form, 1 to 4 move between records or fields as the scope says, 5 goes to a
// field and 6 to a record. Other codes, and a move whose scope is neither 1 nor 2, do nothing.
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
    // The order has to match kRecordMoves, as one action number indexes both tables.
    static constexpr WORD kFieldMoves[] = {kCmdFirstField, kCmdLastField, kCmdPreviousField,
                                           kCmdNextField};
    try {
        if (action == 5) {
            // The field of the answer's first column.
            ForwardToView(cCommandParam(kCmdGoToField, answer.GetColumnFieldNumber()));
        } else if (action == 6) {
            ForwardToView(cCommandParam(kCmdGoToRecord));
        } else if (action >= 1 && action <= 4 && scope == kViewActionRecords) {
            // Action 3 with scope 2 takes kRecordMoves[2], the previous record. The range test
            // keeps the index within 0 to 3.
            ForwardToView(cCommandParam(kRecordMoves[action - 1]));
        } else if (action >= 1 && action <= 4 && scope == kViewActionFields) {
            ForwardToView(cCommandParam(kFieldMoves[action - 1]));
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

// Shows the records the answer asks for, from the first on. The new set and cursor are built in
// full before the shown ones are touched, so a search that throws leaves the old records in place.
WORD cAddEditDocMgr::ShowAnswerRecords(const cAssistantAnswer& answer) {
    if (const WORD refused = LeaveRecord())
        return refused;
    cDbAppSession* session = GetContext();
    if (!session || !session->IsOpen())
        return kCursorNoRecordSet;
    try {
        const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec();
        const std::unique_ptr<cDbSortSpec> sort = answer.MakeSortSpec();
        auto set = retrieve ? std::make_unique<cDbRecordSet>(*retrieve, sort.get())
                            : std::make_unique<cDbRecordSet>(session);
        auto cursor = std::make_unique<cRecordCursor>(session, set.get(), 0);
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            panorama->CloseEditField();
        // The old cursor goes before the assignment below deletes the set it walks. The new cursor
        // stays valid through the move, because moving a unique_ptr does not move the set it
        // points to.
        mCursor.reset();
        mRecordSet = std::move(set);
        mCursor = std::move(cursor);
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorNoRecordSet;
    }
    // The count is no longer taken as known, so PositionText shows it just when the set says it is
    // restricted.
    mAllRecords = 0;
    Moved(kCursorDone);
    ShowAnswerForm(answer);
    return 0;
}

WORD cAddEditDocMgr::RevertRecord() {
    if (!mCursor || !mCursor->GetRecord())
        return kCursorNoRecordSet;
    if (cQuestionMessage(cVantorApp::Current(), kTextAskRevert, kGroupEntry, kStringCaption, -1,
                         MB_YESNO)
            .Execute() != IDYES)
        return kAnsweredNo;
    // LeaveRecord is not called here, since it would store the very changes being given up. The
    // editor is dropped and the lock returned without a commit, and then the stored values are
    // read again.
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->DropEditField();
    if (mCursor->GetRecord()->GetLockCount() > 0)
        mCursor->Unlock();
    return Moved(mCursor->Revert());
}

// The record is left first, as its commit needs the cursor that OpenRecords is about to replace. A
// refusal keeps the records shown.
WORD cAddEditDocMgr::ShowAllRecords() {
    if (const WORD refused = LeaveRecord())
        return refused;
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->CloseEditField();
    OpenRecords(0);
    mAllRecords = 1;
    return Moved(kCursorDone);
}

cString cAddEditDocMgr::PositionText() {
    cString text(" ");
    if (!mRecordSet)
        return text;
    try {
        const LONG count = GetRecordCount();
        // A set without records gives a single blank when the database is empty too, and the
        // no-records text when the database does hold some.
        if (count == 0 && (!mCursor || mCursor->GetState() == kNoRecord)) {
            DWORD total = 0;
            DbGetDatabaseTotal(mRecordSet->GetSession()->GetSessionNumber(), &total);
            return total == 0 ? text : GroupText(kTextNoRecordsInSet);
        }
        text = GroupText(kTextPosition);
        const LONG position = mCursor ? mCursor->GetPosition() : 0;
        // The user counts from 1, so position 4 in a set of 10 reads as 5 and 10. A new record at
        // position 10 reads as 11 and 11, because the one being added is counted as well.
        text.Substitute(Decimal(static_cast<DWORD>(position + 1)), 1);
        // The count is shown where it is taken as known; otherwise the second place gets the text
        // for an unknown count.
        if (mAllRecords || mRecordSet->IsRestricted()) {
            const LONG shown = count + (GetAddingRecord() ? 1 : 0);
            text.Substitute(Decimal(static_cast<DWORD>(shown)), 2);
        } else {
            text.Substitute(GroupText(kTextCountUnknown), 2);
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
    return text;
}

// Counts the records of the whole database, not those of the set shown. A missing set or a failed
// count gives an empty text.
cString cAddEditDocMgr::TotalText() {
    cString text;
    if (!mRecordSet)
        return text;
    DWORD total = 0;
    if (DbGetDatabaseTotal(mRecordSet->GetSession()->GetSessionNumber(), &total) != 0)
        return text;
    text = GroupText(kTextTotal);
    text.Substitute(Decimal(total), 1);
    return text;
}

void cAddEditDocMgr::RefreshStatus() {
    UpdateNavigationTools();
    cVantorApp* app = cVantorApp::Current();
    cVantorStatusBar* bar = app ? app->GetStatusBar() : nullptr;
    if (!bar)
        return;
    bar->SetMessage(PositionText());
    bar->SetField2(TotalText());
}

WORD cAddEditDocMgr::GetToolPaneId() const {
    return kToolLayoutAddEdit;
}

void cAddEditDocMgr::Activate(cToolDirector* tools) {
    cEditAccessDocument::Activate(tools);
    // The update does nothing unless the tool bar's target is this mode, so it follows the base's
    // activation.
    UpdateNavigationTools();
}

void cAddEditDocMgr::UpdateNavigationTools() {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    // Only while the tool bar is this mode's.
    if (!tools || tools->GetTarget() != this)
        return;
    const LONG count = GetRecordCount();
    const LONG position = mCursor ? mCursor->GetPosition() : 0;
    const bool any = mRecordSet && count > 0;
    const WORD back = any && position > 0 ? 1 : 0;
    // Past the last record is known only where the count is.
    const bool counted = mAllRecords || (mRecordSet && mRecordSet->IsRestricted());
    // With 10 records and position 9, forward is off when the count is known. Where it is not
    // known the tools stay on, and Moved tells the user when no further record is found.
    const WORD forward = any && (!counted || position < count - 1) ? 1 : 0;
    tools->EnableControl(kCmdFirstRecord, back);
    tools->EnableControl(kCmdPreviousRecord, back);
    tools->EnableControl(kCmdNextRecord, forward);
    tools->EnableControl(kCmdLastRecord, forward);
}

// Hands the set to the caller and leaves the mode without records until ReloadRecordsFrom gives it
// a set again.
std::unique_ptr<cDbRecordSet> cAddEditDocMgr::ReleaseRecords() {
    LeaveRecord();
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->DropEditField();
    mPreviousRecord.reset();
    // The cursor's record belongs to the set: it goes first, its lock
    // given back.
    mCursor.reset();
    std::unique_ptr<cDbRecordSet> records = std::move(mRecordSet);
    // A cursor without a set stands in, so mCursor is not null while the records are away.
    mCursor = std::make_unique<cRecordCursor>(GetContext());
    Moved(kCursorDone);
    return records;
}

// Takes over the given set and starts at its first position; null opens a new set instead.
// Afterwards the views are redrawn in either case.
void cAddEditDocMgr::ReloadRecordsFrom(std::unique_ptr<cDbRecordSet> records) {
    if (!records) {
        OpenRecords(0);
    } else {
        // The cursor goes before the next line replaces the set it may be walking.
        mCursor.reset();
        mRecordSet = std::move(records);
        try {
            mCursor = std::make_unique<cRecordCursor>(GetContext(), mRecordSet.get(), 0);
        } catch (const cException& failure) {
            ReportException(failure);
            // If no cursor can be made over the set, one without a set takes its place and the
            // failure is reported.
            mCursor = std::make_unique<cRecordCursor>(GetContext());
        }
    }
    Moved(kCursorDone);
}

// ---- printing the table ---------------------------------------------------------------

cTablePrintView* cAddEditDocMgr::PreparePrinting() {
    // An earlier print view is ended first, so at most one exists. The mode keeps ownership: the
    // pointer returned here is good until EndPrinting or the next PreparePrinting.
    EndPrinting();
    cEditAccessPanorama* panorama = GetEditPanorama();
    if (!panorama || !GetTableView())
        return nullptr;
    mPrintView = std::make_unique<cAddEditTablePrintView>(panorama, *this);
    return mPrintView.get();
}

// Keeps the page rectangle and begins printing, returning what the print view's BeginPrinting
// answers. PreparePrinting must have come first and the table must still be up; otherwise, and
// after an exception, the answer is 0.
WORD cAddEditDocMgr::CopyRect(const cRect& page) {
    mPageRect = page;
    cAddEditTableView* table = GetTableView();
    if (!mPrintView || !table)
        return 0;
    try {
        return mPrintView->BeginPrinting(*table);
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
}

void cAddEditDocMgr::CountPages(const cRect& page, LONG& across, LONG& down) {
    // Both counts are set first, so without a print view the caller reads 0 pages and not leftover
    // values.
    across = 0;
    down = 0;
    if (mPrintView)
        mPrintView->GetPageCounts(page, across, down);
}

// Prints the page at the given place across and down; it gives no rectangle back, and does nothing
// without a print view.
void cAddEditDocMgr::GetPageRect(const cRect& page, LONG across, LONG down) {
    if (mPrintView)
        mPrintView->PrintPage(page, across, down);
}

// May be called at any time and repeatedly: without a print view it does nothing. PreparePrinting
// and the destructor rely on that.
void cAddEditDocMgr::EndPrinting() {
    if (!mPrintView)
        return;
    mPrintView->EndPrinting();
    mPrintView.reset();
}
