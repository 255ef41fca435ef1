/*
 * Converts numbers between doubles and two worksheet forms, and days between worksheet serials and
 * day numbers. The functions work on their arguments alone and share no state. Where a number has
 * no counterpart in the other form, ExtendedToDouble and DoubleToRk answer an empty optional,
 * which the caller has to test.
 */
#include "filters/common/sheet_numbers.h"

#include <cmath>
#include <cstring>

namespace filters {

namespace {
// The two constants belong together: serial 61, which is 1 March 1900, plus 693594 is 693655.
constexpr double kSerialToDay = 693594; // from 1 March 1900 on
constexpr double kFirstMarch1900 = 693655;
} // namespace

std::optional<double> ExtendedToDouble(const BYTE bytes[10]) {
    std::uint64_t mantissa = 0;
    // The mantissa is stored low byte first, so the loop runs down from byte 7 to shift the
    // highest byte in first.
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const unsigned top = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = static_cast<int>(top & 0x7FFF);
    if (exponent == 0)
        return negative ? -0.0 : 0.0;
    if (exponent == 0x7FFF)
        return std::nullopt;
    // The mantissa is a 64-bit integer times 2^(exponent - 16383 - 63); the
    // conversion to double rounds it to nearest, ldexp keeps the range.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    if (std::isinf(value))
        return std::nullopt;
    return negative ? -value : value;
}

void DoubleToExtended(double value, BYTE bytes[10]) {
    std::memset(bytes, 0, 10);
    if (value == 0 || !std::isfinite(value))
        return;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    // fraction x 2^64 is a whole number of at most 53 significant bits.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<BYTE>(mantissa >> (8 * i));
    // frexp's fraction starts at 0.5 where the extended form counts from 1, hence exponent - 1:
    // for 1.0 it gives 0.5 and exponent 1, so the mantissa is 2^63 and the stored exponent 16383.
    const unsigned top = static_cast<unsigned>(exponent - 1 + 16383) | (value < 0 ? 0x8000u : 0u);
    bytes[8] = static_cast<BYTE>(top & 0xFF);
    bytes[9] = static_cast<BYTE>(top >> 8);
}

double RkToDouble(std::uint32_t rk) {
    double value;
    if ((rk & 2) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) != 0 ? value / 100 : value;
}

std::optional<std::uint32_t> DoubleToRk(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The mask covers 34 bits, so bits 0 and 1 of the upper half are clear as well and RkToDouble
    // reads it back as a double that is not divided.
    if (std::isfinite(value) && (bits & 0x3FFFFFFFFull) == 0)
        return static_cast<std::uint32_t>(bits >> 32);
    if (std::isfinite(value) && value == std::trunc(value) && value >= -536870912.0 &&
        value <= 536870911.0)
        return (static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) << 2) | 2u;
    return std::nullopt;
}

double SerialToDayNumber(double serial) {
    return serial < 60 ? serial + kSerialToDay + 1 : serial + kSerialToDay;
}

double DayNumberToSerial(double dayNumber) {
    return dayNumber < kFirstMarch1900 ? dayNumber - kSerialToDay - 1 : dayNumber - kSerialToDay;
}

} // namespace filters
