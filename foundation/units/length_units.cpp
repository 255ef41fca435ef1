/*
 * Converts lengths between inches, screen pixels and layout units, and between numbers and text in
 * the user's unit. One shared state holds the current unit, the suffixes and both resolutions;
 * InitLengthUnits fills it and should run before the conversions that read it. A cLength holds
 * inches, so centimetres come in through UnitFactor when a number is shown or entered. Overloads
 * without a unit argument pass the current unit to the fuller ones.
 */
#include "foundation/units/length_units.h"

#include "foundation/core/window_dc.h"

#include "platform/ostrel/profile_file.h"
#include "platform/win/windows.h"

#include <cmath>
#include <cstdint>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace {

// Until InitLengthUnits runs, both resolutions are zero. The pixel and layout conversions then see
// them as equal and do not scale, so 10 pixels give 320 layout units, while InchesToScreen and
// ScreenToInches give 0.
struct UnitState {
    WORD unit = kUnitInches;
    cString inchSuffix;
    cString centimetreSuffix;
    POINT display{0, 0};
    POINT reference{0, 0};
};

// Built on the first call, so static initialisers in other source files can use it whatever their
// order.
UnitState& State() {
    static UnitState state;
    return state;
}

// The locale's measurement setting: 1 metric, 2 US; 0 when it cannot be read
// (a locale named in the environment that is not installed).
int LocaleMeasurement() {
    // The empty name selects the locale set in the environment, and a separate locale object
    // leaves the program's own locale unchanged.
    locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return 0;
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    // The item's first byte is the number itself, not a digit character. It is read before
    // freelocale because the pointer refers to data of that locale.
    const int measurement = value ? static_cast<unsigned char>(value[0]) : 0;
    freelocale(locale);
    return measurement;
}

// The resolution of the axis: the horizontal entry for axis 0, the vertical
// one for any other axis.
LONG AxisResolution(const POINT& resolution, WORD axis) {
    return axis == kAxisHorizontal ? resolution.x : resolution.y;
}

// A double truncated toward zero into 32 bits; values beyond the range give
// its nearest end, and a value that is no number gives 0, so that no
// conversion is ever undefined.
LONG TruncateToLong(double value) {
    // This test must come first: a NaN fails both comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (value <= static_cast<double>(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

} // namespace

void InitLengthUnits(WORD unit) {
    UnitState& s = State();
    s.inchSuffix = "\"";
    s.centimetreSuffix = "cm";
    s.reference = POINT{kReferencePixelsPerInch, kReferencePixelsPerInch};
    // Set before the screen is asked, so that an exception or an unusable answer leaves a complete
    // resolution in place.
    s.display = s.reference;
    try {
        cWindowDC screen(nullptr);
        const int x = GetDeviceCaps(screen.GetDC(), LOGPIXELSX);
        const int y = GetDeviceCaps(screen.GetDC(), LOGPIXELSY);
        // Both axes must be positive; if either is not, neither is taken, and the display keeps 96
        // by 96.
        if (x > 0 && y > 0)
            s.display = POINT{x, y};
    } catch (...) {
        // No screen to ask: keep the reference resolution.
    }
    SetLengthUnit(unit);
}

void SetLengthUnit(WORD unit) {
    // Any value other than centimetres becomes inches, so the state holds one of the two known
    // units.
    State().unit = unit == kUnitCentimetres ? kUnitCentimetres : kUnitInches;
}

WORD GetLengthUnit() {
    return State().unit;
}

double UnitFactor(WORD unit) {
    // An unknown unit counts as inches, so the factor is never zero and LengthFromUnitValue can
    // divide by it.
    return unit == kUnitCentimetres ? 2.54 : 1.0;
}

const cString& UnitSuffix(WORD unit) {
    return unit == kUnitCentimetres ? State().centimetreSuffix : State().inchSuffix;
}

POINT GetDisplayResolution() {
    return State().display;
}

POINT GetReferenceResolution() {
    return State().reference;
}

WORD SystemMeasurementUnit() {
    const cProfileFile windowsProfile;
    cString value;
    if (windowsProfile.GetString("intl", "iMeasure", value))
        return value.GetLong() == 0 ? kUnitCentimetres : kUnitInches;
    return LocaleMeasurement() == 1 ? kUnitCentimetres : kUnitInches;
}

