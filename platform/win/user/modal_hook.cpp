// The hook modal loops call when they start, and the parts of a modal loop's
// view that work the same for every kind (controls read and set by id).
#include <QGuiApplication>

#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace win {
namespace {

ModalStartHook& Hook() {
    static ModalStartHook* hook = new ModalStartHook;
    return *hook;
}

ModalEndHook& EndHook() {
    static ModalEndHook* hook = new ModalEndHook;
    return *hook;
}

WaitHook& Waiting() {
    static WaitHook* hook = new WaitHook;
    return *hook;
}

} // namespace

ModalLoop::~ModalLoop() {
    if (EndHook()) {
        const ModalEndHook hook = EndHook();
        hook(*this);
    }
}

RECT ModalLoop::frame() const {
    RECT r{};
    if (const HWND own = window())
        GetWindowRect(own, &r);
    return r;
}

std::string ModalLoop::itemText(int id) const {
    const HWND item = GetDlgItem(window(), id);
    if (!item)
        return {};
    const int length = GetWindowTextLength(item);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowText(item, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(got, 0)));
}

void ModalLoop::setItemText(int id, std::string_view text) {
    const std::string copy(text);
    // In a drop-down list the text is chosen among the entries, as a user
    // picks it.
    const HWND item = GetDlgItem(window(), id);
    const Window* entry = item ? FindWindowEntry(item) : nullptr;
    if (entry && entry->kind == ControlKind::ComboBox &&
        (entry->style & 0x03) == CBS_DROPDOWNLIST) {
        const LRESULT chosen = SendMessage(item, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(copy.c_str()));
        // The pick tells the dialog, as a pick in the list does.
        if (chosen != CB_ERR)
            SendMessage(window(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(item));
        return;
    }
    SetDlgItemText(window(), id, copy.c_str());
}

bool ModalLoop::isChecked(int id) const {
    return IsDlgButtonChecked(window(), id) != 0;
}

void ModalLoop::setChecked(int id, bool on) {
    const HWND item = GetDlgItem(window(), id);
    if (!item)
        return;
    // A click on a radio button also clears the others of its group, as the
    // user's click would.
    if (on && (GetWindowLong(item, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON) {
        SendMessage(item, BM_CLICK, 0, 0);
        return;
    }
    SendMessage(item, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

ModalStartHook SetModalStartHook(ModalStartHook hook) {
    ModalStartHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

bool HasModalStartHook() {
    return static_cast<bool>(Hook());
}

ModalEndHook SetModalEndHook(ModalEndHook hook) {
    ModalEndHook old = std::move(EndHook());
    EndHook() = std::move(hook);
    return old;
}

WaitHook SetWaitHook(WaitHook hook) {
    WaitHook old = std::move(Waiting());
    Waiting() = std::move(hook);
    return old;
}

bool HasWaitHook() {
    return static_cast<bool>(Waiting());
}

bool RunWaitHook() {
    if (!Waiting())
        return false;
    // The hook may replace itself while it runs; it runs from a copy.
    const WaitHook hook = Waiting();
    return hook();
}

void WakeLoop(HWND window) {
    PostMessage(window && IsWindow(window) ? window : nullptr, WM_NULL, 0, 0);
}

void NotifyModalStart(ModalLoop& loop) {
    if (!Hook())
        return;
    // The hook may start a nested loop of its own or replace itself; it runs
    // from a copy.
    ModalStartHook hook = Hook();
    try {
        hook(loop);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "modal hook failed: %s\n", error.what());
        if (!loop.ended())
            loop.cancel();
    } catch (...) {
        std::fprintf(stderr, "modal hook failed\n");
        if (!loop.ended())
            loop.cancel();
    }
}

ActivationKeeper::ActivationKeeper(HWND owner)
    : mWindow(owner && IsWindow(owner) ? TopLevelOf(owner) : GetActiveWindow()) {}

ActivationKeeper::~ActivationKeeper() {
    if (mWindow && IsWindow(mWindow))
        SetActiveWindow(mWindow);
}

bool RefusesUnattendedModal() {
    if (HasModalStartHook())
        return false;
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

} // namespace win
