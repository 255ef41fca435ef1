#pragma once
// The engine session of a tool: a start block filled as the tools need it
// (the database file, the keyboard code page 1252, the callbacks the tool
// answers), and the session's database closed and the session ended when it
// goes.

#include "platform/dbeng/dbeng.h"

#include <string>

namespace probe {

class cProbeSession {
public:
    cProbeSession() = default;
    ~cProbeSession() { End(); }
    cProbeSession(const cProbeSession&) = delete;
    cProbeSession& operator=(const cProbeSession&) = delete;

    // Starts the session on the database file `file` (code page 1252) with
    // the start block's `callbacks` (a null entry is one the tool does not
    // answer). Answers 0, DBERR_NAMETOOLONG for a name the start block cannot
    // carry whole, or the status of DbStartSession.
    WORD Start(const std::string& file, const DBCALLBACKS& callbacks = {});
    // Closes the session's database and ends the session; nothing when it was
    // not started or has ended.
    void End();

    bool started() const { return mStarted; }
    WORD n() const { return mNumber; }
    // The session's own text (UTF-8) for the failure `status` it answered;
    // "" when its status record holds another status or no text.
    std::string FailureText(WORD status) const;

private:
    WORD mNumber = 0;
    bool mStarted = false;
};

} // namespace probe
