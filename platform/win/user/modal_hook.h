#pragma once
// The hooks of the modal loops: the one every modal loop calls when it
// starts (MessageBox, DialogBox, TrackPopupMenu, TrackPopupWindow,
// ChooseFont, the file dialogs and the class library's own dialogs) and when
// it is over, and the one the layer's loops call when they would wait for
// the window system. The test kit's modal driver sets them; without hooks a
// loop simply runs and waits. Qt-free.

#include "platform/win/windows.h"

#include <functional>
#include <string>
#include <string_view>

namespace win {

// A modal loop as the hook sees it, while it runs. Texts are code page 1252.
class ModalLoop {
public:
    enum class Kind { MessageBox, DialogBox, ClassDialog, PopupMenu, PopupWindow, FontDialog };
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    // The loop is over: the end hook hears of it.
    virtual ~ModalLoop();
    virtual Kind kind() const = 0;
    virtual HWND window() const = 0;
    // The loop's window on the screen (a message box's too); empty when it
    // has none of its own.
    virtual RECT frame() const;
    virtual std::string caption() const = 0;
    // A message box's text; empty for a dialog.
    virtual std::string text() const { return {}; }
    // A message box's MB_ style; 0 for a dialog.
    virtual UINT style() const { return 0; }
    virtual std::string itemText(int id) const;
    // A drop-down list picks the first entry the text begins, and tells the
    // dialog (CBN_SELCHANGE); other items take the text.
    virtual void setItemText(int id, std::string_view text);
    virtual bool isChecked(int id) const;
    virtual void setChecked(int id, bool on);
    // Presses the button with this id as a click would (a dialog gets
    // WM_COMMAND for an id that has no control, as for Escape).
    virtual void press(int id) = 0;
    // Whether the loop has been told to end.
    virtual bool ended() const = 0;
    // Ends the loop as Escape would, or with `fallback` where Escape cannot
    // end it (a dialog procedure that ignores IDCANCEL).
    virtual void cancel() = 0;
};

using ModalStartHook = std::function<void(ModalLoop&)>;

// Installs the hook (an empty function removes it); answers the previous one.
ModalStartHook SetModalStartHook(ModalStartHook hook);
bool HasModalStartHook();

// Called by every modal loop once its window is shown and before it waits.
// Exceptions from the hook are caught and reported on stderr; the loop is
// then cancelled.
void NotifyModalStart(ModalLoop& loop);

// Called as a modal loop is over (from ~ModalLoop, so only the loop's
// identity may be used). Installs the hook; answers the previous one.
using ModalEndHook = std::function<void(const ModalLoop&)>;
ModalEndHook SetModalEndHook(ModalEndHook hook);

// Called when a loop of the layer (GetMessage, WaitMessage, the modal loops)
// has taken every message there is and the window system has nothing more
// for it either, right before it would wait: the hook may give input then,
// as the user's input would come. It answers true when it gave something
// (the loop looks at its queue again), false to let the loop wait.
using WaitHook = std::function<bool()>;
WaitHook SetWaitHook(WaitHook hook);
bool HasWaitHook();
bool RunWaitHook();

// Wakes a loop waiting in GetMessage for `window` (or for the whole queue
// when null), so that it looks at its end: an end that comes from inside the
// window system's event handling (a click a control's widget took, a key
// of Qt's) brings no message of its own.
void WakeLoop(HWND window);

// Runs messages until `done` answers true or WM_QUIT arrives (which is posted
// again for the loop outside and answers false). The loop every modal
// window of the layer runs; `dialog` gets IsDialogMessage. It asks `done`
// after each message and after each round of the window system's events,
// so an end needs no wake.
bool RunModalLoop(const std::function<bool()>& done, HWND dialog = nullptr);

// Gives the activation back when a modal loop ends (the loop's window takes
// it while it runs): to the owner's top-level window, else to the window
// that was active when the loop began, when that window still exists.
class ActivationKeeper {
public:
    explicit ActivationKeeper(HWND owner);
    ~ActivationKeeper();
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;
    // The window that is given the activation back (null: none).
    HWND window() const { return mWindow; }

private:
    HWND mWindow;
};

// Whether modal loops without a hook are refused: on the offscreen platform
// nobody could answer them, so they answer "not shown" (MessageBox 0,
// DialogBox -1) with a line on stderr instead of waiting forever.
bool RefusesUnattendedModal();

} // namespace win
