#include "entry/mode/add_edit_table_print_view.h"

#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"

OSTREL_DEFINE_CLASS(cAddEditTablePrintView, cTablePrintView)

cAddEditTablePrintView::cAddEditTablePrintView(cVisual* enclosure, cAddEditTableDoc& document)
    : cTablePrintView(enclosure), mDocument(document) {}

std::unique_ptr<cTableView> cAddEditTablePrintView::CreatePrintView(cTableView& source) {
    auto view = std::make_unique<cAddEditTableView>(this, cRect{0, 0, 0, 0}, mDocument,
                                                    source.GetDescription());
    // The screen shows an empty row over no records; a printed table has
    // only the records (and a new one being added).
    const cAddEditModeDoc& mode = mDocument.GetOwnerDoc();
    const LONG rows = mode.GetRecordCount() + (mode.GetAddingRecord() ? 1 : 0);
    view->AddRows(rows - view->GetRowCount());
    return view;
}
