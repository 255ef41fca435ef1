/*
 * Keeps the program's length unit, the unit suffixes and two resolutions in one static record that
 * the functions here share. InitLengthUnits has to run first, since until then the suffixes are
 * empty and both resolutions are 0 by 0. SystemMeasurementUnit stores nothing; its answer takes
 * effect when passed to InitLengthUnits or SetLengthUnit.
 */
#include "shell/length_units.h"

#include "shell/core/window_dc.h"

#include "platform/ostrel/profile_file.h"
#include "platform/win/windows.h"

#include <langinfo.h>
#include <locale.h>

namespace {

struct UnitState {
    WORD unit = kUnitInches;
    cString inchSuffix;
    cString centimetreSuffix;
    POINT display{0, 0};
    POINT reference{0, 0};
};

UnitState& State() {
    static UnitState state;
    return state;
}

// The locale's measurement setting: 1 metric, 2 US; 0 when it cannot be read
// (a locale named in the environment that is not installed).
int LocaleMeasurement() {
    locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return 0;
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    // The item is a byte holding the number itself, not a digit character, and it must be copied
    // before freelocale releases the locale's data.
    const int measurement = value ? static_cast<unsigned char>(value[0]) : 0;
    freelocale(locale);
    return measurement;
}

} // namespace

void InitLengthUnits(WORD unit) {
    UnitState& s = State();
    s.inchSuffix = "\"";
    s.centimetreSuffix = "cm";
    s.reference = POINT{96, 96};
    // Set before the screen is asked, so a failure or a non-positive answer leaves 96 by 96.
    s.display = POINT{96, 96};
    try {
        cWindowDC screen(nullptr);
        const int x = GetDeviceCaps(screen.GetDC(), LOGPIXELSX);
        const int y = GetDeviceCaps(screen.GetDC(), LOGPIXELSY);
        if (x > 0 && y > 0)
            s.display = POINT{x, y};
    } catch (...) {
        // No screen to ask: keep the reference resolution.
    }
    SetLengthUnit(unit);
}

void SetLengthUnit(WORD unit) {
    // Any value other than centimetres is stored as inches.
    State().unit = unit == kUnitCentimetres ? kUnitCentimetres : kUnitInches;
}

WORD GetLengthUnit() {
    return State().unit;
}

double UnitFactor(WORD unit) {
    // Units per inch: 2 inches times 2.54 give 5.08 cm.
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
    // An unreadable locale answers 0 and so gives inches.
    return LocaleMeasurement() == 1 ? kUnitCentimetres : kUnitInches;
}
