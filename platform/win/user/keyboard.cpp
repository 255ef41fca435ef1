// Key names and the mapping between virtual keys, scan codes and characters,
// from one table of the keys of a US keyboard.
#include "platform/win/keyboard.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Answers key lookups by scanning one constant table from two directions: by virtual key, or by
// the pair of scan code and extended bit. MapVirtualKey uses both directions and returns one field
// of the entry found; GetKeyNameText takes the pair out of a key message's lParam and copies the
// entry's name. The order of the table is part of the result, because a virtual key can own two
// entries and the search then has to pick one. The table never changes, so the lookups share no
// mutable state and need no order of calls.
struct KeyInfo {
    // Not unique in the table: VK_RETURN, VK_CONTROL, VK_MENU and VK_SHIFT have two entries each.
    BYTE vk;
    BYTE scan;
    // Together with the scan code this identifies one entry: 0x35 is "/" without the bit and "Num
    // /" with it. A new entry must keep the pair unique, or FindByScanCode would never reach it.
    bool extended;
    // Letters hold their capital, 'Q' and not 'q'; VK_OEM_PLUS holds '=', which the key gives
    // without Shift.
    char character; // unshifted character, 0 for none
    const char* name;
};

// Keys that share a scan code appear twice: the keypad key first (no extended
// bit), then its navigation twin (extended bit set).
constexpr KeyInfo kKeys[] = {
    {VK_ESCAPE, 0x01, false, 0x1B, "Esc"},
    {'1', 0x02, false, '1', "1"},
    {'2', 0x03, false, '2', "2"},
    {'3', 0x04, false, '3', "3"},
    {'4', 0x05, false, '4', "4"},
    {'5', 0x06, false, '5', "5"},
    {'6', 0x07, false, '6', "6"},
    {'7', 0x08, false, '7', "7"},
    {'8', 0x09, false, '8', "8"},
    {'9', 0x0A, false, '9', "9"},
    {'0', 0x0B, false, '0', "0"},
    {VK_OEM_MINUS, 0x0C, false, '-', "-"},
    {VK_OEM_PLUS, 0x0D, false, '=', "="},
    {VK_BACK, 0x0E, false, 0x08, "Backspace"},
    {VK_TAB, 0x0F, false, 0x09, "Tab"},
    {'Q', 0x10, false, 'Q', "Q"},
    {'W', 0x11, false, 'W', "W"},
    {'E', 0x12, false, 'E', "E"},
    {'R', 0x13, false, 'R', "R"},
    {'T', 0x14, false, 'T', "T"},
    {'Y', 0x15, false, 'Y', "Y"},
    {'U', 0x16, false, 'U', "U"},
    {'I', 0x17, false, 'I', "I"},
    {'O', 0x18, false, 'O', "O"},
    {'P', 0x19, false, 'P', "P"},
    {VK_OEM_4, 0x1A, false, '[', "["},
    {VK_OEM_6, 0x1B, false, ']', "]"},
    {VK_RETURN, 0x1C, false, 0x0D, "Enter"},
    {VK_RETURN, 0x1C, true, 0x0D, "Num Enter"},
    {VK_CONTROL, 0x1D, false, 0, "Ctrl"},
    {VK_CONTROL, 0x1D, true, 0, "Right Ctrl"},
    {'A', 0x1E, false, 'A', "A"},
    {'S', 0x1F, false, 'S', "S"},
    {'D', 0x20, false, 'D', "D"},
    {'F', 0x21, false, 'F', "F"},
    {'G', 0x22, false, 'G', "G"},
    {'H', 0x23, false, 'H', "H"},
    {'J', 0x24, false, 'J', "J"},
    {'K', 0x25, false, 'K', "K"},
    {'L', 0x26, false, 'L', "L"},
    {VK_OEM_1, 0x27, false, ';', ";"},
    {VK_OEM_7, 0x28, false, '\'', "'"},
    {VK_OEM_3, 0x29, false, '`', "`"},
    {VK_SHIFT, 0x2A, false, 0, "Shift"},
    {VK_OEM_5, 0x2B, false, '\\', "\\"},
    {'Z', 0x2C, false, 'Z', "Z"},
    {'X', 0x2D, false, 'X', "X"},
    {'C', 0x2E, false, 'C', "C"},
    {'V', 0x2F, false, 'V', "V"},
    {'B', 0x30, false, 'B', "B"},
    {'N', 0x31, false, 'N', "N"},
    {'M', 0x32, false, 'M', "M"},
    {VK_OEM_COMMA, 0x33, false, ',', ","},
    {VK_OEM_PERIOD, 0x34, false, '.', "."},
    {VK_OEM_2, 0x35, false, '/', "/"},
    {VK_DIVIDE, 0x35, true, '/', "Num /"},
    {VK_SHIFT, 0x36, false, 0, "Right Shift"},
    {VK_MULTIPLY, 0x37, false, '*', "Num *"},
    {VK_MENU, 0x38, false, 0, "Alt"},
    {VK_MENU, 0x38, true, 0, "Right Alt"},
    {VK_SPACE, 0x39, false, ' ', "Space"},
    {VK_CAPITAL, 0x3A, false, 0, "Caps Lock"},
    {VK_F1, 0x3B, false, 0, "F1"},
    {VK_F2, 0x3C, false, 0, "F2"},
    {VK_F3, 0x3D, false, 0, "F3"},
    {VK_F4, 0x3E, false, 0, "F4"},
    {VK_F5, 0x3F, false, 0, "F5"},
    {VK_F6, 0x40, false, 0, "F6"},
    {VK_F7, 0x41, false, 0, "F7"},
    {VK_F8, 0x42, false, 0, "F8"},
    {VK_F9, 0x43, false, 0, "F9"},
    {VK_F10, 0x44, false, 0, "F10"},
    {VK_NUMLOCK, 0x45, false, 0, "Num Lock"},
    {VK_SCROLL, 0x46, false, 0, "Scroll Lock"},
    {VK_NUMPAD0 + 7, 0x47, false, '7', "Num 7"},
    {VK_HOME, 0x47, true, 0, "Home"},
    {VK_NUMPAD0 + 8, 0x48, false, '8', "Num 8"},
    {VK_UP, 0x48, true, 0, "Up"},
    {VK_NUMPAD0 + 9, 0x49, false, '9', "Num 9"},
    {VK_PRIOR, 0x49, true, 0, "Page Up"},
    {VK_SUBTRACT, 0x4A, false, '-', "Num -"},
    {VK_NUMPAD0 + 4, 0x4B, false, '4', "Num 4"},
    {VK_LEFT, 0x4B, true, 0, "Left"},
    {VK_NUMPAD0 + 5, 0x4C, false, '5', "Num 5"},
    {VK_NUMPAD0 + 6, 0x4D, false, '6', "Num 6"},
    {VK_RIGHT, 0x4D, true, 0, "Right"},
    {VK_ADD, 0x4E, false, '+', "Num +"},
    {VK_NUMPAD0 + 1, 0x4F, false, '1', "Num 1"},
    {VK_END, 0x4F, true, 0, "End"},
    {VK_NUMPAD0 + 2, 0x50, false, '2', "Num 2"},
    {VK_DOWN, 0x50, true, 0, "Down"},
    {VK_NUMPAD0 + 3, 0x51, false, '3', "Num 3"},
    {VK_NEXT, 0x51, true, 0, "Page Down"},
    {VK_NUMPAD0, 0x52, false, '0', "Num 0"},
    {VK_INSERT, 0x52, true, 0, "Insert"},
    {VK_DECIMAL, 0x53, false, '.', "Num Del"},
    {VK_DELETE, 0x53, true, 0, "Delete"},
    {VK_F11, 0x57, false, 0, "F11"},
    {VK_F12, 0x58, false, 0, "F12"},
};

