/*
 * Carries the length classes over to the unit functions: a method hands on its value and axis and
 * assigns the answer whole, so a destination's old axis is replaced along with its value.
 */
#include "foundation/units/lengths.h"

#include "foundation/units/length_units.h"

cScreenLength::cScreenLength(const cLength& length) : cScreenLength() {
    length.ToScreen(*this);
}

void cScreenLength::ToLayout(cLayoutLength& dest) const {
    dest = ScreenToLayout(mValue, mAxis);
}

void cLayoutLength::ToScreen(cScreenLength& dest) const {
    // A trip through layout units can shift a pixel: at 120 pixels per inch, 2 pixels become 64
    // units, which come back as 3.
    dest = LayoutToScreen(mValue, mAxis);
}

cLength::cLength(const cScreenLength& screen) : cLength() {
    FromScreen(screen);
}

cLength& cLength::FromScreen(const cScreenLength& screen) {
    return *this = ScreenToInches(screen.GetValue(), screen.GetAxis());
}

void cLength::ToScreen(cScreenLength& dest) const {
    // The fraction is cut off, not rounded: 0.3 inches at 96 pixels per inch is 28.8 and gives 28.
    dest = InchesToScreen(mValue, mAxis);
}

void cLength::ToText(cString& dest, bool withSuffix, int minDecimals, int maxDecimals) const {
    LengthToText(*this, withSuffix, minDecimals, maxDecimals, dest);
}

void cLength::ToText(WORD unit, cString& dest, bool withSuffix, int minDecimals,
                     int maxDecimals) const {
    LengthToText(*this, unit, withSuffix, minDecimals, maxDecimals, dest);
}

cLength& cLength::FromText(const cString& text) {
    return *this = LengthFromText(text, mAxis);
}

cLength& cLength::FromText(const cString& text, WORD unit) {
    return *this = LengthFromText(text, mAxis, unit);
}

double cLength::ToUnitValue() const {
    return LengthToUnitValue(*this);
}

double cLength::ToUnitValue(WORD unit) const {
    return LengthToUnitValue(*this, unit);
}

cLength& cLength::FromUnitValue(double value) {
    // Inches are what is stored, 1.27 centimetres as 0.5, so a later change of the current unit
    // leaves the length itself alone.
    return *this = LengthFromUnitValue(value, mAxis);
}

cLength& cLength::FromUnitValue(double value, WORD unit) {
    return *this = LengthFromUnitValue(value, mAxis, unit);
}
