#pragma once
// The modal driver: lets a test answer the modal loops that the code under
// test starts (MessageBox, DialogBox, cDialog::Open), as a user would.

#include "platform/win/windows.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// One entry of a dialog's list box as it is shown: its text, whether it is
// selected, and whether it is drawn greyed (its text in the grey text
// colour, as an owner-drawn list draws an entry that cannot be chosen).
struct ListEntry {
    std::string text;
    bool selected = false;
    bool greyed = false;
};

// What a handler sees when a modal loop starts. Texts are code page 1252.
class Modal {
public:
    // FileDialog: GetOpenFileName or GetSaveFileName. Its file name is item
    // edt1 (setItemText types a name), its file type item cmb1 (the chosen
    // type's description) and its directory item stc1; press(IDOK) is the
    // Open or Save button, with the checks it makes (messages about the name
    // come to the handler as message boxes of their own), press(IDCANCEL)
    // cancels.
    // PopupWindow: a pop-up tracked modally (TrackPopupWindow); window() is
    // the pop-up, which the test clicks with the input injection, and
    // press(id) sends it WM_COMMAND with the id. FontDialog: ChooseFont; its
    // items are named in platform/win/user.h.
    enum class Kind { MessageBox, DialogBox, ClassDialog, FileDialog, PopupWindow, FontDialog };
    virtual ~Modal() = default;
    virtual Kind kind() const = 0;
    virtual HWND window() const = 0;
    // The loop's window on the screen, a message box's too (empty for the
    // file and font dialogs).
    virtual RECT frame() const = 0;
    virtual std::string caption() const = 0;
    // A message box's text; empty for a dialog.
    virtual std::string text() const = 0;
    // A message box's MB_ style; 0 for a dialog.
    virtual UINT style() const = 0;
    virtual std::string itemText(int id) const = 0;
    // Types the text into the item; in a drop-down list (a combo box of
    // CBS_DROPDOWNLIST) it picks the first entry the text begins, and the
    // dialog hears of the pick (CBN_SELCHANGE) as of a user's.
    virtual void setItemText(int id, std::string_view text) = 0;
    virtual bool isChecked(int id) const = 0;
    virtual void setChecked(int id, bool on) = 0;
    // Presses the button with this id (IDOK, IDRETRY, a dialog's own id),
    // which ends the loop as a click would.
    virtual void press(int id) = 0;
    // Whether the loop has been told to end: after press(IDOK) a file
    // dialog that refused the name is still open.
    virtual bool ended() const = 0;
    // Gives the loop the user's next step, to run once the loop has taken
    // every message there is and waits for input: from inside the loop's
    // wait, as the window system's input comes, so that the loop itself
    // takes what the step's clicks and keys (input.h) give. Steps run in
    // order, one each time the loop waits; a handler that gives steps
    // leaves its loop running.
    virtual void whenWaiting(std::function<void(Modal&)> step) = 0;

    // ---- the dialog's controls as the user sees and works them (input.h)
    // Whether control `id` is enabled (false when there is none).
    bool isEnabled(int id) const;
    // The entries of list box `id`, first to last (empty when there is none).
    std::vector<ListEntry> listEntries(int id) const;
    // Clicks the entries of list box `id`, each scrolled into view first:
    // the first plainly, the others with Ctrl held (in a list of multiple
    // selection they join it); the dialog hears of each click as of a user's.
    void selectEntries(int id, const std::vector<int>& indexes);
    // Double-clicks entry `index` of list box `id`, scrolled into view first.
    void doubleClickEntry(int id, int index);
};

using ModalHandler = std::function<void(Modal&)>;

// While it lives, every modal loop that starts calls the handler first. A
// handler that neither ends the loop nor gives it steps leaves it to run (a
// test would then hang, so the driver ends it with IDCANCEL and counts it as
// unanswered); so does a loop that waits once its steps are spent.
class ModalDriver {
public:
    explicit ModalDriver(ModalHandler handler);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // How many modal loops started while the driver lived.
    int count() const;
    // How many of them the handler left unanswered.
    int unanswered() const;
    // How many times a loop that had been ended waited for input all the
    // same (the driver then wakes it): a loop must return as soon as a
    // click, a key or code ends it, in the same pass.
    int waitsAfterEnd() const;
};

} // namespace testkit
