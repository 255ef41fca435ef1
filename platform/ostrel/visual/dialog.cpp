/*
 * Runs a dialog from its template to its closing command. InitFromTemplate makes an empty, hidden
 * window and fills it with library controls; Open must come after it and shows the result, modally
 * or not. Keys, the close box and button commands all meet in DispatchCommand, which notes the
 * command and hands it to the virtual DoCommand. EndDialog sets the flag that the modal loop in
 * Open tests, and that loop returns the command stored with it.
 */
#include "platform/ostrel/visual/dialog.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/control.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/user/modal_hook.h"

#include <cstdio>
#include <map>
#include <span>
#include <strings.h>

OSTREL_DEFINE_CLASS(cDialog, cDirector)

namespace {

// The low four bits of a button's style hold its type. Owner-drawn buttons count as push buttons,
// so Enter presses the focused one; on a check box or radio button Enter falls through to the
// default button.
bool IsPushButton(HWND window) {
    if (!IsWindowOfClass(window, "BUTTON"))
        return false;
    const LONG type = GetWindowLong(window, GWL_STYLE) & 0x0F;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

} // namespace

// The dialog's window: the window layer's dialog window, subclassed, taking
// the dialog keys and turning its commands into the dialog's.
class cDialog::Window : public cWindow {
public:
    Window(cDialog* dialog, HWND window) : cWindow(dialog, window), mDialog(dialog) {
        mBackColor = StandardColor(COLOR_BTNFACE);
    }

    bool IsDialogWindow() const override { return true; }

protected:
    // The dialog's face in its colour.
    LRESULT OnEraseBackground(HDC dc) override {
        RECT r{};
        GetClientRect(GetHandle(), &r);
        HBRUSH brush = CreateSolidBrush(cColor::ToRGB(mBackColor));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        return 1;
    }

public:
    // Answers 1 for a key the dialog takes, even when it leads to no command, and 0 for any other
    // key.
    WORD HandleDialogKey(WORD key, cVisual* from) override {
        switch (key) {
        case VK_ESCAPE:
            mDialog->DispatchCommand(kCommandCancel);
            return 1;
        case VK_RETURN: {
            WORD command = 0;
            if (from && from->GetHandle() && IsPushButton(from->GetHandle()))
                command = from->GetId();
            else
                command = mDialog->GetDefaultCommand();
            if (command) {
                // A disabled button's command is dropped, so Enter cannot do what a click could
                // not. An id without a control in the window still goes through.
                const HWND button = GetDlgItem(GetHandle(), command);
                if (!button || IsWindowEnabled(button))
                    mDialog->DispatchCommand(command);
            }
            return 1;
        }
        case VK_F1:
            mDialog->DispatchCommand(kCommandHelp);
            return 1;
        case VK_TAB: {
            // GetKeyState is negative while the key is down, so Shift+Tab asks for the previous
            // control. Without a starting control the search begins at the dialog's first one.
            const HWND next = GetNextDlgTabItem(GetHandle(), from ? from->GetHandle() : nullptr,
                                                GetKeyState(VK_SHIFT) < 0);
            if (next)
                ::SetFocus(next);
            return 1;
        }
        default:
            return 0;
        }
    }

    WORD DoCommand(WORD command, WORD a, WORD, WORD) override {
        return mDialog->DispatchCommand(command, a);
    }

    bool Close() override {
        mDialog->Close();
        return true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            // The close box is Cancel.
            mDialog->DispatchCommand(kCommandCancel);
            return 0;
        }
        if (message == WM_KEYDOWN &&
            (wParam == VK_ESCAPE || wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_F1)) {
            // A key the focused control left unused comes to the dialog.
            const HWND focus = GetFocus();
            // Focus outside this window counts as no control, so Enter then means the default
            // button and Tab starts from the beginning.
            cVisual* from =
                focus && IsChild(GetHandle(), focus) ? FromHandleOrParent(focus) : nullptr;
            HandleDialogKey(static_cast<WORD>(wParam), from);
            return 0;
        }
        return cWindow::WindowProc(message, wParam, lParam);
    }

protected:
    // The control's own handling comes first and may destroy the control, so the dialog hears of
    // it only if its window still exists. Without a control the numbers need translating: Windows
    // has OK as 1 and Cancel as 2, but 2 is the library's OK, so an untranslated Cancel would
    // accept the dialog.
    LRESULT OnCommand(WORD id, WORD code, HWND control) override {
        if (control) {
            cVisual::OnCommand(id, code, control);
            if (IsWindow(control))
                mDialog->ItemNotified(id, code, control);
            return 0;
        }
        // Without a control the command comes from the window layer's own
        // dialog keyboard, which numbers Cancel and OK as Windows does.
        if (id == IDCANCEL)
            mDialog->DispatchCommand(kCommandCancel);
        else if (id == IDOK)
            mDialog->DispatchCommand(mDialog->GetDefaultCommand() ? mDialog->GetDefaultCommand()
                                                                  : kCommandOK);
        else
            mDialog->DispatchCommand(id);
        return 0;
    }

private:
    cDialog* mDialog;
};

