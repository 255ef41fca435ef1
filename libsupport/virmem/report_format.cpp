/*
 * Expands the printf-style conversions of a report text with typed arguments, and tells how a
 * text's first conversion takes its value. Both entry points scan for '%' and let the same parser
 * decide what counts as a conversion. For each accepted one, expansion builds a new format from
 * the parsed parts and hands snprintf a single argument of the matching type.
 */
#include "libsupport/virmem/report_format.h"

#include <cstdio>

namespace virmem {
namespace {

// A width or precision of -1 means the text gave none. The length runs from the '%' through the
// conversion letter and stays 0 when parsing fails.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool isLong = false;
    char conversion = 0;
    std::size_t length = 0; // characters of the format it covers
};

// Reads a conversion at format[at] == '%'; conversion 0 when it is none.
Spec ParseSpec(std::string_view format, std::size_t at) {
    Spec spec;
    std::size_t i = at + 1;
    while (i < format.size() &&
           std::string_view("-+ #0").find(format[i]) != std::string_view::npos &&
           spec.flags.size() < 4)
        spec.flags += format[i++];
    // Takes at most two digits, so neither field exceeds 99: "%100d" reads width 10, then finds
    // '0' where the letter belongs and is refused. Without digits, out keeps its value.
    auto number = [&](int& out) {
        int n = 0, digits = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 2) {
            n = n * 10 + (format[i++] - '0');
            ++digits;
        }
        if (digits > 0)
            out = n;
        return digits;
    };
    number(spec.width);
    if (i < format.size() && format[i] == '.') {
        ++i;
        spec.precision = 0;
        number(spec.precision);
    }
    if (i < format.size() && format[i] == 'l') {
        spec.isLong = true;
        ++i;
    }
    if (i < format.size() && std::string_view("duxXs%").find(format[i]) != std::string_view::npos) {
        spec.conversion = format[i++];
        spec.length = i - at;
    }
    return spec;
}

std::string Render(const Spec& spec, const ReportArg* arg) {
    if (spec.conversion == '%')
        return "%";
    if (!arg || arg->isText != (spec.conversion == 's'))
        return "";
    std::string fmt = "%" + spec.flags;
    if (spec.width >= 0)
        fmt += std::to_string(spec.width);
    if (spec.precision >= 0)
        fmt += "." + std::to_string(spec.precision);
    // A number fits even at width or precision 99; snprintf cuts a longer string to 319
    // characters.
    char buffer[320];
    if (spec.conversion == 's') {
        fmt += "s";
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), arg->text.c_str());
    } else if (spec.conversion == 'd') {
        fmt += "lld";
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), arg->number);
    } else {
        fmt += "ll";
        fmt += spec.conversion;
        std::snprintf(buffer, sizeof buffer, fmt.c_str(),
                      static_cast<unsigned long long>(arg->number));
    }
    return buffer;
}

} // namespace

std::string FormatReport(std::string_view format, const std::vector<ReportArg>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        Spec spec = ParseSpec(format, i);
        if (spec.conversion == 0) {
            out += format[i++];
            continue;
        }
        // An argument of the wrong kind is still used up, although it prints nothing; "%%" takes
        // none.
        const ReportArg* arg = nullptr;
        if (spec.conversion != '%' && next < args.size())
            arg = &args[next++];
        out += Render(spec, arg);
        i += spec.length;
    }
    return out;
}

ValueShape ShapeOfFirstValue(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        Spec spec = ParseSpec(format, i);
        if (spec.conversion == '%') {
            ++i;
            continue;
        }
        if (spec.conversion == 0)
            continue;
        if (spec.isLong)
            return ValueShape::Long;
        // In "%.4X:%.4X" the first conversion covers 4 characters and a ':' follows, so it is a
        // pair. At the end of the text substr gives an empty string, which doesn't match.
        if ((spec.conversion == 'X' || spec.conversion == 'x') &&
            format.substr(i + spec.length, 1) == ":")
            return ValueShape::SegmentPair;
        return ValueShape::Word;
    }
    return ValueShape::Word;
}

} // namespace virmem
