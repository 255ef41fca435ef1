#pragma once
// What the structure editor's settings dialogs share about their controls.

#include "platform/win/wintypes.h"

class cBaseDialog;
class cListBox;
class cString;

// Adds the texts of message group `group` to the list, from index 0 to
// the first index the group does not hold; the first must be there.
void FillListFromGroup(cListBox& list, long group);

// The text of control `id` of the dialog, without its leading and trailing
// blanks, for a password: every copy made on the way is wiped, and the
// caller wipes the answer (cString::Wipe) once used.
cString TrimmedSecret(const cBaseDialog& dialog, WORD id);
