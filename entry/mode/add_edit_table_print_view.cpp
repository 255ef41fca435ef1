#include "entry/mode/add_edit_table_print_view.h"

#include "entry/mode/add_edit_doc_mgr.h"
#include "entry/mode/add_edit_table_view.h"

OSTREL_DEFINE_CLASS(cAddEditTablePrintView, cTablePrintView)

cAddEditTablePrintView::cAddEditTablePrintView(cVisual* enclosure, cAddEditDocMgr& mode)
    : cTablePrintView(enclosure), mMode(mode) {}

std::unique_ptr<cTableView> cAddEditTablePrintView::CreatePrintView(cTableView& source) {
    auto view = std::make_unique<cAddEditTableView>(this, cRect{0, 0, 0, 0}, mMode,
                                                    source.GetDescription());
    // The screen shows an empty row over no records; a printed table has
    // only the records (and a new one being added).
    const LONG rows = mMode.GetRecordCount() + (mMode.GetAddingRecord() ? 1 : 0);
    view->AddRows(rows - view->GetRowCount());
    return view;
}
