/*
 * Carries out a document's print, preview and set-up commands. Printing goes through RunDialog,
 * Prepare, then PrintPages or OpenPreview, and Finish; Prepare links the print manager into the
 * document's pane and Finish undoes that, so the two belong together. mParameters carries the page
 * geometry, range and counts between the steps. Pages form a grid of columns and rows counted from
 * 1, walked across the columns before the next row. Prepare, PrintPages, DrawPage and OpenPreview
 * report library exceptions themselves instead of passing them on.
 */
#include "print/print_job.h"

#include "print/page_setup_dialog.h"
#include "print/preview_doc.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_job_dialog.h"
#include "print/print_status_dialog.h"
#include "print/printer_info.h"
#include "print/printer_setup_dialog.h"

#include "engine/document/database_doc.h"

#include "shell/app/vantor_app.h"
#include "shell/docs/deferred_app_command.h"
#include "shell/docs/posted_window_command.h"
#include "shell/docs/vantor_doc.h"
#include "shell/docs/vantor_view_doc.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/printer_exception.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/region.h"
#include "platform/ostrel/visual/view_loop.h"

#include <algorithm>
#include <limits>

OSTREL_DEFINE_CLASS(cPrintJob, cObject)

namespace {

// A failure of the class library is reported; a cancelled document was the
// user's wish and says nothing; a printer that failed is named with its
// reason.
void Report(const cException& exception) {
    // Printer exceptions of other kinds than these two fall through to the general report at the
    // end.
    if (const auto* printer = dynamic_cast<const cPrinterException*>(&exception)) {
        if (printer->GetKind() == cPrinterException::Kind::UserAbort)
            return;
        if (printer->GetKind() == cPrinterException::Kind::Failed) {
            std::string text = "The document could not be printed";
            if (!printer->GetDevice().empty())
                text += " on the printer " + printer->GetDevice();
            text += ": " + printer->GetDetail() + ".";
            cStopMessage(nullptr, cString(text), cString(kPrintCaption), MB_OK).Execute();
            return;
        }
    }
    ReportException(exception);
}

// The name the printer's records and the status window give the document.
cString TitleOf(cVantorDoc& document) {
    // The title stays empty for a document that is not a view document, or one without a name; the
    // caption stands in for both.
    cString title;
    if (auto* view = ObjectCast<cVantorViewDoc>(&document))
        view->GetDocName(title);
    if (title.IsEmpty())
        title = cString(kPrintCaption);
    return title;
}

} // namespace

// mPrintInfo points either to the document's own information, which the job does not own, or to a
// default one kept alive by mOwnPrintInfo. The other methods need not know which.
cPrintJob::cPrintJob(cVantorDoc& document) : mDocument(document), mPrintChoice(kNoPrintChoice) {
    mPrintInfo = ObjectCast<cPrintInfo>(document.GetPrintInfo());
    if (!mPrintInfo) {
        mOwnPrintInfo = std::make_unique<cPrintInfo>();
        mPrintInfo = mOwnPrintInfo.get();
    }
    TakeJobFields();
    // A count of 0 means not known yet, and NextColumn and NextRow then set no limit from it.
    mParameters.columns = 0;
    mParameters.rows = 0;
    mParameters.currentColumn = 1;
    mParameters.currentRow = 1;
}

// The link is put back only while the pane still points to this job's manager, so a link set since
// then is not overwritten. After Finish mPane is null and nothing happens here.
cPrintJob::~cPrintJob() {
    // A job left prepared (a failure between the steps) still gives the
    // pane its link back.
    if (mPane && mPrintManager && mPane->GetPrinter() == mPrintManager.get())
        mPane->SetPrinter(mSavedLink);
}

