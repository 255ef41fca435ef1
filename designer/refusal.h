#pragma once
// What the designer's dialogs do with a value they refuse: the message of
// the layout's group says why, and the control is made current again.

#include "platform/win/wintypes.h"

class cBaseDialog;

// Shows text `message` of the layout's message group over `dialog`, then
// makes control `id` current with its text selected.
void RefuseItem(cBaseDialog& dialog, WORD id, WORD message);
