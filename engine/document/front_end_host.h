#pragma once
// What the database document and its engine session ask of the application:
// its preferences (the default login, the NetworkID, the DefaultUserID) and
// the status line's message field. The application registers itself at
// start-up; without a registered host the session works on without
// preferences (empty login and NetworkID) and writes no status line.
//
// Stand-in, to be replaced by the application object's own accessors once
// the application is built on the class library's visual half.

#include "platform/ostrel/string.h"

class cPreferences;

class cFrontEndHost {
public:
    virtual ~cFrontEndHost();
    // The preferences, or null while there are none.
    virtual const cPreferences* GetPreferences() const = 0;
    // The text of the main window's status field.
    virtual cString GetStatusText() const = 0;
    virtual void SetStatusText(const cString& text) = 0;
};

// Registers (or, with null, removes) the host; not owned.
void SetFrontEndHost(cFrontEndHost* host);
cFrontEndHost* GetFrontEndHost();
