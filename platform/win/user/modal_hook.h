#pragma once
// The hook every modal loop calls when it starts: MessageBox, DialogBox,
// TrackPopupMenu, TrackPopupWindow, ChooseFont and the class library's own
// dialogs. The test kit's modal
// driver sets it; without a hook a loop simply runs. Qt-free.

#include "platform/win/windows.h"

#include <functional>
#include <string>
#include <string_view>

namespace win {

// A modal loop as the hook sees it, while it runs. Texts are code page 1252.
class ModalLoop {
public:
    enum class Kind { MessageBox, DialogBox, ClassDialog, PopupMenu, PopupWindow, FontDialog };
    virtual ~ModalLoop() = default;
    virtual Kind kind() const = 0;
    virtual HWND window() const = 0;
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

// Runs messages until `done` answers true or WM_QUIT arrives (which is posted
// again for the loop outside and answers false). The loop every modal
// window of the layer runs; `dialog` gets IsDialogMessage.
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