// The page range limits rows, not single pages. A range of 3 to 65,535 gives firstRow 3 and
// lastRow 4,294,967,295, and a first page of 0 counts as 1. It must run before Prepare, which
// starts the current row at firstRow.
void cPrintJob::TakeJobFields() {
    mParameters.copies = mPrintInfo->GetCopies();
    mParameters.collate = mPrintInfo->GetCollate();
    WORD from = kFirstPageOfAll;
    WORD to = kLastPageOfAll;
    mPrintInfo->GetPageRange(from, to);
    mParameters.firstRow = from ? from : kFirstPageOfAll;
    // "To the last page" reaches the document's last row, however many.
    mParameters.lastRow = to == kLastPageOfAll ? std::numeric_limits<DWORD>::max() : to;
}

// ---- the commands ------------------------------------------------------------------

void cPrintJob::Print(WORD showDialog, WORD showChoices) {
    // RunDialog leaves this alone when no dialog is shown, so such a command prints.
    WORD action = kActionPrint;
    if (!RunDialog(0, showDialog, showChoices, &action))
        return;
    if (Prepare()) {
        if (action == kActionPrint)
            PrintPages();
        else if (action == kActionPreview)
            OpenPreview();
    }
    // Runs even when Prepare failed, because Prepare may already have linked the manager into the
    // pane before it gave up.
    Finish();
}

// No printer check is made here: without a printer the geometry comes from the stored page set-up.
void cPrintJob::Preview() {
    if (Prepare())
        OpenPreview();
    Finish();
}

// The job is still prepared while the preview is open, so this neither prepares nor finishes it.
// The dialog may change the range and copies, while the page counts from Prepare stay.
WORD cPrintJob::PrintFromPreview() {
    if (RunDialog(1, 1, 0, nullptr) != 1)
        return 0;
    // PrintPages clears the offset for the paper, but the open preview still draws with it.
    const cPoint previewOffset = mParameters.pageOffset;
    PrintPages();
    mParameters.pageOffset = previewOffset;
    return 1;
}

void cPrintJob::PrinterSetup() {
    if (!mPrintInfo->CheckPrinter(&mDocument))
        return;
    cPrinterSetupDlg dialog(&mDocument, *mPrintInfo);
    dialog.RunModal();
    if (dialog.GetResult() == kPrintResultOk)
        mDocument.OnPrinterChanged();
}

void cPrintJob::PageSetup() {
    if (!mPrintInfo->CheckPrinter(&mDocument))
        return;
    cPageSetupDlg dialog(&mDocument, *mPrintInfo);
    if (!dialog.LoadValues())
        return;
    dialog.RunModal();
    if (dialog.GetResult() == kPrintResultOk)
        mDocument.OnPageSetupChanged();
}

// ---- the steps ---------------------------------------------------------------------

WORD cPrintJob::RunDialog(WORD hideButtons, WORD showDialog, WORD showChoices, WORD* action) {
    if (!mPrintInfo->CheckPrinter(&mDocument))
        return 0;
    if (!showDialog)
        return 1;
    cCollection choices(cCollection::Ownership::Owns, 10);
    mDocument.OnPrintDialog(choices);
    cPrintJobDlg dialog(&mDocument, *mPrintInfo, choices, mPrintChoice, hideButtons, showChoices);
    dialog.RunModal();
    const WORD result = dialog.GetResult();
    if (result == kPrintResultCancel)
        return 0;
    if (result == kPrintResultFailed) {
        // The common dialog could not be shown: the command stops, as a
        // cancel does, and the user learns why.
        dialog.ReportFailure();
        return 0;
    }
    // The dialog was given the print information to work on, so copies, collation and range are
    // read from it again before any page is printed.
    TakeJobFields();
    if (action)
        *action = result;
    return 1;
}

