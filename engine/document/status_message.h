#pragma once
// The front end's message for an engine status: the text and the caption a
// user sees when a call into the engine fails with it. Opening a database has
// messages of its own for the statuses it tells apart (the index file, a
// holder of the database, a damaged or foreign file); every other status
// gets the central error reporter's message for an engine failure with the
// line that says what this failure was (EngineFailureDetail: the front end's
// words for the engine's own statuses, else the engine's own text). A user
// abort has no message at all.
//
// The database document and the developer tools take their texts from here,
// so that the words a user reads for a status are chosen in one place.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

class cResourceModule;

struct cEngineMessage {
    cString text;    // empty: nothing is shown for the status
    cString caption; // the box's caption
};

// The message for `status` after opening the database at `path` failed;
// `holder` names whoever holds the database (for DBERR_LOCKED), `engineText`
// is the engine's own text for the failure (its status record). Texts come
// from `resources`; a text the module does not have throws its
// cResourceException. Status 0 and the user abort answer an empty text.
cEngineMessage EngineStatusMessage(const cResourceModule& resources, WORD status,
                                   const cString& path, const cString& holder,
                                   const cString& engineText = cString());
