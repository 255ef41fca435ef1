#pragma once
// cPasswordPrompt (template 31382): asks for the password that protects
// the database's restriction, in a masked edit of at most 10 characters
// that starts empty. The edit wipes its text when its window goes.

#include "structure/pages/field_page.h"

class cPasswordPrompt : public cStructureDialog {
public:
    cPasswordPrompt(cObject* owner, cDbAppSession* session);

    // Runs the prompt: 1 on OK, with the typed text, trimmed, in
    // `password`, which the caller wipes (cString::Wipe) once used; 0 on
    // Cancel, `password` then empty.
    WORD Ask(cString& password);
};
