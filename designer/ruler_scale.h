#pragma once
// cRulerScale: what the rulers and the grid ask of the design document:
// the screen units per unit of length along an axis (per inch, or per
// centimetre with metric units: per inch divided by 2.54, kept in double
// precision so that the tenth centimetre lies where it should), and the
// divisions per unit.

#include "platform/win/wintypes.h"

class cRulerScale {
public:
    virtual ~cRulerScale() = default;
    // Screen units per unit of length along `axis` (kAxisHorizontal,
    // kAxisVertical).
    virtual double ToLayoutPoint(WORD axis) const = 0;
    // 1 when the unit is the centimetre, else 0.
    virtual WORD GetMetricUnits() const = 0;
    // The divisions per unit, at least 1.
    virtual WORD GetDivisions() const = 0;
};
