#pragma once
// The number forms the worksheet files share between reading and writing:
// the 80-bit extended reals of Lotus release 3, Excel's RK numbers, and the
// worksheets' serial days as the engine's day numbers and back.

#include "platform/win/wintypes.h"

#include <cstdint>
#include <optional>

namespace filters {

// The double of a 10-byte extended real (64-bit mantissa with its explicit
// leading bit, then the sign and the 15-bit exponent), rounded to nearest.
// An exponent field of 0 is 0; 0x7FFF (infinities and NaNs) and a value too
// large for a double answer nothing (the cell is not a number); a value too
// small for a double is 0.
std::optional<double> ExtendedToDouble(const BYTE bytes[10]);
// The 10 bytes of a double as an extended real; exact for every finite
// double. Plus and minus zero give ten 0 bytes.
void DoubleToExtended(double value, BYTE bytes[10]);

// The number an RK value stands for: bit 1 set, the upper 30 bits are a
// signed integer; clear, they are the upper 32 bits of a double whose lower
// half is 0; bit 0 set divides the result by 100.
double RkToDouble(std::uint32_t rk);
// The RK value of a double, when one holds it exactly without the divide by
// 100: the double's upper half when its lower 34 bits are 0 (every whole
// number up to 2^20 among them), else a whole number within 30 bits.
std::optional<std::uint32_t> DoubleToRk(double value);

// Day numbers of the engine (1 January 1900 is 693,596) from a worksheet's
// serial day (1 is 1 January 1900). The worksheets count a 29 February 1900
// that never was: serial 60 gives 28 February and every serial from 61 on
// stands one day later than its count. A fraction is kept.
double SerialToDayNumber(double serial);
// The serial day of an engine day number, the inverse for every real day
// (28 February 1900 is 59, 1 March 1900 is 61).
double DayNumberToSerial(double dayNumber);

// The serial of day 0 of the 1904 date system in the 1900 system.
inline constexpr double kDays1904 = 1462;

} // namespace filters
