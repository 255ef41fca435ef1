#pragma once
// cAcceleratorTable: a view document's accelerator table (loaded from the
// resource library) and the translation of a key-down message through it:
// a key the table binds becomes its command, sent to a window as WM_COMMAND
// with 1 in the high word, as an accelerator's command arrives.

#include "platform/ostrel/resource_module.h"

#include "platform/win/windows.h"

#include <vector>

class cAcceleratorTable {
public:
    explicit cAcceleratorTable(std::vector<cAccelEntry> entries) : mEntries(std::move(entries)) {}

    // The command bound to the virtual key with exactly these modifiers
    // (bit 0 Alt, bit 1 Ctrl, bit 2 Shift), or 0.
    WORD FindCommand(WORD key, WORD modifiers) const;
    // For WM_KEYDOWN and WM_SYSKEYDOWN: when the table binds the key with
    // the modifiers held, sends the command to `window` and answers true.
    bool Translate(HWND window, const MSG& message, WORD modifiers) const;

    const std::vector<cAccelEntry>& GetEntries() const { return mEntries; }

private:
    std::vector<cAccelEntry> mEntries;
};