// The entry of a virtual key. A key with a keypad twin answers its own
// entry (the one without the keypad name) where both share the code.
const KeyInfo* FindByVirtualKey(UINT vk) {
    const KeyInfo* found = nullptr;
    // The scan runs to the end, since a later main key may still replace an extended one. Of two
    // entries without the extended bit the earlier stays: VK_SHIFT answers 0x2A, not the 0x36 of
    // Right Shift.
    for (const KeyInfo& key : kKeys) {
        if (key.vk != vk)
            continue;
        // Enter, Ctrl and Alt have a second, extended key; the main key wins.
        if (!found || (found->extended && !key.extended))
            found = &key;
    }
    return found;
}

// Both values must match, with no fallback to the other twin: 0x36 with the extended bit set has
// no entry and gives null.
const KeyInfo* FindByScanCode(UINT scan, bool extended) {
    for (const KeyInfo& key : kKeys)
        if (key.scan == scan && key.extended == extended)
            return &key;
    return nullptr;
}

} // namespace

UINT MapVirtualKey(UINT code, UINT mapType) {
    switch (mapType) {
    // The extended bit is lost in the answer: VK_HOME and VK_NUMPAD0 + 7 both give 0x47.
    case MAPVK_VK_TO_VSC: {
        const KeyInfo* key = FindByVirtualKey(code);
        return key ? key->scan : 0;
    }
    // The lookup assumes no extended bit, so 0x47 answers VK_NUMPAD0 + 7 and not VK_HOME. A
    // navigation key mapped to its scan code and back therefore comes out as its keypad twin.
    case MAPVK_VSC_TO_VK: {
        const KeyInfo* key = FindByScanCode(code, false);
        return key ? key->vk : 0;
    }
    case MAPVK_VK_TO_CHAR: {
        const KeyInfo* key = FindByVirtualKey(code);
        // The cast to BYTE keeps a character above 0x7F from being sign-extended into a huge UINT.
        // A result of 0 means either an unknown key or a key without a character.
        return key ? static_cast<BYTE>(key->character) : 0;
    }
    default:
        return 0;
    }
}

int GetKeyNameText(LONG lParam, LPSTR buffer, int size) {
    // The size counts the terminator, so at least 1 is needed; with 0, size - 1 below would turn
    // into a huge unsigned count.
    if (!buffer || size < 1)
        return 0;
    // Bits 16 to 23 carry the scan code and bit 24 the extended flag: 0x01480000 names "Up",
    // 0x00480000 names "Num 8".
    const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    const bool extended = (static_cast<DWORD>(lParam) >> 24) & 1;
    const KeyInfo* key = FindByScanCode(scan, extended);
    if (!key) {
        buffer[0] = '\0';
        return 0;
    }
    const std::string_view name = key->name;
    // A long name is cut to leave room for the terminator: "Enter" with size 3 is stored as "En"
    // and the answer is 2.
    const std::size_t count =
        std::min<std::size_t>(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
