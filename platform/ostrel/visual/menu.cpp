/*
 * Wraps a Windows menu handle together with a flag saying whether the destructor destroys it.
 * Construction creates an owned menu, while Borrow, moving and Release leave a wrapper without
 * ownership. The state methods find their entries by command id.
 */
#include "platform/ostrel/visual/menu.h"

#include "platform/ostrel/coded_exception.h"

OSTREL_DEFINE_CLASS(cMenu, cObject)

cMenu::cMenu(bool popup) : mMenu(popup ? CreatePopupMenu() : CreateMenu()), mOwns(true) {
    if (!mMenu)
        throw cCodedException(0, kCodedKindRefused, "Windows gave no menu");
}

cMenu cMenu::Borrow(HMENU menu) {
    return cMenu(menu, false);
}

cMenu::cMenu(cMenu&& other) noexcept : cObject(other), mMenu(other.mMenu), mOwns(other.mOwns) {
    other.mMenu = nullptr;
    other.mOwns = false;
}

cMenu::~cMenu() {
    // A menu set in a window is destroyed with that window, so the handle may already be gone
    // here.
    if (mOwns && mMenu && IsMenu(mMenu))
        DestroyMenu(mMenu);
}

HMENU cMenu::Release() {
    mOwns = false;
    return mMenu;
}

void cMenu::Append(const cString& text, WORD command) {
    AppendMenu(mMenu, MF_STRING, command, text.Buffer());
}

void cMenu::AppendSeparator() {
    AppendMenu(mMenu, MF_SEPARATOR, 0, nullptr);
}

void cMenu::AppendPopup(const cString& text, cMenu& popup) {
    // DestroyMenu takes submenus along, so the popup's wrapper must stop owning the handle.
    AppendMenu(mMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Release()), text.Buffer());
}

void cMenu::SetEnabled(WORD command, WORD flag) {
    EnableMenuItem(mMenu, command, MF_BYCOMMAND | (flag ? MF_ENABLED : MF_GRAYED));
}

bool cMenu::IsEnabled(WORD command) const {
    const UINT state = GetMenuState(mMenu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void cMenu::SetChecked(WORD command, WORD flag) {
    CheckMenuItem(mMenu, command, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

bool cMenu::IsChecked(WORD command) const {
    const UINT state = GetMenuState(mMenu, command, MF_BYCOMMAND);
    // A command that is not in the menu gives -1, which has every bit set and would otherwise read
    // as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void cMenu::SetEnabled(HWND window, WORD flag) {
    if (window)
        EnableWindow(window, flag ? TRUE : FALSE);
}