// The modal run as the modal hook (and so the test kit's driver) sees it.
class cDialog::Loop : public win::ModalLoop {
public:
    explicit Loop(cDialog& dialog) : mDialog(dialog) {}
    Kind kind() const override { return Kind::ClassDialog; }
    HWND window() const override {
        return mDialog.GetWindow() ? mDialog.GetWindow()->GetHandle() : nullptr;
    }
    std::string caption() const override {
        return mDialog.GetWindow() ? std::string(mDialog.GetWindow()->GetText().View())
                                   : std::string();
    }
    // A button gets a real click, so a check box changes state and its notification takes the
    // usual path. Any other id is run directly as a command.
    void press(int id) override {
        const HWND control = GetDlgItem(window(), id);
        if (control && IsWindowOfClass(control, "BUTTON")) {
            SendMessage(control, BM_CLICK, 0, 0);
            return;
        }
        mDialog.DispatchCommand(static_cast<WORD>(id));
    }
    bool ended() const override { return mDialog.mEnded; }
    void cancel() override {
        mDialog.DispatchCommand(kCommandCancel);
        // A derived DoCommand may keep the dialog open on Cancel; ending it here makes sure the
        // loop stops.
        if (!mDialog.mEnded)
            mDialog.EndDialog(kCommandCancel);
    }

private:
    cDialog& mDialog;
};

cDialog::cDialog(cEventHandler* owner) : cDirector(owner) {}

cDialog::~cDialog() {
    // The controls go before the window that holds them.
    mItems.clear();
    SetWindow(nullptr, false);
}

// Walks the handler chain from the owner outwards and takes the first window it finds. The
// application ends the walk, even if it has no window to give.
HWND cDialog::OwnerHandle() const {
    for (cEventHandler* h = GetOwner(); h; h = h->GetNextHandler()) {
        if (auto* director = ObjectCast<cDirector>(h); director && director->GetWindow())
            return director->GetWindow()->GetHandle();
        if (auto* visual = ObjectCast<cVisual>(h); visual && visual->GetHandle())
            return visual->GetHandle();
        if (auto* app = ObjectCast<cApplication>(h))
            return app->GetOwnerWindowHandle();
    }
    return nullptr;
}

