/*
 * Connects the mode's commands, record moves, layout changes and print job to a record table that
 * is looked up through the panorama on each use, so most methods first test whether a table
 * stands. TableDescription is the one way to the form's columns: ShowTable builds the table from
 * it, and SetLayout compares it with the table's own to decide whether to build again. An open
 * cell is finished before the table is replaced, the layout stored or a print view made. For
 * printing, GetPrintDocument makes the print view, SetPrintArea prepares it, the page calls use it
 * and EndPrinting drops it.
 */
#include "entry/mode/add_edit_table_doc.h"

#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_picture_field_editor.h"
#include "entry/mode/add_edit_grid.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_panorama.h"
#include "entry/mode/add_edit_table_print_view.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/command_param.h"
#include "entry/mode/record_cursor.h"
#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"

#include "engine/document/app_session.h"
#include "engine/document/task_manager.h"
#include "engine/session/db_form_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/vantor_app.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/menu.h"

#include <algorithm>

using namespace entry;

namespace {

// Serves twice: as the text ShowStop is given and as the status ShowTable returns. SetLayout tests
// for it to change to the form view, so it must stay distinct from the other refusals ShowTable
// can pass on.
constexpr long kTextNoTableView = 142;
// The widest a column becomes from its field's width on the form.
constexpr LONG kWidestFittedColumn = 400;
constexpr long kTextTableLayoutDamaged = 160;
// The caption of the engine's refusals.
constexpr long kStringEngineCaption = 106;

} // namespace

cAddEditTableDoc::cAddEditTableDoc(cAddEditModeDoc* owner, cDbAppSession* session)
    : cAddEditDocument(owner, session) {}

cAddEditTableDoc::~cAddEditTableDoc() {
    // A print view left over reads the records: it goes before them.
    EndPrinting();
}

cModePanorama* cAddEditTableDoc::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cAddEditTablePanorama(parent, frame, this);
}

// The cast gives null both when no panorama stands and when it is of another kind; callers read
// either as there being no table view.
cAddEditTablePanorama* cAddEditTableDoc::GetTablePanorama() const {
    return dynamic_cast<cAddEditTablePanorama*>(GetPanorama());
}

cAddEditTableView* cAddEditTableDoc::GetTableView() const {
    cAddEditTablePanorama* panorama = GetTablePanorama();
    return panorama ? panorama->GetTableView() : nullptr;
}

// The base makes the panorama, and the table is put into it at once. ShowTable's answer is
// dropped, so the panorama is returned even when no table could be made in it.
cVisual* cAddEditTableDoc::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* view = cAddEditDocument::CreateViews(value1, value2, show);
    if (auto* panorama = dynamic_cast<cAddEditTablePanorama*>(view))
        ShowTable(*panorama);
    return view;
}

void cAddEditTableDoc::Refresh() {
    cAddEditDocument::Refresh();
    cAddEditTableView* table = GetTableView();
    if (!table)
        return;
    table->ShowRecordRow();
    if (cTable* grid = table->GetGrid())
        grid->SetFocus();
    GetOwnerDoc().RefreshStatus();
}

// Null stands for no open form, no description and a description without columns alike, so callers
// need only one test. An engine failure leaves as an exception, and each caller here decides
// whether to report it.
cTableViewInfo* cAddEditTableDoc::TableDescription() {
    cDbFormTask* form = CurrentFormTask();
    if (!form)
        return nullptr;
    // The description made, or brought in line with the layout.
    form->OnSaved();
    auto* description = dynamic_cast<cTableViewInfo*>(form->GetTableViewInfo());
    if (!description || !description->GetColumns() || description->GetColumns()->Count() == 0)
        return nullptr;
    // This runs on every call. Columns are only ever widened, so a repeated call with the same
    // layout changes nothing more.
    FitColumnsToFields(*description->GetColumns(), form->GetLayout());
    return description;
}

