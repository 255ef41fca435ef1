#pragma once
// cPreviewDoc: the print preview of a prepared print job: one or two pages
// side by side at a zoom the user chooses, stepped through page by page,
// printed or closed. It is a view document of the database document, made
// its temporarily active child by the job, which processes messages until
// the preview's ending code is set. The preview keeps no pages: the job draws
// each page on demand into one of the preview's page views.
//
// Zoom is in tenths of a percent: at 1000 one display pixel of the page is
// one screen pixel.

#include "print/print_ids.h"

#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/visual/rect.h"

#include <array>
#include <memory>

class cDatabaseDocBase;
class cOwnerDrawStrObject;
class cPreviewPageView;
class cPreviewPanorama;
class cPrintJob;
struct cPageParameters;

class cPreviewDoc : public cVantorViewDoc {
    OSTREL_DECLARE_CLASS()
public:
    // What ended the preview (besides the database's pending close, 2 or 3).
    static constexpr WORD kEndClosed = 1;
    // Zoom modes.
    static constexpr WORD kZoomNone = 0;
    static constexpr WORD kFitInWindow = 1;
    static constexpr WORD kZoomInMode = 2;
    static constexpr WORD kZoomOutMode = 3;
    static constexpr WORD kMaximumZoom = 4000;
    static constexpr WORD kMinimumZoom = 250;
    // The least zoom Fit in Window gives: 1 %.
    static constexpr WORD kLeastFitZoom = 10;

    cPreviewDoc(cDatabaseDocBase* database, cPrintJob& job, cPoint paperSize);
    ~cPreviewDoc() override;

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    cMenuTable* SetMenuStates(cMenuTable* table) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    void Activate(cToolDirector* tools) override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    void GetDocName(cString& name) override;
    cDbAppSession* GetContext() const override;
    WORD GetViewId() const override { return kPreviewMode; }
    WORD GetToolPaneId() const override { return kPreviewToolLayout; }
    WORD GetModeNumber() const { return kPreviewMode; }

    // 0 while the preview runs; 1 closed or printed, 2 and 3 the database's
    // or the program's close that came meanwhile.
    WORD GetEndingCode() const;
    void SetEndingCode(WORD code) { mEndingCode = code; }
    // Whether the preview's view stands.
    bool IsShown() const { return GetView() != nullptr; }

    // ---- for the views
    WORD NextZoomStep();
    WORD PrevZoomStep();
    void OnZoomedIn();
    void OnZoomedOut();
    void RefreshZoomState();
    void DrawPageInView(cPreviewPageView& view, const cRect& clip);
    WORD GetZoom() const { return mZoom; }
    void SetZoom(WORD zoom) { mZoom = zoom; }
    WORD GetZoomMode() const { return mZoomMode; }
    WORD GetPagesShown() const { return mPagesShown; }
    cPoint GetPaperSize() const { return mPaperSize; }
    WORD GetHasNext() const { return mHasNext; }
    WORD GetHasPrevious() const { return mHasPrevious; }
    cPreviewPanorama* GetPanorama() const { return mPanorama; }

    // ---- the commands' steps
    void SetZoomMode(WORD mode);
    void FitInWindow();
    void SetPagesShown(WORD pages);
    WORD GoNextPage();
    WORD GoPreviousPage();
    WORD GetPageAfter(DWORD& column, DWORD& row, WORD steps) const;
    void UpdateToolBar();
    // The zoom's text in the status bar's second field.
    void ShowZoomState();
    cString ZoomStateText() const;

private:
    std::unique_ptr<cOwnerDrawStrObject> mListItem;
    cPrintJob& mJob;
    cPageParameters& mParameters;
    cPreviewPanorama* mPanorama = nullptr;
    cPoint mPaperSize;
    WORD mPagesShown = 1;
    WORD mZoomMode = kZoomNone;
    static constexpr std::array<WORD, 6> kZoomSteps = {250, 500, 750, 1000, 2000, 4000};
    WORD mEndingCode = 0;
    WORD mZoom = 1000;
    WORD mHasNext = 0;
    WORD mHasPrevious = 0;
};
