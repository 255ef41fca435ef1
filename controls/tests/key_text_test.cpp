// Key-combination texts.
#include <gtest/gtest.h>

#include "controls/key_text.h"
#include "platform/win/keyboard.h"
#include "platform/win/windows.h"

#include <string>

namespace {

std::string ComboText(WORD modifiers, WORD key) {
    // Starts with a text in place, so a function that appended or wrote nothing would be seen: 0
    // and 0 must give "Nothing", not "staleNothing".
    cString text("stale");
    KeyComboToText(modifiers, key, text);
    return text.Str();
}

TEST(KeyText, WritesModifiersInOrderThenTheKeyName) {
    struct Case {
        WORD modifiers;
        WORD key;
        const char* text;
    };
    // The order of the output is fixed, however the bits are combined: Alt, Ctrl, Shift, key.
    // "Nothing" needs both values to be zero, as Ctrl without a key gives "Ctrl+"; a key without a
    // name, 0xE8, is written as its hexadecimal code.
    const Case cases[] = {
        {0, 0, "Nothing"},
        {kModControl, 'O', "Ctrl+O"},
        {0, VK_F5, "F5"},
        {kModShift | kModAlt, VK_F5, "Alt+Shift+F5"},
        {kModShift | kModControl | kModAlt, 'X', "Alt+Ctrl+Shift+X"},
        {kModControl, VK_UP, "Ctrl+Up Arrow"},
        {0, VK_LEFT, "Left Arrow"},
        {0, VK_RIGHT, "Right Arrow"},
        {kModShift, VK_DOWN, "Shift+Down Arrow"},
        {0, VK_DELETE, "Delete"},
        {kModControl, VK_INSERT, "Ctrl+Insert"},
        {0, VK_NEXT, "Page Down"},
        {0, VK_DECIMAL, "Num Del"},
        {kModControl, VK_OEM_PLUS, "Ctrl+="},
        {0, 0xE8, "Key 0xE8"},
        {kModControl, 0, "Ctrl+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboText(c.modifiers, c.key), c.text) << c.text;
}

} // namespace