cLayoutLength ScreenToLayout(LONG pixels, WORD axis) {
    const LONG resolution = AxisResolution(State().display, axis);
    const LONG reference = AxisResolution(State().reference, axis);
    LONG scaled = pixels;
    // Equal resolutions skip the floating-point step, and the second test prevents a division by
    // zero. At 120 pixels per inch, 10 pixels give 8.5, cut to 8, and so 256 units; -10 gives
    // -7.5, cut to -7.
    if (resolution != reference && resolution > 0)
        scaled = TruncateToLong(pixels * (static_cast<double>(reference) / resolution) + 0.5);
    // Stored values are 32-bit: the product wraps as it does in the stored form.
    const auto units =
        static_cast<std::uint32_t>(scaled) * static_cast<std::uint32_t>(kLayoutUnitsPerPixel);
    // The product is formed unsigned because signed overflow is undefined: 67,108,864 pixels times
    // 32 is 2,147,483,648, which comes out as -2,147,483,648.
    return cLayoutLength(static_cast<LONG>(units), axis);
}

cScreenLength LayoutToScreen(LONG layout, WORD axis) {
    const LONG resolution = AxisResolution(State().display, axis);
    const LONG reference = AxisResolution(State().reference, axis);
    // Whole reference pixels are taken before any scaling, so 32 and 63 units both give 1, and -63
    // gives -1.
    const LONG quotient = layout / kLayoutUnitsPerPixel;
    if (resolution == reference || reference <= 0)
        return cScreenLength(quotient, axis);
    return cScreenLength(
        TruncateToLong(quotient * (static_cast<double>(resolution) / reference) + 0.5), axis);
}

cScreenLength InchesToScreen(double inches, WORD axis) {
    // No half is added here, unlike in the two conversions above: 1.33 inches at 96 pixels per
    // inch is 127.68 and gives 127.
    return cScreenLength(TruncateToLong(inches * AxisResolution(State().display, axis)), axis);
}

namespace {

// A double, so that ToUserLength does not divide as integers: 1,536 units give 0.5 inch, not 0.
// The display resolution plays no part, so internal lengths mean the same on every screen.
constexpr double kLayoutUnitsPerInch = kLayoutUnitsPerPixel * kReferencePixelsPerInch;

} // namespace

cLayoutLength ToInternalLength(const cLength& length) {
    return cLayoutLength(TruncateToLong(length.GetValue() * kLayoutUnitsPerInch), length.GetAxis());
}

cLength ToUserLength(const cLayoutLength& length) {
    return cLength(length.GetValue() / kLayoutUnitsPerInch, length.GetAxis());
}

cLength ScreenToInches(LONG pixels, WORD axis) {
    const LONG resolution = AxisResolution(State().display, axis);
    return cLength(resolution > 0 ? static_cast<double>(pixels) / resolution : 0.0, axis);
}

void UnitValueToText(double value, WORD unit, bool withSuffix, int minDecimals, int maxDecimals,
                     cString& dest) {
    // The number is written over `dest` first and the suffix is then appended to it, so the order
    // matters.
    dest.SetDouble(value, minDecimals, maxDecimals);
    if (withSuffix)
        dest.Append(UnitSuffix(unit).View());
}

void UnitValueToText(double value, bool withSuffix, int minDecimals, int maxDecimals,
                     cString& dest) {
    UnitValueToText(value, GetLengthUnit(), withSuffix, minDecimals, maxDecimals, dest);
}

void LengthToText(const cLength& length, WORD unit, bool withSuffix, int minDecimals,
                  int maxDecimals, cString& dest) {
    UnitValueToText(LengthToUnitValue(length, unit), unit, withSuffix, minDecimals, maxDecimals,
                    dest);
}

void LengthToText(const cLength& length, bool withSuffix, int minDecimals, int maxDecimals,
                  cString& dest) {
    LengthToText(length, GetLengthUnit(), withSuffix, minDecimals, maxDecimals, dest);
}

cLength LengthFromText(const cString& text, WORD axis, WORD unit) {
    // Text that LengthToText wrote with a suffix is refused here and gives 0; text meant to be
    // read back must be written without one.
    if (!text.IsValidNumber())
        return cLength(0.0, axis);
    return LengthFromUnitValue(text.GetDouble(), axis, unit);
}

cLength LengthFromText(const cString& text, WORD axis) {
    return LengthFromText(text, axis, GetLengthUnit());
}

double LengthToUnitValue(const cLength& length, WORD unit) {
    return length.GetValue() * UnitFactor(unit);
}

double LengthToUnitValue(const cLength& length) {
    return LengthToUnitValue(length, GetLengthUnit());
}

cLength LengthFromUnitValue(double value, WORD axis, WORD unit) {
    // The inverse of LengthToUnitValue: 5.08 centimetres over 2.54 gives 2 inches.
    return cLength(value / UnitFactor(unit), axis);
}

cLength LengthFromUnitValue(double value, WORD axis) {
    return LengthFromUnitValue(value, axis, GetLengthUnit());
}

double ParseNumber(const cString& text) {
    return text.GetDouble();
}