// Does nothing when the layout is not a graphic list. A field that has no column is passed over,
// as FindById then gives a negative index.
void cAddEditTableDoc::FitColumnsToFields(cColumnList& columns, cPersistent* layout) {
    auto* list = dynamic_cast<cGraphicList*>(layout);
    if (!list)
        return;
    bool widened = false;
    for (cGraphicObject* object : list->CollectFieldObjects(0, 0)) {
        const auto* field = static_cast<cDisplayField*>(object);
        const LONG index = columns.FindById(field->GetFieldId());
        cColumn* column = index >= 0 ? columns.ColumnAt(static_cast<std::size_t>(index)) : nullptr;
        // A column the user sized keeps its width.
        if (!column || column->IsCustomised())
            continue;
        // With a column 120 wide, a field 520 wide gives 400 and the column grows to 400; a field
        // 80 wide gives 80 and the column stays at 120. The cap also keeps the value within the
        // WORD it is cast to below.
        const LONG shown = std::min<LONG>(field->GetFrameRect().Width(), kWidestFittedColumn);
        if (shown > column->GetWidth()) {
            column->SetDefaultWidth(static_cast<WORD>(shown));
            widened = true;
        }
    }
    // Positions are worked out once after the loop, however many columns grew, and not at all when
    // none did.
    if (widened)
        columns.RecalcPositions();
}

// The question has side effects: TableDescription brings the description in line with the layout
// and may widen columns. A failure counts as no fields, so the caller can't tell the two apart.
bool cAddEditTableDoc::FormHasFields() {
    try {
        return TableDescription() != nullptr;
    } catch (const cException&) {
        // Showing the table reports it, when asked.
        return false;
    }
}

WORD cAddEditTableDoc::CheckEditRight() {
    cDbAppSession* session = GetContext();
    if (!session)
        return kCursorNoRecordSet;
    try {
        // CheckRight answers 0 when the user holds the right, so any other value becomes the
        // refusal. The check can throw, which is why it stands inside the try.
        return session->CheckRight(kRightEditRecords) != 0 ? kStatusEntryRefused : WORD{0};
    } catch (const cException& failure) {
        ReportException(failure);
        return kCursorMoveRefused;
    }
}

// The steps run from the least to the most disturbing: the description is fetched first, and the
// current record is left only once there is something to show. A form without fields therefore
// returns before LeaveRecord touches a record being entered.
WORD cAddEditTableDoc::ShowTable(cAddEditTablePanorama& panorama) {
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
    // This box is only a notice; the table is still made afterwards from the description at hand.
    if (cDbFormTask* form = CurrentFormTask(); form && form->TakeTableViewDamage())
        ShowStop(kTextTableLayoutDamaged);
    // A refusal here ends the call before MakeTableView, and its status goes to the caller
    // unchanged.
    if (const WORD refused = LeaveRecord())
        return refused;
    cAddEditTableView& table = panorama.MakeTableView(*description);
    table.ShowRecordRow();
    if (cTable* grid = table.GetGrid())
        grid->SetFocus();
    GetOwnerDoc().RefreshStatus();
    return 0;
}

void cAddEditTableDoc::SetLayout(cDbFormTask* form) {
    cAddEditDocument::SetLayout(form);
    cAddEditTablePanorama* panorama = GetTablePanorama();
    cAddEditTableView* table = GetTableView();
    if (!panorama || !table)
        return;
    // The table shows the description of the form it was made for: another
    // form's is shown in a table made again.
    cTableViewInfo* description = nullptr;
    // After a failure the description stays null, which can't equal the address of the table's
    // own, so the code goes on to ShowTable. That fetches the description again and reports the
    // failure if it recurs.
    try {
        description = TableDescription();
    } catch (const cException&) {
        // ShowTable reports it.
    }
    // Compares addresses, not contents: the same description object means the table already shows
    // this form, and it is kept with any open cell.
    if (description == &table->GetDescription())
        return;
    // The table is about to go, so a refusal to store the cell can't keep its editor open as it
    // does elsewhere; EndEdit closes it instead.
    if (table->FinishCellEdit() != 0)
        table->GetGrid()->EndEdit();
    panorama->DropTableView();
    // A form without fields has no table: its records are shown in the
    // form view.
    if (ShowTable(*panorama) == kTextNoTableView)
        GetOwnerDoc().ShowFormView();
}

WORD cAddEditTableDoc::RenderData(WORD kind, HGLOBAL block) {
    cAddEditTableView* table = GetTableView();
    // Without a table even these two kinds go to the base.
    if (table && (kind == kRenderColumnList || kind == kRenderGoToCell))
        return table->RenderData(kind, block);
    return cAddEditDocument::RenderData(kind, block);
}

// ---- commands ------------------------------------------------------------------------------

WORD cAddEditTableDoc::EditedFieldId() const {
    cAddEditTableView* table = GetTableView();
    return table ? table->CellField() : WORD{0};
}

