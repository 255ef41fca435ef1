#pragma once
// cMenuEntry: one entry of the menu table, as the menu definition gives it,
// with the state that says whether it belongs in the current menu.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

struct cMenuEntry {
    // Command 0 is a separator; 0xFFFF a hidden entry, kept in the table but
    // never put into a menu (an alternative text of the entry before it).
    static constexpr WORD kSeparator = 0;
    static constexpr WORD kHidden = 0xFFFF;

    // Depth in the menu tree: 1 for the items of the menu bar, 2 for the
    // items of their drop-down menus, and so on. An entry is the parent of
    // the entries with a greater level that follow it, up to the next entry
    // whose level is not greater.
    SHORT level = 0;
    WORD group = 0;     // command group key; documents switch groups on and off
    WORD command = 0;   // command id sent when the item is chosen
    WORD modifiers = 0; // shortcut modifiers: bit 0 Alt, bit 1 Ctrl, bit 2 Shift
    WORD key = 0;       // shortcut virtual-key code, 0 for none
    WORD state = 1;     // 1: in the current menu; not stored in the definition
    cString text;       // the item text, "&" before the mnemonic letter
};
