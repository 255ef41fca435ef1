#pragma once
// cScriptPreference: the stored scripts (kind 25) a user puts on the script
// menu, at most ten in menu order, kept as script numbers in the user's
// record of the database's settings block (kind 30). The record is the
// logged-in user's, or, on a database without users, that of the
// preferences' default user; a name longer than the key takes is cut.

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <vector>

class cDbSession;
class cVantorApp;

class cScriptPreference {
public:
    // The application (for the default user and the menu) and the session
    // are borrowed; the user's name is read here.
    cScriptPreference(cVantorApp* application, cDbSession* session);

    // The names of the user's scripts in menu order; a script deleted since
    // is left out. A failure is reported and what was read answered.
    std::vector<cString> Load();
    // Stores exactly these names in this order (one matching no script is
    // left out), then brings the application's script menu up to date;
    // answers 1.
    WORD SaveScripts(const std::vector<cString>& names);
    // Puts the named script after the user's others: 0 when no stored
    // script has the name or the ten places hold others, else 1 (a script
    // already there keeps its place).
    WORD AddScript(const cString& name);
    // Empties the user's list.
    void ClearScripts();

    const std::string& GetUserId() const { return mUserId; }

private:
    cVantorApp* mApplication;
    cDbSession* mSession;
    std::string mUserId;
};
