#pragma once
// The designer's settings, shared by every design document while the
// program runs and never stored: grid shown and snapped to, rulers shown,
// text heights fitted, the unit (set from the preferences by each design
// document) and the divisions per unit. Every layout the designer shows is
// given them (cGraphicList::SetGridSettings).

#include "layout/model/graphic_list.h"

// The one copy, at its start values: no grid, snapping on, rulers on, text
// heights not fitted, inches, 8 divisions.
cGridSettings& DesignerSettings();
