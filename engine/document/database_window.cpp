/*
 * Sizes and paints the child window of one open database: a drawn caption strip above a content
 * pane. The free area is worked out from the frame's visible bars at construction and again in
 * FitToFrame, which passes the new size on to the pane and then to the pane's own children.
 * Presses and close requests reach the document through OnWindowActivated before anything else
 * acts on them. The document pointer may be null and is tested before each call through it.
 */
#include "engine/document/database_window.h"

#include "engine/document/database_doc.h"

#include "shell/app/status_bar.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/window.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/visual/color.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace {

// The gap between the strip's left edge and the caption text.
constexpr LONG kCaptionIndent = 6;

// The frame's client area left between the tool bar and the status bar; the
// default extent at its top left when that leaves no room.
cRect FreeClientArea(const cVisual* frame) {
    cRect area = frame->GetBounds();
    for (const cVisual* child : frame->GetChildren()) {
        if (!child->IsVisible())
            continue;
        const cRect bar = child->GetFrame();
        if (dynamic_cast<const cVantorStatusBar*>(child)) {
            // A bar counts only while its edge lies inside the area still left. With a client area
            // from 0 to 600, a status bar whose top is 580 moves the bottom to 580, and a tool
            // window whose bottom is 30 moves the top to 30.
            if (bar.top < area.bottom && bar.top >= area.top)
                area.bottom = bar.top;
        } else if (child->GetId() == kToolWindowId) {
            if (bar.bottom > area.top && bar.bottom <= area.bottom)
                area.top = bar.bottom;
        }
    }
    if (area.right <= area.left || area.bottom <= area.top) {
        const cPoint extent = cDatabaseWindow::DefaultExtent();
        area.right = area.left + extent.x;
        area.bottom = area.top + extent.y;
    }
    return area;
}

} // namespace

cDatabaseWindow::cDatabaseWindow(cVisual* frame, cDatabaseDoc* document, const cString& title)
    : cPane(frame, FreeClientArea(frame), 0, WS_VISIBLE | WS_CLIPCHILDREN), mDocument(document) {
    SetBackColor(StandardColor(COLOR_ACTIVECAPTION));
    SetTextColor(StandardColor(COLOR_CAPTIONTEXT));
    SetText(title);
    mContent = new cPane(this, ContentFrame(), 0, WS_VISIBLE);
    mContent->SetBackColor(StandardColor(COLOR_WINDOW));
}

cDatabaseWindow::~cDatabaseWindow() {
    // Null after ForgetDocument, so a document that is itself going is not called back.
    if (mDocument)
        mDocument->ForgetWindow(this);
}

cRect cDatabaseWindow::ContentFrame() const {
    cRect content = GetBounds();
    content.top = content.top + kCaptionHeight;
    // In a window 15 high the content would run from 20 to 15; raising the bottom to 20 gives an
    // empty pane instead of a negative height.
    if (content.bottom < content.top)
        content.bottom = content.top;
    return content;
}

void cDatabaseWindow::FitToFrame() {
    if (cVisual* frame = GetParentVisual())
        SetFrame(FreeClientArea(frame));
    if (mContent) {
        mContent->SetFrame(ContentFrame());
        // The mode's view fills the content pane.
        const cRect inside = mContent->GetBounds();
        // SWP_NOZORDER leaves the siblings in their order, which this walk by GW_HWNDNEXT depends
        // on.
        for (HWND child = GetWindow(mContent->GetHandle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            SetWindowPos(child, nullptr, 0, 0, inside.Width(), inside.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

WORD cDatabaseWindow::Draw(const cRect&) {
    const cRect bounds = GetBounds();
    cRect strip{bounds.left + kCaptionIndent, bounds.top, bounds.right - kCaptionIndent,
                bounds.top + kCaptionHeight};
    // DT_NOPREFIX lets an ampersand in the path show as it is; DT_VCENTER takes effect only
    // together with DT_SINGLELINE.
    DrawText(GetText(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, strip);
    return 1;
}

cPoint cDatabaseWindow::DefaultExtent() {
    const cPoint measure = cWindow::DefaultMeasure();
    return cPoint{measure.x * 3, measure.y * 2};
}

void cDatabaseWindow::Activate() {
    if (GetHandle())
        SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (mDocument)
        mDocument->OnWindowActivated();
}

LRESULT cDatabaseWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PARENTNOTIFY:
        // A press into one of its windows (the content pane, a view).
        if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN ||
            LOWORD(wParam) == WM_MBUTTONDOWN)
            Activate();
        return cPane::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press on the caption strip.
        Activate();
        return cPane::WindowProc(message, wParam, lParam);
    case WM_CLOSE:
        // The application closes the active database: this window's.
        if (mDocument) {
            // This must come before kCmdClose, which closes whichever database is active. The
            // close can delete this window, so no member is touched after DoCommand.
            mDocument->OnWindowActivated();
            if (cEventHandler* application = GetApplication())
                application->DoCommand(kCmdClose, 0, 0, 1);
        }
        // The base class is not called, since the default handling of WM_CLOSE would destroy the
        // window whether or not the database closed.
        return 0;
    default:
        return cPane::WindowProc(message, wParam, lParam);
    }
}
