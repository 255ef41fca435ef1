/*
 * Hosts the record table as a child window kept at the size of the view, and passes edits and keys
 * between the table's grid and the document. The grid is looked up through mTableView on each
 * call, since that pointer is null until MakeTableView runs and again after DropTableView. Status
 * codes share one convention: 0 lets the caller go on, anything else is the document's refusal.
 */
#include "entry/mode/add_edit_table_panorama.h"

#include "entry/mode/add_edit_grid.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"

#include "entry/grid/table_picture_field_editor.h"

#include "controls/edit/field_edit_control.h"

#include "platform/win/user.h"

cAddEditTablePanorama::cAddEditTablePanorama(cVisual* parent, const cRect& frame,
                                             cAddEditTableDoc* document)
    : cModePanorama(parent, frame, document), mDocument(document) {}

cAddEditTablePanorama::~cAddEditTablePanorama() {
    // The table is a child window of the panorama: it goes first.
    mTableView.reset();
}

// The panorama owns the view, so the reference returned dies with the next MakeTableView or
// DropTableView.
cAddEditTableView& cAddEditTablePanorama::MakeTableView(cTableViewInfo& description) {
    mTableView.reset();
    ScrollTo(cPoint{0, 0});
    const cRect area = GetBounds();
    mTableView = std::make_unique<cAddEditTableView>(this, cRect{0, 0, area.Width(), area.Height()},
                                                     *mDocument, description);
    mTableView->CreateParts();
    return *mTableView;
}

void cAddEditTablePanorama::DropTableView() {
    mTableView.reset();
}

WORD cAddEditTablePanorama::HasFieldEditor() const {
    cAddEditGrid* grid = mTableView ? mTableView->GetAddEditGrid() : nullptr;
    return grid && grid->IsEditing() ? 1 : 0;
}

// MayLeaveCell calls this before the document's LeaveField, so 0 also covers no open cell and
// unchanged text.
WORD cAddEditTablePanorama::StoreCellText() {
    cAddEditGrid* grid = mTableView ? mTableView->GetAddEditGrid() : nullptr;
    if (!grid || !grid->IsEditing())
        return 0;
    const WORD field = static_cast<WORD>(grid->GetActiveColumnId());
    // A picture editor is handed over whole, without the modified test that text gets below.
    if (cTablePictureFieldEditor* picture = grid->GetPictureEditor())
        return mDocument->StorePictureEdit(*picture);
    cFieldEditControl* editor = grid->GetTextEditor();
    if (!editor || !editor->IsModified())
        return 0;
    if (const WORD refused = mDocument->StoreFieldText(field, editor->GetText())) {
        editor->SetFocus();
        return refused;
    }
    // Stored: nothing is left for the grid's commit.
    SendMessage(editor->GetHandle(), EM_SETMODIFY, 0, 0);
    return 0;
}

WORD cAddEditTablePanorama::TakesTab() {
    return mDocument->CheckEditRight() == 0 ? 1 : 0;
}

WORD cAddEditTablePanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    cAddEditGrid* grid = mTableView ? mTableView->GetAddEditGrid() : nullptr;
    if (virtualKey != VK_TAB || !grid || HasFieldEditor())
        return cModePanorama::DoKeyDown(event, virtualKey);
    if (!TakesTab())
        return 0;
    grid->SetFocus();
    // The qualified name skips virtual dispatch: cTable's own key handling runs, even if
    // cAddEditGrid overrides it.
    return grid->cTable::DoKeyDown(event, virtualKey);
}

WORD cAddEditTablePanorama::Draw(const cRect&) {
    return 0;
}

LRESULT cAddEditTablePanorama::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class handles the message first; the bounds are read only afterwards.
    const LRESULT result = cModePanorama::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && mTableView) {
        const cRect area = GetBounds();
        mTableView->SetFrame(cRect{0, 0, area.Width(), area.Height()});
    }
    return result;
}
