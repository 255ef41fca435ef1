#pragma once
// cPercentDisplay: what shows a percentage in a progress dialog (the
// thermometer of the custom controls). The progress dialog base sets it on
// the control of its template that offers it; the controls implement it.

#include "platform/win/wintypes.h"

class cPercentDisplay {
public:
    virtual ~cPercentDisplay() = default;
    // Shows the percentage (0 to 100; others are held to those bounds).
    virtual void SetPercent(SHORT percent) = 0;
};
