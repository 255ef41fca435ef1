/*
 * Runs the preview between the print job and the panorama. Commands change the zoom mode, the
 * number of pages or the job's current page, and the panorama then lays out or repaints its
 * sheets. Painting comes back the other way: a sheet calls DrawPageInView, which lends the job's
 * pane the sheet's surface and may find there that the data has ended. mHasNext and mHasPrevious
 * carry such findings to the tool bar and menus, and a nonzero ending code ends the preview.
 */
#include "print/preview_doc.h"

#include "print/preview_page_view.h"
#include "print/preview_panorama.h"
#include "print/print_job.h"

#include "controls/lists/owner_draw_object.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/view_loop.h"

OSTREL_DEFINE_CLASS(cPreviewDoc, cVantorViewDoc)

namespace {

constexpr const char* kZoomModeNames[] = {"", "Fit in Window", "Zoom In", "Zoom Out"};

// A rectangle's coordinates times the factor, each truncated.
cRect ScaleRect(const cRect& rect, float factor) {
    return cRect{static_cast<LONG>(rect.left * factor), static_cast<LONG>(rect.top * factor),
                 static_cast<LONG>(rect.right * factor), static_cast<LONG>(rect.bottom * factor)};
}

cLayoutListPane* ListPane(cToolDirector* tools) {
    return tools ? tools->GetToolPane(kPreviewListPane) : nullptr;
}

} // namespace

// mJob and mParameters refer to the job's own objects, so the job must outlive the preview, and
// its moves show in mParameters without a copy.
cPreviewDoc::cPreviewDoc(cDatabaseDocBase* database, cPrintJob& job, cPoint paperSize)
    : cVantorViewDoc(database, nullptr), mJob(job), mParameters(job.GetPageParameters()),
      mPaperSize(paperSize) {
    if (cVantorDoc* view = job.GetPrintView())
        mListItem = view->CreateNameItem();
    const cPageParameters& p = mParameters;
    // With rows 0 the range from firstRow to lastRow decides instead of the count: rows 0, columns
    // 1 and a range of 1 to 3 give 1, while one row of one column gives 0.
    mHasNext = (p.rows == 0 && p.firstRow != p.lastRow) || p.columns > 1 || p.rows > 1 ? 1 : 0;
    mHasPrevious = 0;
}

cPreviewDoc::~cPreviewDoc() {
    // The tool bar's list lets go of the list item before it goes.
    if (cVantorApp* app = cVantorApp::Current())
        if (cLayoutListPane* list = ListPane(app->GetToolDirector()))
            list->Clear();
    // The views refer back to this document, so they go while its members still stand.
    DestroyViews();
}

WORD cPreviewDoc::GetEndingCode() const {
    return mEndingCode ? mEndingCode : GetPendingClose();
}

cDbAppSession* cPreviewDoc::GetContext() const {
    return mJob.GetDocument().GetContext();
}

void cPreviewDoc::GetDocName(cString& name) {
    name = cString("Preview");
}

// ---- views ---------------------------------------------------------------------------

cVisual* cPreviewDoc::CreateViews(WORD, WORD, WORD) {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    cDatabaseWindow* window = database ? database->GetWindow() : nullptr;
    cVisual* content = window ? window->GetContentPane() : nullptr;
    if (!content)
        return nullptr;
    const cRect area = content->GetBounds();
    auto panorama = std::make_unique<cPreviewPanorama>(
        content, cRect{0, 0, area.Width(), area.Height()}, *this);
    mPanorama = panorama.get();
    try {
        mZoomMode = kFitInWindow;
        // Goes to the panorama itself: this document's SetPagesShown would return at once, since
        // the count is already mPagesShown.
        mPanorama->SetPagesShown(mPagesShown);
        mPanorama->Invalidate();
    } catch (const cException& exception) {
        ReportException(exception);
    } catch (...) {
        // The panorama is destroyed as the exception unwinds, so the pointer must not outlive it.
        // After a cException, reported above, the view is still returned.
        mPanorama = nullptr;
        throw;
    }
    return panorama.release();
}

// ---- commands ------------------------------------------------------------------------

WORD cPreviewDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdPreviewZoomIn:
            SetZoomMode(kZoomInMode);
            break;
        case kCmdPreviewZoomOut:
            SetZoomMode(kZoomOutMode);
            break;
        case kCmdPreviewFitInWindow:
            FitInWindow();
            break;
        case kCmdPreviewNextPage:
            GoNextPage();
            break;
        case kCmdPreviewPreviousPage:
            GoPreviousPage();
            break;
        case kCmdPreviewOnePage:
            SetPagesShown(1);
            break;
        case kCmdPreviewTwoPages:
            SetPagesShown(2);
            break;
        case kCmdPreviewClose:
        case kCommandCancel:
            // Closing and a successful print return without the refresh below; Wake gets the
            // waiting message loop to look at the ending code.
            mEndingCode = kEndClosed;
            cViewLoop::Wake();
            return 1;
        case kCmdDocumentPrint:
        case kCmdPreviewPrint:
            if (mJob.PrintFromPreview()) {
                mEndingCode = kEndClosed;
                cViewLoop::Wake();
            }
            return 1;
        default:
            return cVantorViewDoc::DoCommand(command, a, b, c);
        }
        UpdateToolBar();
        ShowZoomState();
    } catch (const cException& exception) {
        ReportException(exception);
    }
    return 1;
}

