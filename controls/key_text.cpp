/*
 * Builds the readable name of a key combination: prefixes for the modifier bits, then a name fixed
 * here or one asked of the system.
 */
#include "controls/key_text.h"

#include "platform/win/keyboard.h"
#include "platform/win/windows.h"

#include <cstdio>

namespace {

// The keys of the navigation block share their scan codes with the keypad;
// the extended bit tells the key names apart.
bool IsExtendedKey(WORD vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

} // namespace

void KeyComboToText(WORD modifiers, WORD virtualKey, cString& text) {
    if (modifiers == 0 && virtualKey == 0) {
        text = "Nothing";
        return;
    }
    cString result;
    if (modifiers & kModAlt)
        result.Append("Alt+");
    if (modifiers & kModControl)
        result.Append("Ctrl+");
    if (modifiers & kModShift)
        result.Append("Shift+");
    // The arrows are named here, so their text does not depend on the keyboard layout's own key
    // names.
    switch (virtualKey) {
    case VK_UP:
        result.Append("Up Arrow");
        break;
    case VK_LEFT:
        result.Append("Left Arrow");
        break;
    case VK_RIGHT:
        result.Append("Right Arrow");
        break;
    case VK_DOWN:
        result.Append("Down Arrow");
        break;
    default: {
        const UINT scan = MapVirtualKey(virtualKey, MAPVK_VK_TO_VSC);
        // Key names are at most 63 characters.
        char name[64] = "";
        // GetKeyNameText reads its argument like a key message's lParam: scan code from bit 16,
        // extended flag in bit 24. Scan code 0x53 gives 0x00530000, and 0x01530000 for the
        // extended Delete key.
        LONG lParam = static_cast<LONG>(scan << 16);
        if (IsExtendedKey(virtualKey))
            lParam |= 0x01000000;
        // A key without a scan code or a name falls back to its code, in at least two hexadecimal
        // digits.
        if (virtualKey != 0 && (scan == 0 || GetKeyNameText(lParam, name, sizeof name) <= 0))
            std::snprintf(name, sizeof name, "Key 0x%02X", static_cast<unsigned>(virtualKey));
        result.Append(name);
        break;
    }
    }
    text = result;
}

// Calls the overload without parameters, not itself.
WORD GetModifierState(const void*) {
    return GetModifierState();
}
