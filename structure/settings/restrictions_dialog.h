#pragma once
// cRestrictionsDialog (template 31383): what the users who do not
// administer the database may do, and whether a password protects the
// restrictions and the forms.
//
// The engine keeps a 32-bit mask: bit r, for each box 100 + r the template
// has (the rights 1 to 16 but 14), takes right r from those users, and the
// box is checked while the bit is clear; bit 31, box 131, is the
// protection. Bits without a box keep the value they had. The password is
// never shown: both password edits start empty, and empty means that the
// kept password stays; a new one is typed twice. The protection cannot be
// switched on without a password, and switching it on asks first
// (229/1021).
//
// A protected database asks for its password (cPasswordPrompt) before the
// dialog opens, checked by the engine (a wrong one shows 228/67, a second
// later, and the prompt again; Cancel changes nothing). OK hands the mask
// and the password to the engine; a refusal is reported and the dialog
// stays open.

#include "structure/pages/field_page.h"

class cRestrictionsDialog : public cStructureDialog {
public:
    cRestrictionsDialog(cObject* owner, cDbAppSession& session);

    // The password asked when the database is protected, then the dialog;
    // 1 when OK changed the restriction, 0 when the prompt or the dialog
    // was cancelled.
    WORD Run();

    // OK: the passwords typed alike, a password for the protection, the
    // question before protecting, then the engine's change; 0 keeps the
    // dialog open.
    WORD Validate() override;

    // The mask the boxes give: the bits of `mask` with a box as the boxes
    // say, the others as they are.
    DWORD MaskFromBoxes(DWORD mask) const;

private:
    // Asks for the password until the engine takes it; false on Cancel.
    bool ProvePassword();
    int Warn(long group, long index, UINT buttons);

    DWORD mMask = 0;
    bool mProtected = false;
    bool mPasswordKept = false;
};
