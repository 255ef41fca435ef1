#pragma once
// The text of a key combination ("Ctrl+O", "Alt+Shift+F5") and the state of
// the modifier keys, in the modifier bits the menus and the key-text control
// store, which are the class library's: bit 0 Alt (kModAlt), bit 1 Ctrl
// (kModControl), bit 2 Shift (kModShift).

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/event_handler.h"

#include "platform/win/wintypes.h"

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