// The window is created from a copy of the template without items or WS_VISIBLE: the controls are
// built separately by BuildTemplateItems, and nothing shows before Open. The full template is kept
// for that second step.
void cDialog::InitFromTemplate(const cResourceModule& module, WORD templateId) {
    const win::DialogTemplate full = module.LoadDialogTemplate(templateId);
    win::DialogTemplate shell = full;
    shell.items.clear();
    shell.style &= ~static_cast<DWORD>(WS_VISIBLE);

    // On a repeated call the old controls go before the window that holds them, as in the
    // destructor.
    mItems.clear();
    SetWindow(nullptr, false);
    const HWND handle =
        CreateDialogIndirectParam(module.GetInstance(), shell, OwnerHandle(), nullptr, 0);
    if (!handle)
        throw cCodedException(0, kCodedKindRefused,
                              "Windows refused the window of dialog " + std::to_string(templateId));
    // A template that names no help context of its own gives its number.
    if (GetWindowContextHelpId(handle) == 0)
        SetWindowContextHelpId(handle, templateId);
    auto owned = std::make_unique<Window>(this, handle);
    Window* window = owned.get();
    SetWindow(std::move(owned));

    try {
        // If this throws, the controls built so far are already destroyed while unwinding, so the
        // catch block has just the window left to give up.
        mItems = BuildTemplateItems(module, templateId, full, window, this);
    } catch (...) {
        SetWindow(nullptr, false);
        throw;
    }
    // Windows saw no items when it created the window, so it has to be told the default button
    // here. GetDefaultCommand reads this id back; with several such buttons the last one stays.
    for (const auto& made : mItems) {
        const HWND control = made->GetHandle();
        if (control && IsWindowOfClass(control, "BUTTON") &&
            (GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
            SendMessage(handle, DM_SETDEFID, made->GetId(), 0);
    }
}

cVisual* cDialog::GetItem(WORD id) const {
    return FindTemplateItem(mItems, id);
}

cString cDialog::GetItemText(WORD id) const {
    cVisual* item = GetItem(id);
    return item ? item->GetText() : cString();
}

void cDialog::SetItemText(WORD id, const cString& text) {
    if (cVisual* item = GetItem(id))
        item->SetText(text);
}

WORD cDialog::GetDefaultCommand() const {
    if (!GetWindow() || !GetWindow()->GetHandle())
        return 0;
    const HWND handle = GetWindow()->GetHandle();
    // The reply carries DC_HASDEFID (0x534B) in its high word and the id in its low word:
    // 0x534B0002 means button 2. Without that mark the low word is no answer.
    const LRESULT def = SendMessage(handle, DM_GETDEFID, 0, 0);
    if (HIWORD(def) != DC_HASDEFID)
        return 0;
    const WORD id = LOWORD(def);
    // The id counts only while a button in the window has it; otherwise Enter has no default
    // command.
    const HWND button = GetDlgItem(handle, id);
    return button && IsWindowOfClass(button, "BUTTON") ? id : 0;
}

// Both flags of an earlier run are reset first, so a dialog that was closed can be opened again
// with the same window and controls.
WORD cDialog::Open(WORD modal) {
    if (!GetWindow() || !GetWindow()->GetHandle())
        throw cException("the dialog has no window: InitFromTemplate did not run");
    const HWND handle = GetWindow()->GetHandle();
    mEnded = false;
    mCloseCommand = 0;
    if (!modal) {
        mModal = false;
        mOpen = true;
        ShowWindow(handle, SW_SHOW);
        if (HWND first = GetNextDlgTabItem(handle, nullptr, FALSE))
            ::SetFocus(first);
        return 0;
    }
    // Tested before the owner is disabled or the window shown, so a refused run has nothing to
    // undo.
    if (win::RefusesUnattendedModal()) {
        std::fprintf(stderr, "dialog \"%s\" not shown: nobody can answer it here\n",
                     GetWindow()->GetText().Buffer());
        return kCommandCancel;
    }
    mModal = true;
    mOpen = true;
    HWND owner = OwnerHandle();
    // Climbs from a child window to its top-level one, since disabling just the child would leave
    // the rest of that window open to input.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD) && GetParent(owner))
        owner = GetParent(owner);
    // An owner that is already disabled, for instance by an outer modal dialog, is left so
    // afterwards; enabling it here would break the outer run.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(handle, SW_SHOWNORMAL);
    if (HWND first = GetNextDlgTabItem(handle, nullptr, FALSE))
        ::SetFocus(first);

    Loop loop(*this);
    // The hook may end the dialog during this call; the loop tests mEnded before it waits for a
    // message.
    win::NotifyModalStart(loop);
    cApplication* app = GetApplication();
    while (!mEnded) {
        // The window can be destroyed without EndDialog; the run then counts as cancelled instead
        // of waiting forever.
        if (!IsWindow(handle)) {
            mEnded = true;
            mCloseCommand = kCommandCancel;
            break;
        }
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The loop outside sees the quit too; the dialog counts as cancelled.
            PostQuitMessage(static_cast<int>(msg.wParam));
            mEnded = true;
            mCloseCommand = kCommandCancel;
            break;
        }
        // The application sees each message first, and false from it means the message is used up.
        // IsDialogMessage comes next for keyboard navigation, and just what both leave is
        // dispatched.
        if (app && !app->PreTranslate(msg))
            continue;
        if (IsDialogMessage(handle, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    mOpen = false;
    mModal = false;
    // The owner is enabled before the dialog is hidden; otherwise Windows finds it disabled when
    // it looks for a window to activate and may bring another program's forward.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(handle))
        ShowWindow(handle, SW_HIDE);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return mCloseCommand;
}

// Does not destroy the window. A modal run leaves hiding it and enabling the owner to Open, after
// the loop has seen mEnded; a modeless dialog is hidden at once.
void cDialog::EndDialog(WORD command) {
    mCloseCommand = command;
    mEnded = true;
    if (mModal) {
        // The modal loop may be waiting for input: a click that a button's
        // widget took ends the dialog from inside the window system's event
        // handling, with no message for the loop to take.
        win::WakeLoop(GetWindow() ? GetWindow()->GetHandle() : nullptr);
    } else {
        mOpen = false;
        if (GetWindow() && GetWindow()->GetHandle())
            ShowWindow(GetWindow()->GetHandle(), SW_HIDE);
    }
}

// The last command starts as Cancel, so closing before any command has run gives 3.
void cDialog::Close() {
    EndDialog(mLastCommand);
}

WORD cDialog::DoCommand(WORD command, WORD, WORD, WORD) {
    if (command == kCommandOK || command == kCommandCancel) {
        EndDialog(command);
        return 1;
    }
    return 0;
}

// The command is stored before DoCommand runs, so a handler that calls Close ends the dialog with
// the very command it is handling.
WORD cDialog::DispatchCommand(WORD command, WORD code) {
    mLastCommand = command;
    return DoCommand(command, code, 0, 0);
}
