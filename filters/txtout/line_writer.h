#pragma once
// Writes one record of delimited text: the field values separated by the
// delimiter, the line ended by the format's line end (CR LF for format 1, LF
// for format 101), into a line that grows to hold the whole record, so that
// every value the engine keeps is written whole.
//
// A value is enclosed in double quotes when the caller asks for it (the quotes
// option on a text field, or a value the engine could not format) and also
// whenever it holds the delimiter, a quote or a line break, so that the line
// reads back to the same values: inside quotes an embedded quote is doubled and
// the engine's line-break pair 0xFF 0x01 is written as the line end. With the
// Return delimiter each value stands on its own line, an empty unquoted value
// as one blank so that no empty line appears inside a record.

#include "platform/iexdb/filter_blocks.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace txtout {

// The delimiter text of a code (a code outside 1 to 5 counts as 1), with
// `lineEnd` for the Return delimiter.
std::string_view DelimiterText(WORD code, std::string_view lineEnd = "\r\n");
// The line end of an export format: LF for format 101, else CR LF.
std::string_view LineEndOf(WORD format);

class cLineWriter {
public:
    explicit cLineWriter(WORD delimiterCode, std::string_view lineEnd = "\r\n");

    // Makes room for a line of `bytes` at once.
    void Reserve(std::size_t bytes) { mLine.reserve(bytes); }
    // Starts a new line (the room of the longest line so far is kept).
    void Begin() { mLine.clear(); }
    // Appends a value; `last` leaves out the delimiter after it (except with the
    // Return delimiter, where every value ends its line).
    void AddField(std::string_view value, bool quoted, bool last);
    // Appends the record end (the line end).
    void End() { Put(mLineEnd); }

    std::string_view line() const { return mLine; }

    // Whether the value must be quoted to read back unchanged.
    bool NeedsQuotes(std::string_view value) const;

private:
    void Put(char c) { mLine += c; }
    void Put(std::string_view text) { mLine += text; }

    std::string mLine;
    std::string_view mDelimiter;
    std::string_view mLineEnd;
    bool mReturnMode;
};

} // namespace txtout