void cPreviewDoc::SetZoomMode(WORD mode) {
    mZoomMode = mode;
    if (mPanorama)
        mPanorama->UpdateCursor(mode);
    UpdateToolBar();
}

void cPreviewDoc::FitInWindow() {
    mZoomMode = kFitInWindow;
    if (mPanorama) {
        mPanorama->FitInWindow();
        mPanorama->Relayout();
        mPanorama->UpdateCursor(kFitInWindow);
    }
    UpdateToolBar();
}

void cPreviewDoc::SetPagesShown(WORD pages) {
    // The same count leaves the zoom and its mode alone; a new one goes back to Fit in Window,
    // since the panorama fits the zoom to the new layout.
    if (mPagesShown == pages)
        return;
    mPagesShown = pages;
    mZoomMode = kFitInWindow;
    if (mPanorama) {
        mPanorama->SetPagesShown(pages);
        mPanorama->UpdateCursor(kFitInWindow);
    }
    UpdateToolBar();
}

// Takes the first step above the present zoom, which need not be a step itself: 510 from Fit in
// Window goes to 750. At 4000 or more nothing changes, and ZoomAt takes an equal zoom as nothing
// to do.
WORD cPreviewDoc::NextZoomStep() {
    for (WORD step : kZoomSteps)
        if (step > mZoom) {
            mZoom = step;
            break;
        }
    return mZoom;
}

// The steps are tried from the largest down: 510 goes to 500, and 250 or less stays.
WORD cPreviewDoc::PrevZoomStep() {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
        if (*step < mZoom) {
            mZoom = *step;
            break;
        }
    return mZoom;
}

// The cursor is set again because the zoom may just have reached its limit, where UpdateCursor
// shows none.
void cPreviewDoc::OnZoomedIn() {
    if (mPanorama)
        mPanorama->UpdateCursor(kZoomInMode);
    ShowZoomState();
}

void cPreviewDoc::OnZoomedOut() {
    if (mPanorama)
        mPanorama->UpdateCursor(kZoomOutMode);
    ShowZoomState();
}

void cPreviewDoc::RefreshZoomState() {
    ShowZoomState();
}

WORD cPreviewDoc::GoNextPage() {
    mJob.NextPage();
    const cPageParameters& p = mParameters;
    // With a count of 0 the last page cannot be told here; mHasNext then stays until
    // DrawPageInView finds that the data has ended.
    if (p.columns && p.rows && p.currentRow == p.rows && p.currentColumn == p.columns)
        mHasNext = 0;
    mHasPrevious = 1;
    if (mPanorama)
        mPanorama->RepaintPages();
    return 1;
}

WORD cPreviewDoc::GoPreviousPage() {
    mJob.PrevPage();
    const cPageParameters& p = mParameters;
    if (p.currentRow == p.firstRow && p.currentColumn == 1)
        mHasPrevious = 0;
    mHasNext = 1;
    if (mPanorama)
        mPanorama->RepaintPages();
    UpdateToolBar();
    return 1;
}

// Starts at the job's current page and steps on in the caller's column and row. The result is that
// of the last step, and 1 for no steps.
WORD cPreviewDoc::GetPageAfter(DWORD& column, DWORD& row, WORD steps) const {
    mJob.GetCurrentPage(column, row);
    WORD result = 1;
    for (WORD step = 0; step < steps; ++step)
        result = mJob.StepForward(column, row);
    return result;
}

void cPreviewDoc::DrawPageInView(cPreviewPageView& view, const cRect& clip) {
    const WORD hadNext = mHasNext;
    cPane* pane = mJob.GetPane();
    if (!pane)
        return;
    cPrinter* savedLink = pane->GetPrinter();
    const LONG savedNumerator = pane->GetScaleNumerator();
    const LONG savedDenominator = pane->GetScaleDenominator();
    try {
        // From the sheet's pixels to the page's: at zoom 500 the factor is 2, so a clip 100 wide
        // covers 200 of the page.
        const cRect page = ScaleRect(clip, 1000.0f / static_cast<float>(mZoom));
        cPrinter& surface = view.GetSurface();
        pane->SetPrinter(&surface);
        pane->SetScale(mZoom, 1000);
        {
            // Made after the printer and scale are set, and gone at the end of this block, before
            // they are put back.
            const cDrawContext context(*pane);
            surface.SetOrigin(cPoint{1, 1});
            DWORD column = 0;
            DWORD row = 0;
            if (GetPageAfter(column, row, view.GetIndex())) {
                // The first round may find the page missing and choose another; the second tries
                // that one, and there is no third.
                for (int round = 0; round < 2; ++round) {
                    WORD pastColumn = 0;
                    WORD pastRow = 0;
                    if (mJob.PageExists(column, row, pastColumn, pastRow)) {
                        mJob.DrawPage(page, column, row);
                        mJob.NotifyPageShown(column, row);
                        break;
                    }
                    if (pastRow) {
                        mHasNext = 0;
                        // The second view past the data stays empty; the
                        // first shows the last page there is.
                        if (view.GetIndex() != 0 || !mJob.PrevPage())
                            break;
                        // PrevPage moved the job itself, so its current page is read again, with
                        // no steps on.
                        GetPageAfter(column, row, 0);
                        continue;
                    }
                    // The row has no more columns: the second round tries column 1, and NextRow's
                    // answer becomes mHasNext.
                    if (pastColumn) {
                        column = 1;
                        mHasNext = mJob.NextRow(row);
                    }
                }
            }
        }
    } catch (const cException& exception) {
        ReportException(exception);
    }
    // Done after the catch, so that a reported cException also leaves the job's pane with its own
    // printer and scale.
    pane->SetScale(savedNumerator, savedDenominator);
    pane->SetPrinter(savedLink);
    if (mHasNext != hadNext)
        UpdateToolBar();
}

