#pragma once
// The three measures of a length, each tied to an axis (0 horizontal, any
// other value vertical): inches (cLength), screen pixels at the display's
// resolution (cScreenLength) and layout units, 3,072 to the inch
// (cLayoutLength). Plain values, copied field by field; the conversions and
// the text form are the units module's (length_units.h).

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

class cLength;
class cLayoutLength;

class cScreenLength {
public:
    cScreenLength() = default;
    cScreenLength(LONG value, WORD axis) : mValue(value), mAxis(axis) {}
    // InchesToScreen of the length on its axis.
    explicit cScreenLength(const cLength& length);

    LONG GetValue() const { return mValue; }
    WORD GetAxis() const { return mAxis; }
    // ScreenToLayout of the value on its axis, into `dest`.
    void ToLayout(cLayoutLength& dest) const;

    friend bool operator==(const cScreenLength&, const cScreenLength&) = default;

private:
    LONG mValue = 0;
    WORD mAxis = kAxisHorizontal;
};

class cLayoutLength {
public:
    cLayoutLength() = default;
    cLayoutLength(LONG value, WORD axis) : mValue(value), mAxis(axis) {}

    LONG GetValue() const { return mValue; }
    WORD GetAxis() const { return mAxis; }
    // LayoutToScreen of the value on its axis, into `dest`.
    void ToScreen(cScreenLength& dest) const;

    friend bool operator==(const cLayoutLength&, const cLayoutLength&) = default;

private:
    LONG mValue = 0;
    WORD mAxis = kAxisHorizontal;
};

class cLength {
public:
    cLength() = default;
    cLength(double inches, WORD axis) : mValue(inches), mAxis(axis) {}
    // ScreenToInches of the screen length, on its axis.
    explicit cLength(const cScreenLength& screen);

    double GetValue() const { return mValue; }
    WORD GetAxis() const { return mAxis; }

    // Becomes ScreenToInches of the screen length, taking over its axis.
    cLength& FromScreen(const cScreenLength& screen);
    cLength& operator=(const cScreenLength& screen) { return FromScreen(screen); }
    // InchesToScreen of the value on the length's axis, into `dest`.
    void ToScreen(cScreenLength& dest) const;

    // The text of the length in the current unit, or in `unit`, written over
    // `dest` (LengthToText); every caller passes the precision values 2, 5.
    void ToText(cString& dest, bool withSuffix, int minDecimals, int maxDecimals) const;
    void ToText(WORD unit, cString& dest, bool withSuffix, int minDecimals, int maxDecimals) const;
    // Becomes the length the text gives in the current unit, or in `unit`,
    // on the length's own axis; a text that is no number gives 0 inches.
    cLength& FromText(const cString& text);
    cLength& FromText(const cString& text, WORD unit);

    // The length as a number of the current unit, or of `unit`.
    double ToUnitValue() const;
    double ToUnitValue(WORD unit) const;
    // Becomes `value` of the current unit, or of `unit`, on its own axis.
    cLength& FromUnitValue(double value);
    cLength& FromUnitValue(double value, WORD unit);

    friend bool operator==(const cLength&, const cLength&) = default;

private:
    double mValue = 0.0;
    WORD mAxis = kAxisHorizontal;
};
