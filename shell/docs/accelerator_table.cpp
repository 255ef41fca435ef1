/*
 * Turns a key-down message into a command sent to a window: Translate filters the message, and
 * FindCommand scans the entries in order, the first match winning.
 */
#include "shell/docs/accelerator_table.h"

#include "platform/ostrel/visual/event_handler.h"

WORD cAcceleratorTable::FindCommand(WORD key, WORD modifiers) const {
    for (const cAccelEntry& entry : mEntries) {
        // Character entries answer WM_CHAR, which is never pre-translated here.
        if (!(entry.flags & cAccelEntry::kVirtKey) || entry.key != key)
            continue;
        // Modifiers are compared as a whole mask: an entry for Ctrl (2) does not answer Ctrl+Shift
        // (2 + 4 = 6).
        WORD wanted = 0;
        if (entry.flags & cAccelEntry::kAlt)
            wanted |= kModAlt;
        if (entry.flags & cAccelEntry::kControl)
            wanted |= kModControl;
        if (entry.flags & cAccelEntry::kShift)
            wanted |= kModShift;
        if (wanted == modifiers)
            return entry.command;
    }
    return 0;
}

bool cAcceleratorTable::Translate(HWND window, const MSG& message, WORD modifiers) const {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const WORD command = FindCommand(static_cast<WORD>(message.wParam), modifiers);
    // Command 0 means unbound, so the caller still has the key to handle.
    if (command == 0)
        return false;
    SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}