// Returns 0 when the document offers nothing to print, has no pane or refuses the print area, and
// also after a reported failure. The caller must call Finish in either case.
WORD cPrintJob::Prepare() {
    const cWaitCursor wait;
    try {
        mParameters.margins = mPrintInfo->GetMarginRect();
        mParameters.unprintable = mPrintInfo->GetUnprintableMargins();
        mParameters.paperSize = mPrintInfo->GetPaperSize();
        mParameters.printableRect = mPrintInfo->GetPrintableRect();
        mParameters.printableSize =
            cPoint{mParameters.printableRect.Width(), mParameters.printableRect.Height()};

        mPrintView = mDocument.GetPrintDocument(mPrintChoice);
        if (!mPrintView)
            return 0;
        mPane = dynamic_cast<cPane*>(mPrintView->GetDrawingPane());
        if (!mPane)
            return 0;
        mPrintManager = std::make_unique<cPrintManager>(mPrintView, mPane,
                                                        mPrintInfo->GetPrinterInfo(), mParameters);
        mPrintManager->SetTitle(TitleOf(mDocument));
        // The pane's present link has to be saved before the next line replaces it, or Finish
        // could not give it back.
        mSavedLink = mPane->GetPrinter();
        mPane->SetPrinter(mPrintManager.get());

        // The print area starts at 0, 0 and leaves out the margins. DrawPage hands PrintPage its
        // clip in these same coordinates, so the two must stay in step. The area is set before the
        // pages are counted on it.
        const cRect page{0, 0, mParameters.printableSize.x, mParameters.printableSize.y};
        if (!mPrintView->SetPrintArea(1, page))
            return 0;
        DWORD columns = 0;
        DWORD rows = 0;
        mPrintView->CountPages(page, columns, rows);
        mParameters.columns = columns;
        mParameters.rows = rows;
        mParameters.currentColumn = 1;
        // A range starting at page 3 therefore makes row 3 the current one.
        mParameters.currentRow = mParameters.firstRow;
        return 1;
    } catch (const cException& exception) {
        Report(exception);
        return 0;
    }
}

// The order matters: the document hears of the end while the pane is still linked, then the link
// is restored, and the manager is destroyed last, when the pane no longer points to it. The
// cleared pointers make later calls such as DrawPage do nothing. Resetting the job fields keeps
// one command's copies and range from reaching the next.
void cPrintJob::Finish() {
    const cWaitCursor wait;
    if (mPrintView) {
        mPrintView->AfterPrint();
        if (mPane)
            mPane->SetPrinter(mSavedLink);
        mDocument.OnPrintEnd(mPrintChoice, mPrintView);
    }
    mPrintInfo->ResetJobFields();
    mSavedLink = nullptr;
    mPrintView = nullptr;
    mPane = nullptr;
    mPrintManager.reset();
}

void cPrintJob::PrintPages() {
    if (!mPrintManager)
        return;
    try {
        // OpenPreview shifts the page by the margins on the screen; on paper the page is drawn
        // from the printer's own origin.
        mParameters.pageOffset = cPoint{};
        mStatus = std::make_unique<cPrintStatusDlg>(mPrintView, mPrintManager.get());
        mPrintManager->SetStatusDialog(mStatus.get());
        mStatus->OpenStatus();
        mPrintManager->BeginDocument(mPrintManager->GetTitle());

        // Collated copies are passes over the whole range; otherwise each
        // page is printed its copies in a row.
        const DWORD passes = mParameters.collate ? mParameters.copies : 1;
        const DWORD copiesPerPage = mParameters.collate ? 1 : mParameters.copies;
        for (DWORD pass = 0; pass < passes; ++pass) {
            DWORD row = mParameters.firstRow;
            // Declared outside the column loop, so word that the rows are over lasts until the
            // test after it; pastColumn starts afresh with each row.
            WORD pastRow = 0;
            for (;;) {
                DWORD column = 1;
                WORD pastColumn = 0;
                for (;;) {
                    for (DWORD copy = 0; copy < copiesPerPage; ++copy) {
                        // Asked before each copy, so the document gets its print step once per
                        // copy and not once per page.
                        if (!PageExists(column, row, pastColumn, pastRow))
                            break;
                        PrintOnePage(column, row);
                    }
                    if (pastColumn || !NextColumn(column))
                        break;
                }
                if (pastRow || !NextRow(row))
                    break;
            }
        }
        mPrintManager->EndDocument(1);
    } catch (const cException& exception) {
        Report(exception);
    }
    // The manager must let go of the status window before it is destroyed; this also runs after a
    // reported failure.
    mPrintManager->SetStatusDialog(nullptr);
    mStatus.reset();
}

