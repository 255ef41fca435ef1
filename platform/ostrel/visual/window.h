#pragma once
// cWindow: a top-level window of the class library (the main frame, a
// dialog's window). It pre-translates the messages of its own windows before
// they are dispatched, names the handler that receives its commands, and
// closes through its director.

#include "platform/ostrel/visual/visual.h"

class cWindow : public cVisual {
    OSTREL_DECLARE_CLASS()
public:
    // A new top-level window of the library's own class. `owner` gets the
    // commands the window does not handle (the application for the main
    // frame); borrowed. An empty frame lets the platform place it.
    cWindow(cEventHandler* owner, const cString& title,
            DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                          WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
            const cRect& frame = cRect{}, DWORD exStyle = 0);
    ~cWindow() override;

    // Called for every message of this window and its children before it is
    // dispatched; 0 means the window dealt with it (it is then neither
    // translated nor dispatched). The default answers 1.
    virtual WORD PreTranslateMessage(WORD word, MSG& message);
    // The handler that receives the window's commands now: the visual with
    // the focus (or its nearest visual parent) inside this window, or null.
    cEventHandler* GetFocusTarget() const;
    // The help context number of the window (for a dialog, the one its
    // dialog gave it; 0 for none).
    DWORD GetHelpContext() const;
    // A word of the window's own state: its show state (SW_SHOWNORMAL,
    // SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED).
    virtual WORD GetFrameWord() const;
    // Installs a menu bar; answers the menu it replaced (the caller owns it)
    // or null. `flags` bit 1: redraw the bar at once.
    HMENU SetMenuBar(HMENU menu, WORD flags);

    // Lays the window's panes out again after one of them came or went (a
    // tool bar shown or hidden); the default does nothing.
    virtual void AdjustFrame() {}
    // The class library's default measure of a document window's size: an
    // eighth of the screen's width and a sixth of its height.
    static cPoint DefaultMeasure();

    // Asks to close: the director (or, for the main window, the
    // application's CloseAll) may refuse. Answers true when it closed.
    virtual bool Close();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A window over an existing top-level window (a dialog's), subclassed.
    cWindow(cEventHandler* owner, HWND adopt);
    void OnDestroyed() override;
};
