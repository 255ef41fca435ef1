/*
 * Runs a top-level window, created here or adopted from an existing handle, until its handle is
 * destroyed. WM_CLOSE is turned into a call of Close, which asks the application first when this
 * is the main window, then tells the director and destroys the handle. OnDestroyed posts the quit
 * message for the main window, and the destructor withdraws the object from the application.
 */
#include "platform/ostrel/visual/window.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/director.h"

OSTREL_DEFINE_CLASS(cWindow, cVisual)

cWindow::cWindow(cEventHandler* owner, const cString& title, DWORD style, const cRect& frame,
                 DWORD exStyle)
    : cVisual(nullptr) {
    SetNextHandler(owner);
    mBackColor = StandardColor(COLOR_APPWORKSPACE);
    CreateVisualWindow(nullptr, style, exStyle, frame, title, 0);
}

cWindow::cWindow(cEventHandler* owner, HWND adopt) : cVisual(nullptr) {
    SetNextHandler(owner);
    Attach(adopt, true);
}

cWindow::~cWindow() {
    if (cApplication* app = cApplication::Current(); app && app->GetMainWindow() == this)
        app->SetMainWindow(nullptr);
}

WORD cWindow::PreTranslateMessage(WORD, MSG&) {
    return 1;
}

cEventHandler* cWindow::GetFocusTarget() const {
    const HWND focus = GetFocus();
    if (!focus || !GetHandle())
        return nullptr;
    if (focus != GetHandle() && !IsChild(GetHandle(), focus))
        return nullptr;
    cVisual* visual = FromHandleOrParent(focus);
    return visual;
}

DWORD cWindow::GetHelpContext() const {
    return GetHandle() ? GetWindowContextHelpId(GetHandle()) : 0;
}

cPoint cWindow::DefaultMeasure() {
    return cPoint{GetSystemMetrics(SM_CXSCREEN) / 8, GetSystemMetrics(SM_CYSCREEN) / 6};
}

WORD cWindow::GetFrameWord() const {
    if (!GetHandle())
        return 0;
    if (IsIconic(GetHandle()))
        return SW_SHOWMINIMIZED;
    if (IsZoomed(GetHandle()))
        return SW_SHOWMAXIMIZED;
    return SW_SHOWNORMAL;
}

HMENU cWindow::SetMenuBar(HMENU menu, WORD flags) {
    if (!GetHandle())
        return nullptr;
    HMENU old = GetMenu(GetHandle());
    SetMenu(GetHandle(), menu);
    if (flags & 2)
        DrawMenuBar(GetHandle());
    // Installing the menu that is already there answers null, so the caller does not take the menu
    // in use for one it now owns.
    return old == menu ? nullptr : old;
}

bool cWindow::Close() {
    if (!GetHandle())
        return true;
    cApplication* app = cApplication::Current();
    if (app && app->GetMainWindow() == this && !app->CloseAll())
        return false;
    if (cDirector* director = GetDirector())
        director->WindowClosed(this);
    // The handle is read again after WindowClosed, as DestroyWindow is meant only for a window
    // that still exists.
    if (GetHandle())
        DestroyWindow(GetHandle());
    return true;
}

void cWindow::OnDestroyed() {
    // The program ends with its main window.
    if (cApplication* app = cApplication::Current(); app && app->GetMainWindow() == this)
        PostQuitMessage(0);
}

LRESULT cWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        Close();
        // Answering here keeps the message from the default handling, which would destroy the
        // window even after Close refused.
        return 0;
    }
    return cVisual::WindowProc(message, wParam, lParam);
}
