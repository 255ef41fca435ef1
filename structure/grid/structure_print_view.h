#pragma once
// cStructurePrintView: prints the structure editor's field grid. Its
// printable copy is a second field grid over the same field list, with a
// copy of the screen grid's description, so the printed pages have the
// screen grid's columns, widths and order.

#include "entry/grid/table_print_view.h"

#include <memory>

class cObject;

class cStructurePrintView : public cTablePrintView {
    OSTREL_DECLARE_CLASS()
public:
    // A hidden pane in `enclosure`; `owner` is what the printed grid's
    // columns run their pages under (the document).
    cStructurePrintView(cVisual* enclosure, cObject* owner);
    ~cStructurePrintView() override;

    // A field grid like `source` (a cStructureFieldGrid; null for another
    // view), inside this pane.
    std::unique_ptr<cTableView> CreatePrintView(cTableView& source) override;

private:
    cObject* mOwner;
};
