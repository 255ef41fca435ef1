/*
 * Edits table cells in place, adding choice and picture editors to the text editor the base grid
 * already has. BeginCellEdit picks the editor from the field's database information,
 * PositionEditor moves it with its cell, CommitEdit passes changed text to the view, and EndEdit
 * closes it. Committing must come before ending, since EndEdit discards what the editor holds. The
 * two editors owned here and the base's text editor together decide whether the grid is editing.
 */
#include "entry/mode/add_edit_grid.h"

#include "entry/fields/field_entry_rules.h"
#include "entry/grid/table_choice_field_editor.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_picture_field_editor.h"
#include "entry/grid/table_view.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_panorama.h"
#include "entry/table/column.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/picture.h"

cAddEditGrid::cAddEditGrid(cTableView& owner, cVisual* window, cColumnList* columns,
                           cAddEditTableDoc& document)
    : cTable(owner, window, columns), mDocument(document) {}

cAddEditGrid::~cAddEditGrid() {
    // The editors are child windows: they go before the grid.
    EndEdit();
}

// The conditional covers the whole "or" expression: an editor of the base or either one owned here
// gives 1.
WORD cAddEditGrid::IsEditing() const {
    return cTable::IsEditing() || mChoiceEditor || mPictureEditor ? 1 : 0;
}

WORD cAddEditGrid::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Returning 1 here keeps the Tab from the base grid. While a cell is being edited the panorama
    // is not asked.
    if (virtualKey == VK_TAB && !IsEditing())
        if (cAddEditTablePanorama* panorama = mDocument.GetTablePanorama())
            if (!panorama->TakesTab())
                return 1;
    return cTable::DoKeyDown(event, virtualKey);
}

cFieldEditControl* cAddEditGrid::GetTextEditor() const {
    if (cTableEdit* editor = GetEditor())
        return editor;
    return mChoiceEditor.get();
}

void cAddEditGrid::BeginCellEdit(LONG row, LONG columnId) {
    const LONG column = GetColumnList()->FindById(static_cast<WORD>(columnId));
    // Scrolling comes before EditorFrame, so that the frame is worked out for the place where the
    // cell ends up.
    ScrollCellIntoView(row, column);
    cRect frame;
    cDbAppSession* session = mDocument.GetContext();
    cDbDatabase* database = session ? session->GetDatabase() : nullptr;
    // Nothing has been opened or made active yet, so giving up here leaves the active cell as it
    // was.
    if (!EditorFrame(row, column, frame) || !database)
        return;
    const WORD field = static_cast<WORD>(columnId);
    try {
        if (database->GetFieldInfo(field) == kFieldInfoPicture) {
            // The picture comes from the mode's current record, not from the row argument, so the
            // row being edited has to be that record.
            mPictureEditor = std::make_unique<cTablePictureFieldEditor>(
                *this, frame, field, mDocument.GetOwnerDoc().GetPictureAt(field));
            mPictureEditor->Show(1);
            mPictureEditor->SetFocus();
        } else {
            const cFieldEntryRules rules = ReadFieldEntryRules(*database, field);
            cString text;
            GetOwner().GetCellText(row, columnId, text);
            // A list with a single value leaves nothing to choose: one value opens the text
            // editor, two open the choice editor.
            if (rules.values.size() > 1) {
                mChoiceEditor = std::make_unique<cTableChoiceFieldEditor>(
                    *this, frame, WS_BORDER | ES_AUTOHSCROLL, rules.values);
                mChoiceEditor->SetTextFont(GetFont());
                mChoiceEditor->SetText(text);
                mChoiceEditor->Show();
                mChoiceEditor->SetFocus();
            } else {
                OpenTextEditor(frame, columnId, rules.pattern.Buffer(), text);
            }
        }
    } catch (const cException& failure) {
        // The failure may come after an editor was created but before it was set up, so all of
        // them are closed before the report.
        EndEdit();
        ReportException(failure);
        return;
    }
    // The cell becomes the active one after its editor has opened; PositionEditor and CommitEdit
    // later find the cell through these values.
    SetActiveRow(row);
    SetActiveColumnId(columnId);
    HideSelection();
}

void cAddEditGrid::PositionEditor() {
    cTable::PositionEditor();
    cVisual* editor = mChoiceEditor ? static_cast<cVisual*>(mChoiceEditor.get())
                                    : static_cast<cVisual*>(mPictureEditor.get());
    cRect frame;
    if (!editor || !EditorFrame(GetActiveRow(), GetActiveColumnIndex(), frame))
        return;
    // Hidden while it moves. When EditorFrame gives no frame, the editor has already been left
    // where it was.
    editor->Hide();
    editor->SetFrame(frame);
    editor->Show();
}

void cAddEditGrid::EndEdit() {
    mChoiceEditor.reset();
    mPictureEditor.reset();
    cTable::EndEdit();
}

void cAddEditGrid::CommitEdit() {
    if (mChoiceEditor) {
        // Text that was not modified is not written back, so passing through a cell does not touch
        // the record.
        if (mChoiceEditor->IsModified())
            GetOwner().SetCellText(GetActiveRow(), GetActiveColumnId(), mChoiceEditor->GetText());
        return;
    }
    if (mPictureEditor)
        return;
    cTable::CommitEdit();
}