WORD cAddEditTableDoc::StoreTypedText() {
    cAddEditTablePanorama* panorama = GetTablePanorama();
    // Without a panorama there is no typed text, and 0 tells the caller that nothing stands in the
    // way.
    return panorama ? panorama->StoreCellText() : WORD{0};
}

cTablePictureFieldEditor* cAddEditTableDoc::GetPictureEditor() const {
    cAddEditTableView* table = GetTableView();
    return table && table->GetAddEditGrid() ? table->GetAddEditGrid()->GetPictureEditor() : nullptr;
}

WORD cAddEditTableDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // The order of the tests decides who gets a command: the refusal first, then the editor of an
    // open picture cell, then the table's own commands, then the base. A refused command answers
    // 1, the same as one carried out here.
    if (RefusesCommand(command))
        return 1;
    if (cTablePictureFieldEditor* picture = GetPictureEditor();
        picture && cPictureFieldEditor::TakesEditCommand(command))
        return picture->DoCommand(command, 0, 0, 0);
    switch (command) {
    case kCmdSaveTableLayout:
        // The status is dropped: 1 says that the command was dealt with, not that the layout was
        // stored.
        SaveTableLayout();
        return 1;
    case kCmdTableFont:
        ChooseFont();
        return 1;
    case kEditUndo:
        // Undo has two meanings. It takes back a layout change only when no cell text is being
        // edited and there is a change to take back; otherwise the base handles it. UpdateMenus
        // uses the same conditions to enable the entry, so change both together.
        if (cAddEditTableView* table = GetTableView();
            table && !GetTextEditor() && table->CanUndoLayout()) {
            table->UndoLayout();
            return 1;
        }
        return cAddEditDocument::DoCommand(command, a, b, c);
    default:
        return cAddEditDocument::DoCommand(command, a, b, c);
    }
}

WORD cAddEditTableDoc::CommandState(WORD command) {
    cAddEditTableView* table = GetTableView();
    switch (command) {
    // These need a table to act on, while Table View below is offered only when none stands.
    case kCmdFormView:
    case kCmdSaveTableLayout:
    case kCmdTableFont:
        return table ? 1 : 0;
    case kCmdTableView:
        return table ? 0 : 1;
    case kCmdValueList:
        // The values of the cell's field, when it has any.
        return OffersValues(table ? table->CellField() : 0);
    default:
        return cAddEditDocument::CommandState(command);
    }
}

void cAddEditTableDoc::UpdateMenus(cMenu* menu, WORD word) {
    // The base sets its states first, so that those set below replace them.
    cAddEditDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    // Returning here keeps the Undo state the picture editor has just set; the layout's Undo below
    // would overwrite it.
    if (cTablePictureFieldEditor* picture = GetPictureEditor()) {
        picture->SetEditStates(*menu);
        return;
    }
    // While a cell is edited, Undo is its editor's.
    if (cAddEditTableView* table = GetTableView(); table && !GetTextEditor())
        menu->SetEnabled(kEditUndo, table->CanUndoLayout() ? 1 : 0);
}

cFieldEditControl* cAddEditTableDoc::GetTextEditor() const {
    cAddEditTableView* table = GetTableView();
    return table && table->GetAddEditGrid() ? table->GetAddEditGrid()->GetTextEditor() : nullptr;
}

void cAddEditTableDoc::ChooseFieldValue() {
    if (cAddEditTableView* table = GetTableView())
        table->ShowValueDialog();
}

WORD cAddEditTableDoc::ChooseFont() {
    cAddEditTableView* table = GetTableView();
    return table ? table->ChooseFont() : WORD{kCommandCancel};
}

// ---- the editor of the cell --------------------------------------------------------------

WORD cAddEditTableDoc::FinishCellEdit() {
    cAddEditTableView* table = GetTableView();
    return table ? table->FinishCellEdit() : 0;
}

WORD cAddEditTableDoc::FinishFieldEdit() {
    return FinishCellEdit();
}

void cAddEditTableDoc::RebuildEditors(WORD field) {
    if (cAddEditTableView* table = GetTableView())
        table->EditCurrentRecordField(field);
}

void cAddEditTableDoc::PlaceEditField() {
    if (cAddEditTableView* table = GetTableView())
        table->ShowRecordRow();
}

