#pragma once
// Units of length: the unit in which lengths are shown to the user (inches or
// centimetres, chosen by the preferences), the unit suffixes and the display
// resolution, kept once for the program; and the system's own measurement
// setting, which the preference defaults follow.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

inline constexpr WORD kUnitInches = 0;
inline constexpr WORD kUnitCentimetres = 1;

// Fills the suffixes, reads the display resolution (96 by 96 when no screen
// answers) and makes `unit` current. Called once at start-up with the
// preferences' units setting.
void InitLengthUnits(WORD unit);
// Makes `unit` current (after the preferences changed).
void SetLengthUnit(WORD unit);
// The current unit; 0 (inches) until start-up sets it.
WORD GetLengthUnit();

// Centimetres or inches per inch: 1.0 for inches, 2.54 for centimetres.
double UnitFactor(WORD unit);
// The unit's suffix: the double-quote character for inches, "cm" for
// centimetres; empty before InitLengthUnits.
const cString& UnitSuffix(WORD unit);

// Pixels per inch of the display, horizontal and vertical, as read at
// start-up, and the reference resolution of layout units (96 by 96).
POINT GetDisplayResolution();
POINT GetReferenceResolution();

// The unit the system's measurement setting asks for: WIN.INI, section
// "intl", key "iMeasure" (0 metric gives centimetres, any other value
// inches); when WIN.INI does not hold the key, the locale's LC_MEASUREMENT
// (metric gives centimetres); when the locale cannot be read either, inches.
WORD SystemMeasurementUnit();
