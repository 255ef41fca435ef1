#pragma once
// What the database document asks of add/edit mode's document, whichever
// subsystem registered that mode: the view kind it shows, to be shown again
// when the mode is entered next, and whether a new record is being entered,
// for the session's answers to the engine.

#include "platform/win/wintypes.h"

class cAddEditMode {
public:
    virtual ~cAddEditMode() = default;
    // The view kind shown now (1 or 0).
    virtual WORD GetPresentViewKind() const = 0;
    // Nonzero while a new record is being entered.
    virtual WORD GetAddingRecord() const = 0;
};
