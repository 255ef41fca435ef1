#pragma once
// cAddEditTablePrintView: prints add/edit mode's table, a row per record of
// the mode's set: its printable copy is a second cAddEditTableView over the
// form's table layout, the row being edited showing its unsaved values.

#include "entry/grid/table_print_view.h"

class cAddEditTableDoc;

class cAddEditTablePrintView : public cTablePrintView {
    OSTREL_DECLARE_CLASS()
public:
    cAddEditTablePrintView(cVisual* enclosure, cAddEditTableDoc& document);

    // A table view of the mode's records over `source`'s description; a
    // set without records has no rows to print.
    std::unique_ptr<cTableView> CreatePrintView(cTableView& source) override;

private:
    cAddEditTableDoc& mDocument;
};
