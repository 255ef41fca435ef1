#pragma once
// The record text of the tools: a record is one line of UTF-8 values
// separated by tabs, and inside a value \t, \n, \r and \\ stand for a tab, a
// line break, a carriage return and a backslash. The engine's values are code
// page 1252 with a line break as the pair 0xFF 0x01.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace probe {

// One engine value as it stands in a record line: UTF-8, with the line-break
// pair (or a lone line feed), a tab, a carriage return and a backslash
// written as \n, \t, \r and \\.
std::string EscapeValue(std::string_view cp1252);
// The same appended to `out`; with `valuesByLine` a line feed separates
// values and becomes a tab (a record's text as the filters hand it over).
void AppendEscaped(std::string& out, std::string_view cp1252, bool valuesByLine = false);
// The room EscapeInto needs for a value of `size` bytes: three bytes for each
// (a 1252 letter's UTF-8 form), and the 64 it may write ahead.
constexpr std::size_t EscapedRoom(std::size_t size) {
    return 3 * size + 64;
}
// The same written at `out`, which has EscapedRoom(cp1252.size()) bytes of
// room; answers the bytes that belong to the line (the rest of the room may
// have been written too).
std::size_t EscapeInto(char* out, std::string_view cp1252, bool valuesByLine);
// The same for the text at `text` up to its NUL, or its first `readable`
// bytes when they hold none (a record buffer of that size): `out` has
// EscapedRoom(readable) bytes of room.
std::size_t EscapeTextInto(char* out, const char* text, std::size_t readable, bool valuesByLine);

// A UTF-8 text as an engine value: code page 1252, a line feed becoming the
// line-break pair. False, with `why`, for a character that code page 1252
// cannot hold (or a text that is not UTF-8); `value` is then left as it was.
bool ToEngineText(std::string_view utf8, std::string& value, std::string& why);

// A record line split at its tabs into UTF-8 values, the escapes undone (\n
// becomes a line feed). False, with `why`, for a backslash that begins no
// escape or a NUL byte; `values` is then left as it was.
bool SplitRecordLine(std::string_view line, std::vector<std::string>& values, std::string& why);

// A record line as engine values: SplitRecordLine, then ToEngineText for each
// value. False, with `why`, when either refuses; `values` is then left as it
// was.
bool ParseRecordLine(std::string_view line, std::vector<std::string>& values, std::string& why);

// The next line of a records file, without its line end (LF or CR LF); false
// at the end. A last line without a line end is a line; the file's last line
// end begins none.
bool ReadRecordLine(std::istream& in, std::string& line);

} // namespace probe
