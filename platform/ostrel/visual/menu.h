#pragma once
// cMenu: a menu (a bar or a pop-up) of the class library over a Windows menu.
// It owns its menu unless the menu is installed in a window or handed over
// with Release.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/windows.h"

class cMenu : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // A new menu bar (popup false) or pop-up menu.
    explicit cMenu(bool popup = false);
    // Wraps an existing menu without owning it.
    static cMenu Borrow(HMENU menu);
    cMenu(cMenu&& other) noexcept;
    cMenu(const cMenu&) = delete;
    cMenu& operator=(const cMenu&) = delete;
    ~cMenu() override;

    HMENU GetHandle() const { return mMenu; }
    // Gives up ownership; the caller destroys the menu.
    HMENU Release();

    void Append(const cString& text, WORD command);
    void AppendSeparator();
    // Appends `popup` as a submenu; the submenu now belongs to this menu.
    void AppendPopup(const cString& text, cMenu& popup);

    // Enables (flag 1) or greys (flag 0) the command.
    void SetEnabled(WORD command, WORD flag);
    bool IsEnabled(WORD command) const;
    void SetChecked(WORD command, WORD flag);
    bool IsChecked(WORD command) const;
    // Enables or disables a window (the application's walk over its windows).
    static void SetEnabled(HWND window, WORD flag);

private:
    cMenu(HMENU menu, bool owns) : mMenu(menu), mOwns(owns) {}
    HMENU mMenu;
    bool mOwns;
};