WORD cAddEditTableDoc::GoToRecordNumber(const cCommandParam& param) {
    // The field of the cell being edited or selected.
    cAddEditTableView* table = GetTableView();
    // Whether a cell was open, and on which field, is read before the move, because the editor
    // does not stay open across it.
    const bool editingCell = table && table->GetGrid() && table->GetGrid()->IsEditing();
    const WORD field = table ? table->CellField() : WORD{0};
    const WORD moved = cAddEditDocument::GoToRecordNumber(param);
    // A move that did not succeed is passed back without touching the cell, as is one where no
    // field was edited or selected.
    if (moved != kCursorDone || field == 0 || !table)
        return moved;
    // The editor (the table's selection) comes back on the field, now of
    // the record gone to.
    if (editingCell)
        table->EditCurrentRecordField(field);
    else
        table->SelectCellById(GetOwnerDoc().GetCursor()->GetPosition(), field);
    return moved;
}

WORD cAddEditTableDoc::NewRecord() {
    const WORD result = cAddEditDocument::NewRecord();
    // Only a record really started gets an editor; the 0 passed names no particular field.
    if (result == kCursorDone)
        if (cAddEditTableView* table = GetTableView())
            table->EditCurrentRecordField(0);
    return result;
}

// ---- storing the table layout ---------------------------------------------------------------

WORD cAddEditTableDoc::SaveTableLayout() {
    cDbFormTask* form = CurrentFormTask();
    cDbAppSession* session = GetContext();
    if (!form || !session)
        return kCursorNoRecordSet;
    WORD status = 0;
    try {
        // The right is checked before the open cell is finished, so a user without it gets the
        // refusal with the cell still open and nothing stored.
        if (session->CheckRight(kRightDesignForms) != 0)
            return kStatusNoRight;
        if (const WORD refused = FinishCellEdit())
            return refused;
        // The engine can fail in two ways: by an exception, reported below, or by a nonzero
        // status, which is turned into a warning with the form's name. Both answer 1.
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

// ---- printing the table ---------------------------------------------------------------

cVantorDoc* cAddEditTableDoc::GetPrintDocument(WORD) {
    // A print view left from an earlier job is ended properly before a new one is made, so at most
    // one stands at a time. This happens even when the call then answers null.
    EndPrinting();
    cAddEditTablePanorama* panorama = GetTablePanorama();
    if (!panorama || !GetTableView())
        return nullptr;
    // The page shows what the user typed, not only what is stored.
    if (FinishCellEdit() != 0)
        return nullptr;
    mPrintView = std::make_unique<cAddEditTablePrintView>(panorama, *this);
    return this;
}

cTablePrintView* cAddEditTableDoc::GetPrintView() const {
    return mPrintView.get();
}

cVisual* cAddEditTableDoc::GetDrawingPane() const {
    return mPrintView ? mPrintView.get() : cAddEditDocument::GetDrawingPane();
}

WORD cAddEditTableDoc::SetPrintArea(WORD, const cRect& page) {
    cAddEditTableView* table = GetTableView();
    if (!mPrintView || !table)
        return 0;
    // Kept because PrintPage ignores the rectangle it is given and prints on this page, the one
    // the copy was prepared for.
    mPrintPage = page;
    try {
        return mPrintView->BeginPrinting(*table);
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
}

void cAddEditTableDoc::CountPages(const cRect& page, DWORD& columns, DWORD& rows) {
    // Cleared first, so that the caller reads 0 by 0 pages when no print view stands.
    columns = 0;
    rows = 0;
    if (mPrintView)
        mPrintView->CountPages(page, columns, rows);
}

void cAddEditTableDoc::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    // Without a print view there is nothing to print.
    if (!mPrintView) {
        // Both directions are marked as past the end, so the job does not go looking for pages in
        // another column or row.
        pastColumn = 1;
        pastRow = 1;
        return;
    }
    mPrintView->OnPrintStep(column, row, pastColumn, pastRow);
}

void cAddEditTableDoc::PrintPage(const cRect&, DWORD column, DWORD row) {
    if (mPrintView)
        mPrintView->PrintPage(mPrintPage, static_cast<LONG>(column), static_cast<LONG>(row));
}

void cAddEditTableDoc::OnPrintEnd(WORD, cVantorDoc*) {
    EndPrinting();
}

void cAddEditTableDoc::EndPrinting() {
    // This test makes a second call harmless, as when the job's end is followed by the destructor.
    // The print view's own EndPrinting must run while the object still exists, hence before the
    // reset.
    if (!mPrintView)
        return;
    mPrintView->EndPrinting();
    mPrintView.reset();
}
