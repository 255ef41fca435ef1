#pragma once
// The menus as the user works them: a window's menu bar opened with the
// mouse, the items of the drop-down menu (or pop-up menu) open now with
// their states, an item clicked, and the open menus closed again. Each call
// drains the queues afterwards.

#include "platform/win/windows.h"

#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// One item of an open menu, as it is shown.
struct MenuItem {
    std::string text;     // with its "&" and the key text after a tab
    unsigned command = 0; // the item's command id; 0 for separators and submenus
    bool enabled = false;
    bool checked = false;
    bool separator = false;
    bool submenu = false;
};

// Clicks the title `title` ("&Records") of the menu bar of `window`'s
// top-level window, which opens its drop-down menu (the window gets
// WM_INITMENU and WM_INITMENUPOPUP first). False when the bar has no such
// title.
bool OpenMenu(HWND window, std::string_view title);
// The title of the drop-down menu open now ("&Records"), or empty when no
// menu is open.
std::string OpenMenuTitle();
// The items of the menu open now (the innermost one), in order.
std::vector<MenuItem> OpenMenuItems();
// Clicks the item with that text in the menu open now: a submenu opens, a
// plain item is chosen (when it is enabled; a greyed item takes no click).
// False when the open menu has no such item.
bool ClickMenuItem(std::string_view text);
// Closes every open menu, as Escape would.
void CloseMenus();

// The item of `command` in the drop-down menu `title` of `window`'s menu
// bar, as the menu shows it when opened (then closed again); command 0 when
// the menu has no such item or the bar no such title.
MenuItem MenuItemOf(HWND window, std::string_view title, unsigned command);
// Opens the menu `title` and clicks its item of `command`: false when there
// is no such item or it is greyed (the menus closed then).
bool ChooseMenuCommand(HWND window, std::string_view title, unsigned command);

} // namespace testkit