// ---- tool bar, menus, status bar -------------------------------------------------------

void cPreviewDoc::UpdateToolBar() {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    if (!tools)
        return;
    const WORD zoomTools[] = {0, kCmdPreviewFitInWindow, kCmdPreviewZoomIn, kCmdPreviewZoomOut};
    tools->SetControlValue(kPreviewZoomGroup, mZoomMode <= kZoomOutMode ? zoomTools[mZoomMode] : 0);
    tools->SetControlValue(kPreviewPagesGroup, mPagesShown == 1   ? kCmdPreviewOnePage
                                               : mPagesShown == 2 ? kCmdPreviewTwoPages
                                                                  : 0);
    tools->EnableControl(kCmdPreviewPreviousPage, mHasPrevious);
    tools->EnableControl(kCmdPreviewNextPage, mHasNext);
}

void cPreviewDoc::Activate(cToolDirector* tools) {
    if (cLayoutListPane* list = ListPane(tools)) {
        list->Clear();
        // The list gets a bare pointer; mListItem stays the owner, which is why the destructor
        // clears the list.
        if (mListItem)
            list->AddItem(mListItem.get());
        list->SetSelection(0);
        list->Refresh();
    }
    UpdateToolBar();
    ShowZoomState();
}

cMenuTable* cPreviewDoc::SetMenuStates(cMenuTable* table) {
    cVantorViewDoc::SetMenuStates(table);
    if (table) {
        table->SetStateByGroup(kPreviewMenuGroup, 1);
        table->SetStateByGroup(kViewMenuGroup, 0);
        table->SetStateByGroup(kEditMenuGroup, 0);
    }
    return table;
}

void cPreviewDoc::UpdateMenus(cMenu* menu, WORD word) {
    cVantorViewDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    // The file commands other than Print wait until the preview ends.
    if (cVantorApp* app = cVantorApp::Current())
        if (cMenuTable* table = app->GetMenuTable()) {
            table->ApplyGroup(kPreviewMenuGroup, 1);
            table->ApplyGroup(kFileMenuGroup, 0);
        }
    // This relies on the preview commands having consecutive numbers. Previous and Next are
    // enabled with the rest and get their true state at the end, so that part must stay after this
    // loop.
    for (WORD command = kCmdPreviewPreviousPage; command <= kCmdPreviewClose; ++command)
        menu->SetEnabled(command, 1);
    // Has to follow the ApplyGroup call that turns the file group off.
    menu->SetEnabled(kCmdDocumentPrint, 1);
    menu->SetEnabled(kCmdApplicationStaysOn, 1);
    menu->SetChecked(kCmdPreviewFitInWindow, mZoomMode == kFitInWindow ? 1 : 0);
    menu->SetChecked(kCmdPreviewZoomIn, mZoomMode == kZoomInMode ? 1 : 0);
    menu->SetChecked(kCmdPreviewZoomOut, mZoomMode == kZoomOutMode ? 1 : 0);
    menu->SetChecked(kCmdPreviewOnePage, mPagesShown == 1 ? 1 : 0);
    menu->SetChecked(kCmdPreviewTwoPages, mPagesShown == 2 ? 1 : 0);
    menu->SetEnabled(kCmdPreviewPreviousPage, mHasPrevious);
    menu->SetEnabled(kCmdPreviewNextPage, mHasNext);
}

cString cPreviewDoc::ZoomStateText() const {
    std::string text = mZoomMode <= kZoomOutMode ? kZoomModeNames[mZoomMode] : "";
    // Tenths of a percent become whole percents: zoom 510 in Fit in Window reads "Fit in Window -
    // 51 %".
    text += " - " + std::to_string(mZoom / 10) + " %";
    return cString(text.c_str());
}

void cPreviewDoc::ShowZoomState() {
    cVantorApp* app = cVantorApp::Current();
    if (cVantorStatusBar* bar = app ? app->GetStatusBar() : nullptr)
        bar->SetField2(ZoomStateText());
}
