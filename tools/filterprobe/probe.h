#pragma once
// filterprobe: loads a filter library through the import/export engine and
// imports a file, printing its records, or exports records read from
// standard input, held for the run by the database engine in a temporary
// database, so that any real file can be checked by hand and by tests.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace filterprobe {

// One record's values as a line: UTF-8, tab-separated, with a tab, line break
// (the engine's pair 0xFF 0x01), carriage return and backslash written as
// \t, \n, \r and \\.
std::string RecordLine(std::string_view recordText);
// The same appended to `line`.
void AppendRecordLine(std::string& line, std::string_view recordText);

// Runs the tool with its arguments (without the program name); answers the
// exit code: 0; 1 when the filter or the engine refuses, or an import cut a
// record at the field map; 2 for a usage error or records that cannot be read.
// `export` reads the records from `in`: a first line of tab-separated field
// names (text fields), then one record a line in RecordLine's form.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

} // namespace filterprobe