// Asks for the whole paper, so DrawPage's clip becomes the full printable rectangle. The inner
// block ends the draw context before the page is ended. The document is told only once the page is
// complete.
void cPrintJob::PrintOnePage(DWORD column, DWORD row) {
    mStatus->PageStarted(row);
    mPrintManager->StartPageAt(column, row);
    {
        const cDrawContext context(*mPane);
        DrawPage(cRect{0, 0, mParameters.paperSize.x, mParameters.paperSize.y}, column, row);
    }
    mPrintManager->EndPage(1);
    mStatus->PageEnded(row);
    NotifyPageShown(column, row);
}

// Sets the flags but does not clear them, so callers start with 0. The known counts are tried
// first: with 2 columns, column 3 sets pastColumn and the document is not asked. Where the counts
// are unknown, the document's print step is what ends the walk.
WORD cPrintJob::PageExists(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    const cWaitCursor wait;
    if (mParameters.columns && column > mParameters.columns)
        pastColumn = 1;
    if (mParameters.rows && row > mParameters.rows)
        pastRow = 1;
    if (!pastColumn && !pastRow && mPrintView)
        mPrintView->OnPrintStep(column, row, pastColumn, pastRow);
    return !pastColumn && !pastRow ? 1 : 0;
}

WORD cPrintJob::PageExists(DWORD column, DWORD row) {
    WORD pastColumn = 0;
    WORD pastRow = 0;
    return PageExists(column, row, pastColumn, pastRow);
}

void cPrintJob::NotifyPageShown(DWORD column, DWORD row) {
    if (mPrintView)
        mPrintView->OnPagePrinted(column, row);
}

void cPrintJob::GetCurrentPage(DWORD& column, DWORD& row) const {
    column = mParameters.currentColumn;
    row = mParameters.currentRow;
}

// With an unknown count it moves on without a limit, so the new page need not exist; PageExists
// settles that. At the last column the value is left unchanged.
WORD cPrintJob::NextColumn(DWORD& column) const {
    if (mParameters.columns == 0 || column < mParameters.columns) {
        ++column;
        return 1;
    }
    return 0;
}

// Stops at the document's end or the range's end, whichever comes first: of 10 rows with a range
// of 2 to 5, it stops at 5. The test against lastRow also keeps the row from wrapping past the
// largest DWORD.
WORD cPrintJob::NextRow(DWORD& row) const {
    if ((mParameters.rows == 0 || row < mParameters.rows) && row < mParameters.lastRow) {
        ++row;
        return 1;
    }
    return 0;
}

WORD cPrintJob::PrevColumn(DWORD& column) const {
    if (column > 1) {
        --column;
        return 1;
    }
    return 0;
}

// The range's first row is the lower limit, not row 1, so a preview of pages from 3 on does not go
// back to 2.
WORD cPrintJob::PrevRow(DWORD& row) const {
    if (row > mParameters.firstRow) {
        --row;
        return 1;
    }
    return 0;
}

// With 2 columns the pages follow as column 1 row 1, column 2 row 1, column 1 row 2. The column
// goes back to 1 only after the row has moved, so at the end both stay as they were.
WORD cPrintJob::StepForward(DWORD& column, DWORD& row) const {
    if (NextColumn(column))
        return 1;
    if (!NextRow(row))
        return 0;
    column = 1;
    return 1;
}

// The reverse of StepForward: from column 1 of row 3, with 2 columns, it goes to column 2 of row
// 2.
WORD cPrintJob::StepBack(DWORD& column, DWORD& row) const {
    if (PrevColumn(column))
        return 1;
    if (!PrevRow(row))
        return 0;
    // A row whose columns are not known is entered at its first column.
    column = mParameters.columns ? mParameters.columns : 1;
    return 1;
}

WORD cPrintJob::NextPage() {
    return StepForward(mParameters.currentColumn, mParameters.currentRow);
}

