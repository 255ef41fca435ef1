#pragma once
// cPrintJob: one of a document's commands Print, Print Preview, Printer
// Setup and Page Setup, made on the stack for the command and destroyed
// after it. For printing and the preview it works out the page geometry of
// the document's print information, asks the document for its print view
// (the document that draws the pages, often itself) and the pane that view
// draws in, links that pane to a printing surface (cPrintManager) and runs
// the page loop onto the printer with a status window, or hands itself to
// the print preview, which draws the pages through the same job.
//
// Pages are addressed by column and row, from 1: rows are the document's
// pages in print order, to which the page range applies; columns the slices
// of a page too wide for the paper, printed left to right before the next
// row. A count of 0 is not known in advance: the print view's OnPrintStep
// then tells where the pages end.

#include "print/print_manager.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <memory>

class cPane;
class cPrintInfo;
class cPrintStatusDlg;
class cVantorDoc;

class cPrintJob : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Actions of the dialog step.
    static constexpr WORD kActionNone = 0;
    static constexpr WORD kActionPrint = 2;
    static constexpr WORD kActionPreview = 100;

    // For `document` (borrowed): its print information (a default one of
    // the job's own when it has none), copies, collation and page range.
    explicit cPrintJob(cVantorDoc& document);
    ~cPrintJob() override;
    cPrintJob(const cPrintJob&) = delete;
    cPrintJob& operator=(const cPrintJob&) = delete;

    // ---- the commands
    // The print dialog (without it with `showDialog` 0; the print choices
    // offered with `showChoices`), then the pages printed, or the preview.
    void Print(WORD showDialog, WORD showChoices);
    // The preview, without a dialog or a printer check.
    void Preview();
    // Printing from the open preview: 1 once the pages were printed, 0 when
    // the dialog was cancelled or failed or the printer check stopped it.
    WORD PrintFromPreview();
    void PrinterSetup();
    void PageSetup();

    // ---- the steps
    // The printer check and the print dialog: 0 stops. `action` (may be
    // null) takes what the dialog asked for.
    WORD RunDialog(WORD hideButtons, WORD showDialog, WORD showChoices, WORD* action);
    // Geometry, print view, surface and page counts: 1 when ready for pages.
    WORD Prepare();
    void Finish();
    void PrintPages();
    WORD PageExists(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow);
    WORD PageExists(DWORD column, DWORD row);
    void NotifyPageShown(DWORD column, DWORD row);
    void GetCurrentPage(DWORD& column, DWORD& row) const;
    WORD NextPage();
    WORD PrevPage();
    WORD StepForward(DWORD& column, DWORD& row) const;
    WORD StepBack(DWORD& column, DWORD& row) const;
    WORD NextColumn(DWORD& column) const;
    WORD NextRow(DWORD& row) const;
    WORD PrevColumn(DWORD& column) const;
    WORD PrevRow(DWORD& row) const;
    // Draws page (column, row) clipped to `page` (paper coordinates) on the
    // surface the pane is linked to now.
    void DrawPage(const cRect& page, DWORD column, DWORD row);
    void OpenPreview();

    cVantorDoc* GetPrintView() const { return mPrintView; }
    cPane* GetPane() const { return mPane; }
    cVantorDoc& GetDocument() const { return mDocument; }
    cPrintInfo& GetPrintInfo() const { return *mPrintInfo; }
    cPrintManager* GetPrintManager() const { return mPrintManager.get(); }
    cPrintStatusDlg* GetStatusDialog() const { return mStatus.get(); }
    cPageParameters& GetPageParameters() { return mParameters; }
    const cPageParameters& GetPageParameters() const { return mParameters; }
    WORD GetPrintChoice() const { return mPrintChoice; }

private:
    void PrintOnePage(DWORD column, DWORD row);
    void TakeJobFields();

    cPageParameters mParameters;
    std::unique_ptr<cPrintManager> mPrintManager;
    cVantorDoc& mDocument;
    cPrintInfo* mPrintInfo = nullptr;
    std::unique_ptr<cPrintInfo> mOwnPrintInfo;
    cVantorDoc* mPrintView = nullptr;
    cPane* mPane = nullptr;
    cPrinter* mSavedLink = nullptr;
    std::unique_ptr<cPrintStatusDlg> mStatus;
    WORD mPrintChoice;
};
