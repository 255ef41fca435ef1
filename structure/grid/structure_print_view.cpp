/*
 * Builds the grid to print from the screen grid's own session, fields and description, inside this
 * pane and at an empty rectangle.
 */
#include "structure/grid/structure_print_view.h"

#include "structure/grid/field_grid.h"

#include "entry/table/table_view_info.h"

OSTREL_DEFINE_CLASS(cStructurePrintView, cTablePrintView)

cStructurePrintView::cStructurePrintView(cVisual* enclosure, cObject* owner)
    : cTablePrintView(enclosure), mOwner(owner) {}

cStructurePrintView::~cStructurePrintView() = default;

std::unique_ptr<cTableView> cStructurePrintView::CreatePrintView(cTableView& source) {
    auto* grid = ObjectCast<cStructureFieldGrid>(&source);
    // Another kind of view has no field list to print, so the caller gets null.
    if (!grid)
        return nullptr;
    return std::make_unique<cStructureFieldGrid>(this, cRect{0, 0, 0, 0}, mOwner,
                                                 grid->GetSession(), grid->GetFields(),
                                                 CopyDescription(source));
}
