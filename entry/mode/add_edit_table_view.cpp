#include "entry/mode/add_edit_table_view.h"

#include "entry/fields/value_list_dlg.h"
#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_picture_field_editor.h"
#include "entry/mode/add_edit_grid.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_panorama.h"
#include "entry/mode/record_cursor.h"

#include "controls/fonts/font_chooser.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"

#include "foundation/core/error_reporter.h"
#include "foundation/persist/font_ref.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/dialog.h"

#include <string>
#include <string_view>

using namespace entry;

OSTREL_DEFINE_CLASS(cAddEditTableView, cTableView)

namespace {

// What a picture cell shows while its record holds a picture.
constexpr long kTextPictureCell = 129;
// The engine's line break inside a value, and the mark a cell shows for it.
constexpr std::string_view kEngineLineBreak("\xFF\x01", 2);
constexpr char kLineBreakMark = '\xB6';

// A table over no records still shows one (empty) row.
LONG RowsOf(const cAddEditModeDoc& mode) {
    LONG rows = mode.GetRecordCount() + (mode.GetAddingRecord() ? 1 : 0);
    return rows > 0 ? rows : 1;
}

} // namespace

cAddEditTableView::cAddEditTableView(cVisual* parent, const cRect& frame,
                                     cAddEditTableDoc& document, cTableViewInfo& description)
    : cTableView(parent, frame, RowsOf(document.GetOwnerDoc()), description), mDocument(document) {}

cAddEditModeDoc& cAddEditTableView::Mode() const {
    return mDocument.GetOwnerDoc();
}

cAddEditTableView::~cAddEditTableView() {
    // The record read last belongs to the set: it goes first, before the
    // panes (which may still paint) and before the mode drops the set.
    mPainting = false;
    mPaintRecord.reset();
}

void cAddEditTableView::GetCellText(LONG row, LONG columnId, cString& text) {
    // Emptied in place: a paint passes one text for all its cells, and its
    // room serves them all.
    text.SetLength(0);
    cRecordCursor* cursor = Mode().GetCursor();
    cDbRecordSet* records = Mode().GetRecordSet();
    if (!cursor || !records || columnId <= 0)
        return;
    const WORD field = static_cast<WORD>(columnId);
    const bool picture = IsPictureField(field);
    if (cursor->GetState() != kNoRecord && row == cursor->GetPosition()) {
        if (picture)
            PictureCellText(cursor->GetRecord(), field, text);
        else
            Mode().GetFieldText(field, text);
        return;
    }
    // A paint asks the engine for the count once, as its reads begin.
    if (row >= (mPainting ? mPaintCount : Mode().GetRecordCount()))
        return;
    try {
        if (mPainting) {
            if (cDbHandle* record = PaintRecord(row)) {
                if (picture)
                    PictureCellText(record, field, text);
                else
                    record->GetFieldDisplayTextInto(field, text);
            }
            return;
        }
        WORD status = 0;
        std::unique_ptr<cDbHandle> record = records->GotoRecord(row, &status);
        if (picture)
            PictureCellText(record.get(), field, text);
        else if (record)
            record->GetFieldDisplayTextInto(field, text);
        // The set's place is the cursor's: the next record moves on from it.
        if (cursor->GetState() == kStoredRecord)
            records->ReturnLater(cursor->GetPosition());
    } catch (const cException&) {
        // An unreadable record shows empty cells; the mode reports it as
        // it moves there.
        text.SetLength(0);
    }
}

void cAddEditTableView::GetShownCellText(LONG row, LONG columnId, cString& text) {
    GetCellText(row, columnId, text);
    const std::string_view shown = text.View();
    if (shown.find(kEngineLineBreak) == std::string_view::npos)
        return;
    std::string marked;
    marked.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown.substr(i, 2) == kEngineLineBreak) {
            marked += kLineBreakMark;
            ++i;
        } else {
            marked += shown[i];
        }
    }
    text = cString(marked);
}

bool cAddEditTableView::IsPictureField(WORD field) {
    if (field >= mFieldKinds.size())
        mFieldKinds.resize(field + 1u, 0);
    if (mFieldKinds[field] == 0) {
        cDbAppSession* session = mDocument.GetContext();
        cDbDatabase* database = session ? session->GetDatabase() : nullptr;
        // A field whose kind cannot be read shows its text, asked again.
        if (!database)
            return false;
        mFieldKinds[field] = database->GetFieldInfo(field) == kFieldInfoPicture ? 1 : 2;
    }
    return mFieldKinds[field] == 1;
}

void cAddEditTableView::PictureCellText(cDbHandle* record, WORD field, cString& text) {
    text = record && record->HasObjectData(field) ? cAddEditModeDoc::EntryText(kTextPictureCell)
                                                  : cString(" ");
}

