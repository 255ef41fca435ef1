#pragma once
// cTablePrintView: prints a table view page by page. The table is cut into
// pages across by the columns' widths and down by whole rows; each page
// shows the column header on top and the grid's rows below it. A document
// that prints a table derives its print view from this one and makes the
// printable copy of its table view (CreatePrintView); the printing goes
// BeginPrinting, then GetPageCounts and PrintPage as often as the print job
// asks, then EndPrinting.
//
// The pages are drawn on the pane's printer (its printer link, cPane), in
// the printer's device units; the page rectangle the job gives is where on
// the printer's page the table goes. The row marker is not printed.

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cTableView;
class cTableViewInfo;

class cTablePrintView : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A hidden pane in `enclosure`; no printable view yet.
    explicit cTablePrintView(cVisual* enclosure);
    ~cTablePrintView() override;

    // Makes the printable copy of `source` and marks it printing: 1, or 0
    // when none was made. A copy left from an earlier printing goes first.
    virtual WORD BeginPrinting(cTableView& source);
    // The printable copy of `source`, inside this pane (its parent); the
    // base makes none.
    virtual std::unique_ptr<cTableView> CreatePrintView(cTableView& source);

    // The pages a table needs on pages of `page`'s size: across, the
    // columns' total width over the page width (a part page counts); down,
    // the rows over the rows that fit below the header (at least one a
    // page). 0 and 0 without a printable view or for an empty page; 0 down
    // for a table without rows.
    void GetPageCounts(const cRect& page, LONG& across, LONG& down) const;
    // The print job's counts: GetPageCounts' columns and rows, kept for
    // OnPrintStep. A table without rows or columns has no pages: its counts
    // of 0 are none, not unknown.
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows);
    // Sets `pastColumn` when page (column, row) lies past the counted
    // columns and `pastRow` when past the counted rows.
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) const;
    // Prints page (across, down), both from 1, into `page` on the printer:
    // the header in the band at its top, the page's rows below. Nothing
    // without a printable view, a printer or a page that is not one of the
    // counted ones.
    void PrintPage(const cRect& page, LONG across, LONG down);
    // The printable copy is marked not printing and deleted.
    void EndPrinting();

    cTableView* GetPrintView() const { return mPrintView.get(); }

protected:
    // A description of `source`'s own for a printable copy that owns its
    // description: the fonts, the text colour and the columns (ids, widths,
    // titles, alignment), in the source's order.
    static std::unique_ptr<cTableViewInfo> CopyDescription(const cTableView& source);

private:
    // The band the header takes at the top of a page, and the rows that fit
    // below it.
    LONG HeaderBand() const;
    LONG RowsPerPage(const cRect& page) const;

    std::unique_ptr<cTableView> mPrintView;
    DWORD mColumns = 0;
    DWORD mRows = 0;
};