WORD cPrintJob::PrevPage() {
    return StepBack(mParameters.currentColumn, mParameters.currentRow);
}

void cPrintJob::DrawPage(const cRect& page, DWORD column, DWORD row) {
    if (!mPane || !mPrintView)
        return;
    // The pane is scrolled to its origin for drawing, so that the user's scroll position does not
    // shift the page, and put back at the end, after a reported failure too.
    const cPoint scroll = mPane->GetScrollPos();
    try {
        mPane->ScrollTo(cPoint{});
        cPrinter* surface = mPane->GetPrinter();
        const cDrawContext context(*mPane);
        const cPoint origin = surface ? surface->GetOrigin() : cPoint{};
        if (surface) {
            // The preview's offset is drawn at its zoom, like the page.
            const cPoint offset = mPane->ToDeviceUnits(mParameters.pageOffset);
            surface->SetOrigin(cPoint{origin.x + offset.x, origin.y + offset.y});
            surface->UpdateContext();
        }
        const cRect& printable = mParameters.printableRect;
        // The part asked for is cut to the printable rectangle, then moved so that its corner is
        // 0, 0. With a printable rectangle of 96, 96, 698, 1027, a request for 0, 0, 200, 200
        // becomes 96, 96, 200, 200 and then 0, 0, 104, 104.
        cRect clip{std::max(page.left, printable.left), std::max(page.top, printable.top),
                   std::min(page.right, printable.right), std::min(page.bottom, printable.bottom)};
        clip.Offset(-printable.left, -printable.top);
        {
            // Clipping to the printable size keeps the document from drawing into the right and
            // bottom margins. The selection ends with this block, before the origin is restored.
            const cRectRegion region(
                cRect{0, 0, mParameters.printableSize.x, mParameters.printableSize.y});
            const cClipSelection selection(*mPane, region);
            mPrintView->PrintPage(clip, column, row);
        }
        // Without this the offset would add up with each page drawn.
        if (surface) {
            surface->SetOrigin(origin);
            surface->UpdateContext();
        }
    } catch (const cException& exception) {
        Report(exception);
    }
    mPane->ScrollTo(scroll);
}

void cPrintJob::OpenPreview() {
    try {
        auto* database = dynamic_cast<cDatabaseDoc*>(mDocument.GetDatabase());
        cVantorApp* app = cVantorApp::Current();
        if (!database || !app)
            return;
        // The document draws from 0, 0 of its print area, so on the previewed sheet it has to be
        // moved in by the left and top margins.
        mParameters.pageOffset = cPoint{mParameters.margins.left, mParameters.margins.top};
        cPreviewDoc preview(database, *this, mParameters.paperSize);
        if (!database->BeginTemporaryView(&preview))
            return;
        // The preview runs until it ends; where it cannot run (nobody could
        // answer it), or a quit comes, it ends as closed.
        cVisual* view = preview.GetView();
        if (!view || !cViewLoop(*view, preview, cString("Preview"), [&preview] {
                          return preview.GetEndingCode() != 0 || !preview.IsShown();
                      }).Run())
            if (preview.GetEndingCode() == 0)
                preview.SetEndingCode(cPreviewDoc::kEndClosed);
        // The loop also ends normally when the preview is no longer shown, and its code may still
        // be 0 then; that counts as closed too.
        if (preview.GetEndingCode() == 0)
            preview.SetEndingCode(cPreviewDoc::kEndClosed);
        database->EndTemporaryView();
        preview.DestroyViews();
        // Closing the program or the database is posted, not done here, because the preview and
        // this job are still in use further up the call; the command runs after they have unwound.
        const WORD ending = preview.GetEndingCode();
        if (ending == kPendingCloseProgram)
            cEventHandler::PostCommand(std::make_unique<cPostedWindowCommand>(app), app);
        else if (ending == kPendingCloseDatabase)
            cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(app, database), app);
    } catch (const cException& exception) {
        Report(exception);
    }
    mParameters.pageOffset = cPoint{};
}