cDbHandle* cAddEditTableView::PaintRecord(LONG row) {
    if (mPaintRecord && row == mPaintRow)
        return mPaintRecord.get();
    cDbRecordSet* records = Mode().GetRecordSet();
    WORD status = 0;
    // The row below is stepped to, and so is the one below the current
    // record's row, which the mode's record shows: a step reads on in what
    // the set read ahead, a jump starts another read.
    const LONG steps =
        mPaintRecord && row > mPaintRow && row - mPaintRow <= 2 ? row - mPaintRow : 0;
    mPaintRecord.reset();
    mPaintRow = -1;
    mSetMoved = true;
    std::unique_ptr<cDbHandle> record;
    for (LONG step = 0; step < steps; ++step)
        if (!(record = records->NextRecord(&status)))
            break;
    if (!record)
        record = records->GotoRecord(row, &status);
    if (record) {
        mPaintRecord = std::move(record);
        mPaintRow = row;
    }
    return mPaintRecord.get();
}

void cAddEditTableView::BeginCellReads() {
    mPaintCount = Mode().GetRecordCount();
    mPainting = true;
    mSetMoved = false;
}

void cAddEditTableView::EndCellReads() {
    mPainting = false;
    mPaintRecord.reset();
    mPaintRow = -1;
    if (!mSetMoved)
        return;
    mSetMoved = false;
    // The set's place is the cursor's: the next record moves on from it.
    // The set goes back there only when it next steps from its place, so
    // paints that follow one another (a scroll) go there not at all.
    cRecordCursor* cursor = Mode().GetCursor();
    cDbRecordSet* records = Mode().GetRecordSet();
    if (!cursor || !records || cursor->GetState() != kStoredRecord)
        return;
    records->ReturnLater(cursor->GetPosition());
}

void cAddEditTableView::SetCellText(LONG row, LONG columnId, const cString& text) {
    cRecordCursor* cursor = Mode().GetCursor();
    if (!cursor || row != cursor->GetPosition() || columnId <= 0)
        return;
    mDocument.StoreFieldText(static_cast<WORD>(columnId), text);
}

WORD cAddEditTableView::MaySelectCell(LONG row, LONG) {
    cRecordCursor* cursor = Mode().GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (cursor->GetState() != kNoRecord && row == cursor->GetPosition())
        return 0;
    // The cell being edited belongs to the record being left: its text goes
    // into it before the record is stored.
    if (const WORD refused = FinishCellEdit())
        return refused;
    const WORD moved = mDocument.GoToRecord(row);
    return moved == kCursorDone ? 0 : moved;
}

WORD cAddEditTableView::MayEditCell(LONG row, LONG column) {
    LONG id = 0;
    if (GetColumns()->GetColumnId(column, id) != 0)
        return kGridBadColumn;
    // Asked before any editor opens: nothing is typed that cannot be kept.
    if (const WORD refused = mDocument.CheckEditRight())
        return refused;
    if (const WORD refused = MaySelectCell(row, column))
        return refused;
    return mDocument.BeginFieldEdit(static_cast<WORD>(id));
}

WORD cAddEditTableView::MayLeaveCell(LONG, LONG) {
    mNamedField = 0;
    cAddEditGrid* grid = GetAddEditGrid();
    if (!grid || !grid->IsEditing())
        return 0;
    const WORD field = static_cast<WORD>(grid->GetActiveColumnId());
    cAddEditTablePanorama* panorama = mDocument.GetTablePanorama();
    if (const WORD refused = panorama ? panorama->StoreCellText() : WORD{0})
        return refused;
    WORD named = 0;
    if (const WORD refused = mDocument.LeaveField(field, named)) {
        if (cVisual* editor = grid->GetTextEditor())
            editor->SetFocus();
        return refused;
    }
    mNamedField = named;
    return 0;
}

LONG cAddEditTableView::TakeNamedColumn() {
    const WORD named = mNamedField;
    mNamedField = 0;
    return named != 0 ? GetColumns()->FindById(named) : -1;
}

cAddEditGrid* cAddEditTableView::GetAddEditGrid() const {
    return dynamic_cast<cAddEditGrid*>(GetGrid());
}

cTable* cAddEditTableView::CreateGrid() {
    return new cAddEditGrid(*this, this, GetColumns(), mDocument);
}

void cAddEditTableView::ShowAssignedValue(WORD field, const cString& text) {
    cAddEditGrid* grid = GetAddEditGrid();
    cRecordCursor* cursor = Mode().GetCursor();
    if (!grid || !cursor)
        return;
    if (grid->IsEditing() && grid->GetActiveColumnId() == field) {
        if (cFieldEditControl* editor = grid->GetTextEditor())
            editor->SetText(text);
        return;
    }
    // The value is the record's already: its cell is drawn again.
    const LONG column = GetColumns()->FindById(field);
    if (column >= 0 && cursor->GetPosition() < GetRowCount())
        grid->RedrawCell(cursor->GetPosition(), column);
}

