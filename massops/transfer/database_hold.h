#pragma once
// cDatabaseHold: the database taken to one session alone for a mass
// operation's mode, and let go again when the hold ends. Where other users
// have it, the lock dialog says who; the query form's dialog also offers to
// go on without the database to oneself (Go On), and a mode the user let go
// on so runs without asking again: the records the others hold are then
// refused one by one, and said.

#include "platform/win/wintypes.h"

class cDbAppSession;

class cDatabaseHold {
public:
    explicit cDatabaseHold(cDbAppSession* session) : mSession(session) {}
    ~cDatabaseHold();
    cDatabaseHold(const cDatabaseHold&) = delete;
    cDatabaseHold& operator=(const cDatabaseHold&) = delete;

    // 1 when the mode may go on: the database is this session's alone (the
    // lock dialog, the query form's when `queryForm` is not 0, where
    // needed), or the user chose Go On.
    WORD Take(WORD queryForm);
    bool IsHeld() const { return mHeld; }

private:
    cDbAppSession* mSession;
    bool mHeld = false;
    bool mGoOn = false;
};
