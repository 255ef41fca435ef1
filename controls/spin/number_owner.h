#pragma once
// What a derived spin edit asks its owner (the report's column list, say)
// while it steps: whether another entry already uses a number. The owner is
// given to cDerivedSpinEditControl::SetValue and lives longer than the edit.

#include "platform/win/wintypes.h"

class cNumberOwner {
public:
    virtual ~cNumberOwner() = default;
    // Nonzero when another entry uses `number`, 0 when it is free.
    virtual WORD IsNumberTaken(SHORT number) const = 0;
};
