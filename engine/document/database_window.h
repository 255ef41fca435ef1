#pragma once
// cDatabaseWindow: the window of one open database, a child of the main
// frame's client area. Child windows have no title bar of their own here, so
// the window draws its caption - the database's full path, its window text -
// in a strip along its top; below the strip lies the content pane, the
// window the mode documents' views are made in. The window fills the frame's
// client area above the status bar.
//
// The database document makes the window when the database has been opened
// and destroys it when the database closes. The frame owns the window as one
// of its children: should the frame go first, the window tells its document,
// which then no longer holds it.
//
// A request to close the window (WM_CLOSE) asks the application to close
// the database, as File > Close does: the window's document is made the
// active one first. A press into the window or any of its children
// activates it among the frame's windows: it comes to the top
// and its document becomes the application's active document, with its
// menus. When the frame gives it no room, the window takes its default
// extent.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/pane.h"

class cDatabaseDoc;

class cDatabaseWindow : public cPane {
public:
    // The height of the caption strip, in pixels.
    static constexpr LONG kCaptionHeight = 20;

    // A window inside `frame` (the main frame) for `document` (borrowed),
    // showing `title`.
    cDatabaseWindow(cVisual* frame, cDatabaseDoc* document, const cString& title);
    ~cDatabaseWindow() override;
    cDatabaseWindow(const cDatabaseWindow&) = delete;
    cDatabaseWindow& operator=(const cDatabaseWindow&) = delete;

    // Fills the frame's client area down to the top of its status bar (the
    // whole client area without one) and places the content pane.
    void FitToFrame();
    // The pane the views' windows sit in.
    cPane* GetContentPane() const { return mContent; }
    cDatabaseDoc* GetDocument() const { return mDocument; }
    // The window no longer belongs to a document (its document is going).
    void ForgetDocument() { mDocument = nullptr; }

    // The caption strip with the window text in it.
    WORD Draw(const cRect& area) override;

    // The size of the window when the frame gives it no room: the class
    // library's default measure, three times as wide and twice as high.
    static cPoint DefaultExtent();
    // Brings the window to the top of the frame's windows and tells its
    // document (OnWindowActivated).
    void Activate();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cRect ContentFrame() const;

    cDatabaseDoc* mDocument;
    // A child of this window, deleted with it.
    cPane* mContent = nullptr;
};
