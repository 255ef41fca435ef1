#pragma once
// What the query assistant's dialogs (the dialogue and the script
// recorder) answer for the two controls they hold: a character typed into
// the choice list (cOwnerDrawIAListBox), and Up and Down in the field the
// request is typed into (cVantorIAMultiEditText). A control whose dialog is
// none of them works as a plain list or edit.

#include "platform/win/wintypes.h"

class cOwnerDrawIAListBox;

class cAssistantControlOwner {
public:
    virtual ~cAssistantControlOwner() = default;
    // A character typed into the choice list: 1 when it chose an entry (the
    // character is then taken), 0 to leave it to the dialog's keys.
    virtual WORD OnChoiceChar(cOwnerDrawIAListBox& list, char character) = 0;
    // Up and Down pressed in the request field.
    virtual void OnPreviousKey() = 0;
    virtual void OnNextKey() = 0;
};
