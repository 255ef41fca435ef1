#pragma once
// cDirector: a handler that directs a window and the panes attached to it:
// the dialogs and documents derive from it. Commands of its window and of
// attached panes come to the director, and go on to its owner.

#include "platform/ostrel/visual/event_handler.h"

#include <memory>
#include <vector>

class cVisual;
class cWindow;

// Whether the window is of the window class (compared without regard to
// case); false for no window.
bool IsWindowOfClass(HWND window, const char* className);

class cDirector : public cEventHandler {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` (the application, a document or another director) gets the
    // commands the director does not handle; borrowed, may be null.
    explicit cDirector(cEventHandler* owner);
    ~cDirector() override;

    cEventHandler* GetOwner() const { return GetNextHandler(); }

    // The director's window, or null.
    cWindow* GetWindow() const { return mWindow; }
    // Gives the director its window; `owned` makes the director destroy it.
    void SetWindow(cWindow* window, bool owned);
    void SetWindow(std::unique_ptr<cWindow> window);

    // Attaches a pane: its commands come to this director. Borrowed.
    void AttachPane(cVisual* pane);
    void DetachPane(cVisual* pane);
    // A visual of this director is being destroyed: it leaves the panes and,
    // when it is the window, the director forgets it (without deleting it).
    void VisualDestroyed(cVisual* visual);
    // The first pane attached, or null.
    cVisual* GetAttachedPane() const { return mPanes.empty() ? nullptr : mPanes.front(); }
    const std::vector<cVisual*>& GetAttachedPanes() const { return mPanes; }

    // The window is going (closed by the user or the program).
    virtual void WindowClosed(cWindow* window);

    // The five notifications from the controls of its window or of an
    // attached pane, each with the control id and the notification code;
    // the defaults do nothing.
    virtual void ItemChanged(WORD id, WORD code);       // text changed
    virtual void ItemSelected(WORD id, WORD code);      // selection changed
    virtual void ItemDoubleClicked(WORD id, WORD code); // double click
    virtual void ItemFocused(WORD id, WORD code);       // took the focus
    virtual void ItemUnfocused(WORD id, WORD code);     // lost the focus
    // An edit field that reports its commits (kEditReportCommitted) was
    // left, or Enter pressed in it, after its text changed, or a spin step
    // set its text; the default does nothing.
    virtual void OnFieldCommitted(WORD id);

    // Inside the library: a control's notification, sorted into the five
    // by the control's class.
    void ItemNotified(WORD id, WORD code, HWND control);

private:
    cWindow* mWindow = nullptr;
    std::unique_ptr<cWindow> mOwnedWindow;
    std::vector<cVisual*> mPanes;
};
