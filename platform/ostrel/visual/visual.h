#pragma once
// cVisual: what is seen on the screen. Each visual is one window of the
// Windows layer; its window procedure turns messages into the visual's
// operations (paint, keys, mouse, commands). Visuals form a tree: a visual
// built inside a parent belongs to it, and the parent destroys the children
// that are still there when it goes.
//
// Exceptions never leave a window procedure: one that leaves an operation is
// reported through the application (cApplication::ReportLoopException) and
// the message is answered as handled.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

#include <vector>

class cDirector;
class cPane;

class cVisual : public cEventHandler {
    OSTREL_DECLARE_CLASS()
public:
    // A visual inside `parent` (null for a top-level one). The window is
    // made by the derived class (CreateVisualWindow) or adopted (Attach).
    explicit cVisual(cVisual* parent);
    // Destroys the children still there, then the window.
    ~cVisual() override;

    HWND GetHandle() const { return mHandle; }
    cVisual* GetParentVisual() const { return mParent; }
    // The visual whose window is `window`, or null.
    static cVisual* FromHandle(HWND window);
    // The nearest visual of `window` or of one of its parents, or null.
    static cVisual* FromHandleOrParent(HWND window);

    // The chain goes to the parent visual, else to the director.
    cEventHandler* GetNextHandler() const override;
    // The director this visual's commands go to when it has no parent (a
    // window), or that is attached to it; borrowed.
    void SetDirector(cDirector* director) { mDirector = director; }
    cDirector* GetDirector() const;

    // 1 shows the visual, 0 hides it.
    void Show(WORD flag = 1);
    void Hide() { Show(0); }
    bool IsVisible() const;
    void Enable(WORD flag = 1);
    bool IsEnabled() const;
    virtual void SetText(const cString& text);
    virtual cString GetText() const;
    void GetText(cString& target) const { target = GetText(); }
    WORD GetId() const;

    // Marks the area (client coordinates; null: everything) to be painted.
    void Invalidate(const cRect* area = nullptr, bool erase = true);
    // Paints what is marked now.
    void Update();

    // The frame in the parent's client coordinates (screen coordinates for
    // a top-level visual).
    cRect GetFrame() const;
    void SetFrame(const cRect& frame, bool repaint = true);
    // The client area: (0, 0, width, height); a visual without a window
    // answers what it stands for (a picture recorder, its picture's frame).
    virtual cRect GetBounds() const;
    // Border measures: `units` border widths or heights of the platform.
    LONG GetWidth(WORD units) const;
    LONG GetHeight(WORD units) const;

    void SetBackColor(DWORD color);
    DWORD GetBackColor() const { return mBackColor; }
    void SetTextColor(DWORD color);
    DWORD GetTextColor() const { return mTextColor; }

    // Takes the keyboard focus, when the visual takes it at all.
    void SetFocus();
    bool HasFocus() const;
    // Whether the visual takes the keyboard focus: 0 leaves the focus where
    // it is when the visual is clicked, tabbed to or asked to take it (its
    // window answers WM_MOUSEACTIVATE with MA_NOACTIVATE). The default
    // answers 1.
    virtual WORD WantsFocus() const { return 1; }
    // Whether `inner`, a visual inside this one, is kept from taking the
    // focus from a click (a tool bar's buttons leave it where the user
    // types). The default answers 0.
    virtual WORD KeepsFocusFrom(const cVisual& inner) const {
        static_cast<void>(inner);
        return 0;
    }

    // A point of this visual's client area in `other`'s (null: the screen).
    cPoint MapPointTo(cPoint point, const cVisual* other) const;
    // Whether the point (client coordinates) lies in the client area.
    bool HitTest(cPoint point) const;
    // A point of the visual's drawing units in device pixels; the same here
    // unless a pane draws at a scale.
    virtual cPoint ToDeviceUnits(cPoint point) const { return point; }
    // The width of the text in the visual's font, in pixels.
    LONG Measure(const cString& text) const;

