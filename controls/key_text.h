#pragma once
// The text of a key combination ("Ctrl+O", "Alt+Shift+F5") and the state of
// the modifier keys, in the modifier bits the menus and the key-text control
// store: bit 0 Alt, bit 1 Ctrl, bit 2 Shift.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

constexpr WORD kModifierAlt = 0x0001;
constexpr WORD kModifierCtrl = 0x0002;
constexpr WORD kModifierShift = 0x0004;

// Puts the text of the combination into `text`: "Nothing" when both are 0;
// otherwise "Alt+", "Ctrl+" and "Shift+" for the bits set, in that order,
// then the key's name: the arrow keys as "Up Arrow", "Left Arrow",
// "Right Arrow" and "Down Arrow", every other key by its key name. A key
// without a name is written as its code in hexadecimal ("Key 0xE8"), so a
// combination never reads as a bare modifier.
void KeyComboToText(WORD modifiers, WORD virtualKey, cString& text);

// The modifier bits of the keys held down now. The argument is not used
// (callers pass the event they answer, or null).
WORD GetModifierState(const void* unused);