WORD cAddEditTableView::FinishCellEdit() {
    cTable* grid = GetGrid();
    if (!grid || !grid->IsEditing())
        return 0;
    LONG row = 0;
    LONG column = 0;
    grid->GetActiveCell(row, column);
    if (const WORD refused = grid->FinishEdit(row, column))
        return refused;
    grid->EndEdit();
    grid->RedrawCell(row, column);
    return 0;
}

WORD cAddEditTableView::OnCellChanged(LONG row, LONG column) {
    const WORD status = cTableView::OnCellChanged(row, column);
    Mode().RefreshStatus();
    return status;
}

void cAddEditTableView::OnCellSelected(LONG, LONG) {
    // An open help window follows the field of the cell.
    if (Mode().GetHelpWindow())
        mDocument.ShowFieldHelp();
}

WORD cAddEditTableView::GoToRequestedCell(LONG row, LONG column) {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(GetRowCount()))
        return kGridBadRow;
    if (!GetColumns()->IsValidIndex(column))
        return kGridBadColumn;
    cTable* grid = GetGrid();
    if (!grid)
        return kGridBadRow;
    if (const WORD refused = grid->MoveToCell(row, column))
        return refused;
    grid->ScrollCellIntoView(row, column);
    return OnCellChanged(row, column);
}

void cAddEditTableView::ShowRecordRow() {
    const LONG rows = RowsOf(Mode());
    if (rows != GetRowCount())
        AddRows(rows - GetRowCount());
    cRecordCursor* cursor = Mode().GetCursor();
    const LONG row = cursor ? cursor->GetPosition() : 0;
    if (cTable* grid = GetGrid(); grid && row < GetRowCount()) {
        grid->ScrollCellIntoView(row, GetCurrentColumn());
        grid->HideSelection();
        grid->SelectCell(row, GetCurrentColumn());
        cTableView::OnCellChanged(row, GetCurrentColumn());
    }
    Redraw();
}

void cAddEditTableView::EditCurrentRecordField(WORD field) {
    cTable* grid = GetGrid();
    cRecordCursor* cursor = Mode().GetCursor();
    if (!grid || !cursor || cursor->GetState() == kNoRecord)
        return;
    const LONG column = field != 0 ? GetColumns()->FindById(field) : -1;
    grid->StartEditAt(cursor->GetPosition(), column >= 0 ? column : 0);
}

WORD cAddEditTableView::ChooseFont() {
    const cFontRef* cell = GetDescription().GetCellFont();
    std::unique_ptr<cFont> font =
        cell ? cell->CreateFont() : std::make_unique<cFont>(cString("Arial"), 10, 0);
    cFontChooser chooser(this);
    chooser.SetFont(font.get());
    chooser.SetColor(GetDescription().GetTextColor());
    const WORD result = chooser.Run();
    if (result == kCommandOK)
        ChangeFont(*font, chooser.GetColor());
    return result;
}

WORD cAddEditTableView::CellField(LONG& row, LONG& column) const {
    cTable* grid = GetGrid();
    if (!grid)
        return 0;
    if (grid->IsEditing()) {
        grid->GetActiveCell(row, column);
    } else if (grid->IsSelectionShown()) {
        row = grid->GetSelectedRow();
        column = grid->GetSelectedColumn();
    } else {
        return 0;
    }
    LONG id = 0;
    return GetColumns()->GetColumnId(column, id) == 0 ? static_cast<WORD>(id) : 0;
}

WORD cAddEditTableView::CellField() const {
    LONG row = 0;
    LONG column = 0;
    return CellField(row, column);
}

WORD cAddEditTableView::ShowValueDialog() {
    cTable* grid = GetGrid();
    cDbAppSession* session = mDocument.GetContext();
    if (!grid || !session || !session->GetDatabase())
        return kCommandCancel;
    LONG row = 0;
    LONG column = 0;
    const WORD field = CellField(row, column);
    if (field == 0)
        return kCommandCancel;
    cDbDatabase& database = *session->GetDatabase();
    std::unique_ptr<cString> chosen;
    {
        const std::unique_ptr<cOrderedCollection> values = database.GetFieldValueList(field);
        cValueListDlg dialog(cVantorApp::Current(), database.GetFieldLabelString(field),
                             values.get());
        if (dialog.Execute() != kCommandOK)
            return kCommandCancel;
        chosen = dialog.TakeChosenValue();
    }
    if (!chosen)
        return kCommandCancel;
    if (!grid->IsEditing())
        if (const WORD refused = grid->StartEditAt(row, column))
            return refused;
    cFieldEditControl* editor =
        GetAddEditGrid() ? GetAddEditGrid()->GetTextEditor() : grid->GetEditor();
    if (!editor)
        return kCommandCancel;
    editor->SetText(*chosen);
    SendMessage(editor->GetHandle(), EM_SETMODIFY, TRUE, 0);
    return 0;
}

WORD cAddEditTableView::CanUndoLayout() const {
    return GetSettings() ? GetSettings()->IsChanged() : 0;
}
