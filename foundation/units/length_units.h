#pragma once
// Units of length: the unit in which lengths are shown to the user (inches or
// centimetres, chosen by the preferences), the unit suffixes, the display
// resolution and the reference resolution of layout units, kept once for the
// program; the conversions between inches, screen pixels and layout units
// (3,072 to the inch, 32 to each pixel of a 96-pixel display) and the text
// form of lengths; and the system's own measurement setting, which the
// preference defaults follow. Nothing here throws.

#include "foundation/units/lengths.h"

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

inline constexpr WORD kUnitInches = 0;
inline constexpr WORD kUnitCentimetres = 1;

// Layout units to the pixel of the reference display, and that display's
// pixels per inch.
inline constexpr LONG kLayoutUnitsPerPixel = 32;
inline constexpr LONG kReferencePixelsPerInch = 96;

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

// Screen pixels to layout units: unchanged on a 96-pixel axis, else scaled
// to 96 pixels to the inch and rounded by adding one half and truncating
// toward zero; then times 32 (in 32-bit arithmetic, as stored).
cLayoutLength ScreenToLayout(LONG pixels, WORD axis);
// Layout units to screen pixels: divided by 32 truncating toward zero, then,
// on an axis that is not 96 pixels to the inch, scaled to the display and
// rounded by adding one half and truncating.
cScreenLength LayoutToScreen(LONG layout, WORD axis);
// Inches times the display's resolution, truncated toward zero.
cScreenLength InchesToScreen(double inches, WORD axis);
// A length as an internal length, in layout units: the inches times the
// layout units to the inch (3,072 on either axis), truncated toward zero
// to 32 bits; the axis kept.
cLayoutLength ToInternalLength(const cLength& length);
// An internal length as a length: the layout units over the units to the
// inch; the axis kept.
cLength ToUserLength(const cLayoutLength& length);
// Pixels over the display's resolution.
cLength ScreenToInches(LONG pixels, WORD axis);

// The number of the length in the unit (or the current unit) as the class
// library writes a double with the precision values (every caller passes 2
// and 5), then the unit's suffix when `withSuffix` is set; written over `dest`.
void LengthToText(const cLength& length, WORD unit, bool withSuffix, int minDecimals,
                  int maxDecimals, cString& dest);
void LengthToText(const cLength& length, bool withSuffix, int minDecimals, int maxDecimals,
                  cString& dest);
// The length of a text that is a plain number in the unit (or the current
// unit), on `axis`; a text the number check refuses (a suffix, an empty
// text) gives 0 inches. Nothing is reported.
cLength LengthFromText(const cString& text, WORD axis, WORD unit);
cLength LengthFromText(const cString& text, WORD axis);
// The length as a number of the unit (or the current unit), and back.
double LengthToUnitValue(const cLength& length, WORD unit);
double LengthToUnitValue(const cLength& length);
cLength LengthFromUnitValue(double value, WORD axis, WORD unit);
cLength LengthFromUnitValue(double value, WORD axis);
// LengthToText of a number already in the unit (or the current unit).
void UnitValueToText(double value, WORD unit, bool withSuffix, int minDecimals, int maxDecimals,
                     cString& dest);
void UnitValueToText(double value, bool withSuffix, int minDecimals, int maxDecimals,
                     cString& dest);
// The leading number of the text, without the number check (0 when none).
double ParseNumber(const cString& text);

// The unit the system's measurement setting asks for: WIN.INI, section
// "intl", key "iMeasure" (0 metric gives centimetres, any other value
// inches); when WIN.INI does not hold the key, the locale's LC_MEASUREMENT
// (metric gives centimetres); when the locale cannot be read either, inches.
WORD SystemMeasurementUnit();
