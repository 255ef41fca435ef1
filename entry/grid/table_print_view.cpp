#include "entry/grid/table_print_view.h"

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_view.h"
#include "entry/table/column.h"

#include "platform/ostrel/visual/printer.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cTablePrintView, cPane)

cTablePrintView::cTablePrintView(cVisual* enclosure) : cPane(enclosure, cRect{}, 0, 0) {}

cTablePrintView::~cTablePrintView() {
    // The printable view is a child of this pane: it goes before the pane.
    mPrintView.reset();
}

WORD cTablePrintView::BeginPrinting(cTableView& source) {
    EndPrinting();
    mPrintView = CreatePrintView(source);
    if (!mPrintView)
        return 0;
    if (!mPrintView->GetGrid())
        mPrintView->CreateParts();
    mPrintView->SetPrinting(1);
    return 1;
}

std::unique_ptr<cTableView> cTablePrintView::CreatePrintView(cTableView&) {
    return nullptr;
}

std::unique_ptr<cTableViewInfo> cTablePrintView::CopyDescription(const cTableView& source) {
    auto copy = std::make_unique<cTableViewInfo>();
    copy->SetColumns(std::make_unique<cColumnList>());
    copy->Assign(source.GetDescription());
    // Alignment is the showing view's, not the stored layout's: a copy takes
    // it along.
    const cColumnList& from = *source.GetColumns();
    cColumnList& to = *copy->GetColumns();
    for (std::size_t i = 0; i < from.Count() && i < to.Count(); ++i)
        to.ColumnAt(i)->SetAlignment(from.ColumnAt(i)->GetAlignment());
    return copy;
}

void cTablePrintView::EndPrinting() {
    if (!mPrintView)
        return;
    mPrintView->SetPrinting(0);
    mPrintView.reset();
}

LONG cTablePrintView::HeaderBand() const {
    return mPrintView->GetHeaderHeight() + 1;
}

LONG cTablePrintView::RowsPerPage(const cRect& page) const {
    const LONG height = mPrintView->GetRowHeight();
    // A page too short for the header and a row still shows a row.
    if (height <= 0)
        return 1;
    // The rows take one pixel more: the line above the first.
    return std::max<LONG>((page.Height() - HeaderBand() - 1) / height, 1);
}

void cTablePrintView::CountPages(const cRect& page, DWORD& columns, DWORD& rows) {
    LONG across = 0;
    LONG down = 0;
    GetPageCounts(page, across, down);
    columns = mColumns = static_cast<DWORD>(std::max<LONG>(across, 0));
    rows = mRows = static_cast<DWORD>(std::max<LONG>(down, 0));
}

void cTablePrintView::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) const {
    if (column > mColumns)
        pastColumn = 1;
    if (row > mRows)
        pastRow = 1;
}

void cTablePrintView::GetPageCounts(const cRect& page, LONG& across, LONG& down) const {
    across = 0;
    down = 0;
    if (!mPrintView || page.Width() <= 0 || page.Height() <= 0)
        return;
    const cColumnList* columns = mPrintView->GetColumns();
    const LONG width = columns ? static_cast<LONG>(columns->GetTotalWidth()) : 0;
    across = width / page.Width() + (width % page.Width() ? 1 : 0);
    // Pages step by whole rows below the header, so every row prints once,
    // whole, on one page.
    const LONG rows = mPrintView->GetRowCount();
    const LONG perPage = RowsPerPage(page);
    down = rows / perPage + (rows % perPage ? 1 : 0);
}

void cTablePrintView::PrintPage(const cRect& page, LONG across, LONG down) {
    cPrinter* printer = GetPrinter();
    if (!mPrintView || !printer || !printer->GetDC())
        return;
    LONG pagesAcross = 0;
    LONG pagesDown = 0;
    GetPageCounts(page, pagesAcross, pagesDown);
    if (across < 1 || down < 1 || across > pagesAcross || down > pagesDown)
        return;
    cHeader* header = mPrintView->GetHeader();
    cTable* grid = mPrintView->GetGrid();
    if (!header || !grid)
        return;
    HDC dc = printer->GetDC();
    const LONG width = page.Width();
    const LONG band = HeaderBand();
    const LONG x0 = (across - 1) * width;

    const cRect titles{x0, 0, x0 + width, band};
    header->DrawOnPage(dc, cPoint{page.left, page.top}, titles, titles);

    // The rows of the page, and one pixel above them: the line over the
    // first row shows on every page, in the band's last pixel, where the
    // screen's header ends; the first row starts right below the band, as
    // on the screen.
    const LONG rowHeight = mPrintView->GetRowHeight();
    const LONG first = (down - 1) * RowsPerPage(page);
    const LONG last = std::min(first + RowsPerPage(page), mPrintView->GetRowCount());
    const LONG top = first * rowHeight - 1;
    const LONG bottom = std::min<LONG>(last * rowHeight, top + page.Height() - band);
    const cRect rows{x0, top, x0 + width, bottom - 1};
    grid->DrawOnPage(dc, cPoint{page.left, page.top + band - 1}, rows,
                     cRect{x0, top, x0 + width, bottom});
}