    // Mouse events: 1 when handled. The defaults do nothing and answer 0.
    virtual WORD DoMouseDown(const cMouseEvent& event);
    virtual WORD DoMouseUp(const cMouseEvent& event);
    virtual WORD DoMouseMove(const cMouseEvent& event);
    // The mouse moved with the left button held (before DoMouseMove): 1
    // when handled, and then the window's own handling of the move (a list
    // following the pointer with its selection) does not run.
    virtual WORD DoMouseStillDown(const cMouseEvent& event);
    // Whether this visual is a dialog's window (the one that takes the
    // dialog keys: Escape, Enter, Tab).
    virtual bool IsDialogWindow() const { return false; }
    // The message group the visual's numbered texts are looked up in first
    // (the application's LookUpText); 0 for none.
    virtual WORD GetMessageGroup() const { return 0; }
    // The dialog window this visual stands in, or null.
    cVisual* GetDialogWindow() const;
    // A dialog key (VK_ESCAPE, VK_RETURN, VK_TAB) pressed in `from`; 1 when
    // used. The default asks the parent.
    virtual WORD HandleDialogKey(WORD key, cVisual* from);
    // A notification code of this control (BN_CLICKED, EN_CHANGE, ...),
    // sent by the window layer to the parent; 1 when handled.
    virtual WORD OnNotify(WORD code);

    // Static items: a visual without a window of its own (a frame, a shade)
    // that its enclosing visual paints, after painting itself, through
    // PaintItem with a pane drawing on the enclosure. The defaults: a
    // windowless visual is a static item and paints nothing.
    virtual bool IsStaticItem() const { return mHandle == nullptr; }
    virtual void PaintItem(cPane& pane);

    // The visual's children, in the order they were made.
    const std::vector<cVisual*>& GetChildren() const { return mChildren; }

    // Runs the visual's handling of one message (what the window procedure
    // calls); derived classes extend it and call this for the rest.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Makes the visual's window: a child of the parent's window when there
    // is a parent (WS_CHILD is added), else a top-level window. `className`
    // null uses the library's own class. Throws cCodedException (0, 0) when
    // Windows refuses it.
    // A top-level visual's window may have an `owner` window, above which
    // it stays (a pop-up over the window it belongs to).
    void CreateVisualWindow(LPCSTR className, DWORD style, DWORD exStyle, const cRect& frame,
                            const cString& text, WORD id, HWND owner = nullptr);
    // Takes an existing window (of any class) as this visual's; messages of
    // a subclassed window go to WindowProc, the rest to its old procedure.
    void Attach(HWND window, bool subclass);
    // Lets the window go without destroying it.
    void Detach();
    // The window procedure the window had before (DefWindowProc for the
    // library's own classes).
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window has been destroyed (by its parent, the user or the program).
    virtual void OnDestroyed() {}
    // Paints the area; the default lets the window's own procedure paint.
    virtual LRESULT OnPaint();
    // WM_ERASEBKGND: fills the client area with the back colour (nothing
    // for "no colour"). Answers 1 when it erased.
    virtual LRESULT OnEraseBackground(HDC dc);
    // WM_COMMAND from a child control or a menu.
    virtual LRESULT OnCommand(WORD id, WORD code, HWND control);

public:
    // Owner drawing: the parent's WM_DRAWITEM, WM_MEASUREITEM and
    // WM_COMPAREITEM come to the visual of the control they name (menus'
    // own, ODT_MENU, stay with the parent). Each answers TRUE when it did
    // the work; the defaults answer FALSE and do nothing.
    virtual LRESULT OnDrawItem(DRAWITEMSTRUCT& item);
    virtual LRESULT OnMeasureItem(MEASUREITEMSTRUCT& item);
    virtual LRESULT OnCompareItem(const COMPAREITEMSTRUCT& item);

protected:
    static cKeyEvent KeyEventOf(WPARAM wParam, LPARAM lParam);
    static cMouseEvent MouseEventOf(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD mBackColor = StandardColor(COLOR_WINDOW);
    DWORD mTextColor = kColorWindowText;

private:
    friend LRESULT VisualWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT VisualSubclassProc(HWND, UINT, WPARAM, LPARAM);
    // Paints the static items among the children.
    void PaintStaticItems();
    void AddChild(cVisual* child);
    void RemoveChild(cVisual* child);
    void Register(HWND window);
    void Unregister();

    cVisual* mParent;
    cDirector* mDirector = nullptr;
    HWND mHandle = nullptr;
    WNDPROC mSuperProc = nullptr;
    bool mOwnsWindow = true;
    std::vector<cVisual*> mChildren;
};

// The window procedure of the library's own window classes and of
// subclassed controls.
LRESULT VisualWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VisualSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The name of the library's own window class (registered on first use).
LPCSTR VisualClassName();
