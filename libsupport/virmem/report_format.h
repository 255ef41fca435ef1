#pragma once
// Formatting of the report texts the glue loads from its resources. Only the
// conversions the texts use are honoured (d, u, x, X, s with flags, width,
// precision and an "l" size); anything else is copied as it stands, so a text
// can never make the formatter read an argument it was not given.

#include <string>
#include <string_view>
#include <vector>

namespace virmem {

struct ReportArg {
    long long number = 0;
    std::string text;
    bool isText = false;

    static ReportArg Number(long long n) { return ReportArg{n, {}, false}; }
    static ReportArg Text(std::string t) { return ReportArg{0, std::move(t), true}; }
};

// Fills the conversions of `format` with `args` in order; a conversion with
// no argument left (or of the wrong kind) prints nothing. Answers the text.
std::string FormatReport(std::string_view format, const std::vector<ReportArg>& args);

// How a text's first conversion takes a 32-bit failing value.
enum class ValueShape {
    Long,        // "%ld", "%.4lX", "%.8lX": the value as a 32-bit number
    SegmentPair, // "%.4X:%.4X": an address, as two halves
    Word,        // "%u" and the rest: the low 16 bits
};
ValueShape ShapeOfFirstValue(std::string_view format);

} // namespace virmem
