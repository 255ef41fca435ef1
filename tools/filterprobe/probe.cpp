/*
 * Runs one import or export filter library from the command line against a temporary database. Run
 * reads the options and hands over to Import, which steps the filter through a source record by
 * record and prints escaped lines, or to Export, which parses lines from a stream, stores them as
 * records and gives the filter a record set. Both first make sure that the library is of the right
 * kind, then fill a control block that carries paths, session, format and option string to the
 * filter. Errors and warnings go to the error stream, and the exit code comes back as the return
 * value.
 */
#include "tools/filterprobe/probe.h"

#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/probe_session.h"
#include "tools/common/record_text.h"
#include "tools/common/remove_at_end.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace filterprobe {

namespace {

const char* const kUsage =
    "usage: filterprobe import LIBRARY FILE [NAME=VALUE ...]\n"
    "       filterprobe export LIBRARY FILE [NAME=VALUE ...] < records.tsv\n"
    "LIBRARY is a filter's file name (txtin.so). format= takes any format id the\n"
    "library offers (its first by default); the text filters also take\n"
    "delimiter=comma|tab|semicolon|space|return and quotes=0|1.\n"
    "import prints one record a line, its values tab-separated in UTF-8, with\n"
    "\\t, \\n (a line break), \\r and \\\\ for tab, line break, CR and backslash;\n"
    "a filter that delivers the field names as record 0 has them printed first,\n"
    "then a line of their field-type codes. A temporary database gives the\n"
    "engine's number and date texts.\n"
    "export reads the records in the same form from standard input, after a\n"
    "first line that names the fields, each as NAME or NAME:TYPE (text,\n"
    "number, number.D with D places, money, date, time, yesno); a temporary\n"
    "database holds them for the run. Exit code 0, 1 when the filter or the\n"
    "engine refuses (or warns), 2 for a usage error or unreadable records.\n";

// Going through WORD prints a negative status as its unsigned 16-bit value: -1 comes out as 65535.
std::string StatusText(SHORT status) {
    return std::to_string(static_cast<unsigned>(static_cast<WORD>(status)));
}

struct Options {
    // Zero means no format was asked for, and Import and Export then take the library's first.
    // ParseOptions refuses format=0, so the two cases cannot be confused.
    WORD format = 0;
    WORD delimiter = IE_DELIM_COMMA;
    int quotes = 1;
};

// Reads the arguments from index `from` on. A repeated option overrides the earlier one, and a
// known name with a bad value ends in the same refusal as an unknown name. On false the reason is
// already on `err`, and `options` may hold the values read before it.
bool ParseOptions(const std::vector<std::string>& args, std::size_t from, Options& options,
                  std::ostream& err) {
    static const std::map<std::string, WORD> delimiters = {
        {"comma", 1}, {"tab", 2}, {"semicolon", 3}, {"space", 4}, {"return", 5}};
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto eq = a.find('=');
        if (eq == std::string::npos) {
            err << "filterprobe: \"" << a << "\" is not NAME=VALUE\n";
            return false;
        }
        const std::string name = a.substr(0, eq);
        const std::string value = a.substr(eq + 1);
        // At most five digits are let through to std::stoi, so it can neither throw nor overflow;
        // the range test then does the rest. 70000 has five digits but exceeds 0xFFFF and is
        // refused, while 00012 is taken as 12.
        if (name == "format" && !value.empty() && value.size() <= 5 &&
            value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) > 0 &&
            std::stoi(value) <= 0xFFFF) {
            options.format = static_cast<WORD>(std::stoi(value));
        } else if (name == "delimiter" && delimiters.count(value) != 0) {
            options.delimiter = delimiters.at(value);
        } else if (name == "quotes" && (value == "0" || value == "1")) {
            options.quotes = value == "1" ? 1 : 0;
        } else {
            err << "filterprobe: unknown option " << a << "\n";
            return false;
        }
    }
    return true;
}

// Gives the first number of the filter's option string. The numbers do not follow the order of the
// delimiter codes: semicolon (3) gives 106 but return (5) gives 105, so adding a fixed offset
// would not do.
int ButtonOf(WORD delimiter) {
    switch (delimiter) {
    case 2:
        return 104;
    case 3:
        return 106;
    case 4:
        return 107;
    case 5:
        return 105;
    default:
        return 103;
    }
}

// strncpy writes no ending zero when the text fills the space, so the last byte is set by hand.
// Longer text is cut silently, so Import and Export compare the source and target paths with the
// room available before they copy them. `size` must be at least 1.
void CopyField(char* dest, std::size_t size, const std::string& text) {
    std::strncpy(dest, text.c_str(), size - 1);
    dest[size - 1] = '\0';
}

// The library's directory and file name: a bare name is looked for in the
// tool's own directory.
void SplitLibrary(const std::string& library, std::string& dir, std::string& name) {
    const std::filesystem::path p(library);
    name = p.filename().string();
    // "txtin.so" has no parent path and gets the program's directory; "./txtin.so" gets the
    // current directory, made absolute.
    dir = p.has_parent_path() ? std::filesystem::absolute(p.parent_path()).string()
                              : win::ProgramDirectory();
}

// Finds the filter library `library` of the kind wanted and its formats;
// false (with the reason on `err`) when it is not there or of the other kind.
bool FindFilter(const std::string& library, WORD wanted, std::string& dir, std::string& name,
                IEFORMATINFO* formats, std::ostream& err) {
    // `dir` and `name` are filled in even when the search fails. `formats` must have room for
    // IE_MAX_FORMATS entries; both callers pass a zeroed array of that size.
    SplitLibrary(library, dir, name);
    WORD kind = 0;
    const SHORT n =
        iexdb::GetLibraryFormats(win::Utf8ToCp1252(dir).c_str(), name.c_str(), formats, kind);
    if (n > 0 && kind == wanted)
        return true;
    const char* what =
        wanted == IE_KIND_IMPORT ? " is not an import filter." : " is not an export filter.";
    // A positive count here means the library was read but is of the other kind, so its name goes
    // into the message; otherwise the library layer's own message is shown.
    err << "filterprobe: " << (n > 0 ? name + what : iexdb::LastMessage()) << "\n";
    return false;
}

// An option string block holding `text`, as the options prompt would have
// left it; null without memory.
HGLOBAL MakeOptionString(const std::string& text) {
    // GHND gives a movable, zero-filled block, so it has to be locked before it is written. The
    // caller owns the handle and frees it with GlobalFree; a text too long for the block is cut by
    // snprintf.
    HGLOBAL handle = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
    if (handle != nullptr) {
        char* block = static_cast<char*>(GlobalLock(handle));
        std::snprintf(block, IE_OPTION_STRING_SIZE, "%s", text.c_str());
        GlobalUnlock(handle);
    }
    return handle;
}

// A temporary directory of the process's own, removed with everything in it
// when the run ends, however it ends (a signal too: tools::RemoveAtEnd):
// under TMPDIR when it is set, otherwise in memory (/dev/shm) where the
// system has that, since what the run keeps there is thrown away at its end
// and need not wait for the disk, else under /tmp.
class cTemporaryDirectory {
public:
    // When TMPDIR is set, or nothing can be made in /dev/shm, temp_directory_path picks the place.
    // If no directory can be made there either, mPath stays empty, and the users of this class
    // must test for that before they build a path from it.
    cTemporaryDirectory() {
        if (std::getenv("TMPDIR") == nullptr && Make("/dev/shm"))
            return;
        Make(std::filesystem::temp_directory_path());
    }
    ~cTemporaryDirectory() {
        if (!mPath.empty()) {
            // The overload with an error code is used so that a failed removal does not throw out
            // of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
    }
    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    cTemporaryDirectory(const cTemporaryDirectory&) = delete;
    cTemporaryDirectory& operator=(const cTemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return mPath; }

private:
    bool Make(const std::filesystem::path& base) {
        // mkdtemp replaces the X's in place, so it needs a writable string; afterwards `pattern`
        // holds the name of the directory really made.
        std::string pattern = base / "filterprobe.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        mPath = pattern;
        // Where no process can be started to remove it, the destructor
        // still does at a normal end.
        tools::RemoveAtEnd(pattern);
        return true;
    }

    std::filesystem::path mPath;
};

// The session's status and its own text for a failed call.
std::string FailureText(const probe::cProbeSession& session, WORD status) {
    std::string text = "status " + std::to_string(status);
    const std::string own = session.FailureText(status);
    return own.empty() ? text : text + ": " + own;
}

// Whether the library offers the format; false with the reason on `err`.
bool OffersFormat(const IEFORMATINFO* formats, WORD format, const std::string& name,
                  std::ostream& err) {
    for (std::size_t i = 0; i < IE_MAX_FORMATS; ++i)
        if (formats[i].formatId == format)
            return true;
    err << "filterprobe: " << name << " offers no format " << format << "\n";
    return false;
}

// Returns 2 when the library, path or format is unusable, and 1 when the database cannot be made
// or the filter refuses or warns. Warnings do not stop the run: the remaining records are still
// printed.
int Import(const std::string& library, const std::string& file, const Options& options,
           std::ostream& out, std::ostream& err) {
    std::string dir, name;
    IEFORMATINFO formats[IE_MAX_FORMATS] = {};
    if (!FindFilter(library, IE_KIND_IMPORT, dir, name, formats, err))
        return 2;
    auto block = std::make_unique<IMCONTROLBLOCK>();
    CopyField(block->filterDirectory, sizeof block->filterDirectory, win::Utf8ToCp1252(dir));
    const std::string source = win::Utf8ToCp1252(std::filesystem::absolute(file).string());
    // The comparison is >= because the ending zero needs a byte too. Without this test CopyField
    // would shorten the path and the filter would be given a different file name.
    if (source.size() >= sizeof block->sourcePath) {
        err << "filterprobe: the file name is too long for the import block\n";
        return 2;
    }
    CopyField(block->sourcePath, sizeof block->sourcePath, source);
    block->formatId = options.format != 0 ? options.format : formats[0].formatId;
    if (!OffersFormat(formats, block->formatId, name, err))
        return 2;
    // The engine's number and date texts need a session with a database.
    cTemporaryDirectory temporary;
    // Declared after the directory on purpose of order: locals are destroyed in reverse, so the
    // session ends before the directory holding its database is removed.
    probe::cProbeSession session;
    if (temporary.path().empty() ||
        session.Start(win::Utf8ToCp1252((temporary.path() / "import.zdb").string())) != 0 ||
        DbCreateDatabase(session.n()) != 0) {
        err << "filterprobe: no temporary database could be made for the import\n";
        return 1;
    }
    block->session = session.n();
    block->delimiter = options.delimiter;
    block->quotes = static_cast<WORD>(options.quotes);
    block->promptDone = 1;
    // The delimiter's button number and the quotes setting, joined by a comma: the defaults give
    // "103,1".
    block->optionString = MakeOptionString(std::to_string(ButtonOf(options.delimiter)) + "," +
                                           std::to_string(options.quotes));
    for (std::size_t i = 0; i < IE_FIELD_TYPE_BYTES; ++i)
        block->fieldTypes[i] = IE_FIELD_TEXT;

    int code = 0;
    SHORT status = iexdb::OpenSourceWithoutPrompt(block.get());
    if (status != 0) {
        err << "filterprobe: " << name << " refused " << file << ": status " << StatusText(status)
            << ": " << iexdb::LastMessage() << "\n";
        code = 1;
    } else {
        // The lines go out in blocks; what is written before a warning or
        // a refusal is out before it.
        constexpr std::size_t kLineBlock = 1024 * 1024;
        // A block is written out as soon as it reaches kLineBlock, so fewer bytes than that are
        // waiting when a record arrives. The rest of the buffer holds one escaped record of the
        // usual size and its line end, so growing is the exception.
        std::vector<char> lines(kLineBlock + probe::EscapedRoom(IE_RECORD_BUFFER_SIZE) + 1);
        std::size_t used = 0;
        auto writeLines = [&] {
            out.write(lines.data(), static_cast<std::streamsize>(used));
            used = 0;
        };
        // Room for `bytes` more bytes of lines.
        auto room = [&](std::size_t bytes) {
            if (lines.size() < used + bytes)
                lines.resize(used + bytes);
            return lines.data() + used;
        };
        IexStartImport(block.get());
        // Counts the records asked for, starting at 1. The names line sets the counter back to 0
        // below, so that the increment asks for record 1 again.
        for (LONG record = 1;; ++record) {
            block->recordWanted = record;
            const bool first = record == 1;
            status = IexImportNext(block.get());
            // Copied straight after the filter call, before any other call can put a different
            // message in its place.
            const std::string message = iexdb::LastMessage();
            // Either code is the normal end of the source. A message that comes with it still
            // counts as a warning and makes the exit code 1.
            if (status == IE_END_OF_SOURCE || status == IE_DBF_END_OF_SOURCE) {
                writeLines();
                if (!message.empty()) {
                    err << "filterprobe: warning: " << message << "\n";
                    code = 1;
                }
                break;
            }
            if (status != 0) {
                writeLines();
                err << "filterprobe: " << name << " refused " << file << " at record " << record
                    << ": status " << StatusText(status) << ": " << message << "\n";
                code = 1;
                break;
            }
            if (!message.empty()) {
                writeLines();
                // A record cut at the field map lost values: the run is not
                // a clean one, though every record is printed.
                err << "filterprobe: warning: " << message << "\n";
                code = 1;
            }
            // A successful call may leave no buffer, and then no line is printed for that record.
            if (block->recordBuffer != nullptr) {
                const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
                const std::size_t readable = GlobalSize(block->recordBuffer);
                // The size of the memory block is the limit given for reading the text, and the
                // room asked for is one byte more than its escaped form can need, for the line
                // end.
                char* line = room(probe::EscapedRoom(readable) + 1);
                const std::size_t length = probe::EscapeTextInto(line, text, readable, true);
                line[length] = '\n';
                // Only the first request can turn into the names: the filter shows this by setting
                // recordWanted from 1 back to 0.
                used += length + 1;
                // Record 0 (the field names): its type codes follow it, and
                // record 1 comes next.
                if (first && block->recordWanted == 0) {
                    // The names are separated by line breaks, so there is one more field than
                    // breaks: "Name\nCity\nZip" has two breaks and three fields.
                    std::size_t fields = 1;
                    for (const char* p = text; *p != '\0'; ++p)
                        fields += *p == '\n' ? 1 : 0;
                    std::string codes;
                    // The second limit keeps the index inside fieldTypes when the line holds more
                    // names than there are type bytes.
                    for (std::size_t f = 0; f < fields && f < IE_FIELD_TYPE_BYTES; ++f)
                        codes += (f == 0 ? "" : "\t") +
                                 std::to_string(static_cast<int>(block->fieldTypes[f]));
                    codes += '\n';
                    // This call to room may move the buffer, so `line` must not be used after it.
                    std::memcpy(room(codes.size()), codes.data(), codes.size());
                    used += codes.size();
                    record = 0;
                }
                GlobalUnlock(block->recordBuffer);
                if (used >= kLineBlock)
                    writeLines();
            }
        }
        writeLines();
        IexCloseSource(block.get());
    }
    // Runs after a refused open as well, whereas IexCloseSource is called only for a source that
    // was opened. The record buffer and the option string are freed after this call, when the
    // filter is done with the block.
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    if (block->optionString != nullptr)
        GlobalFree(block->optionString);
    return code;
}

// ---- export -------------------------------------------------------------------

// A field of the records' first line: NAME, or NAME:TYPE with TYPE one of
// text, number, number.D, money, date, time and yesno (a name may hold ":"
// itself when what follows the last one is no type).
std::string FieldOfHeader(const std::string& header, DBFIELDFORMAT& format) {
    format = DBFIELDFORMAT{};
    format.type = DBTYPE_TEXT;
    format.decimals = -1;
    const std::size_t colon = header.rfind(':');
    if (colon == std::string::npos)
        return header;
    const std::string type = header.substr(colon + 1);
    static const std::map<std::string, WORD> types = {
        {"text", DBTYPE_TEXT}, {"number", DBTYPE_NUMBER}, {"money", DBTYPE_MONEY},
        {"date", DBTYPE_DATE}, {"time", DBTYPE_TIME},     {"yesno", DBTYPE_YESNO}};
    if (const auto it = types.find(type); it != types.end()) {
        format.type = it->second;
        return header.substr(0, colon);
    }
    // "number." is seven characters long, so a length of 8 or 9 means one or two digits. That
    // keeps the value within 0 to 99, which fits a signed char; "number." alone or "number.123" is
    // left as part of the name.
    if (type.size() >= 8 && type.compare(0, 7, "number.") == 0 &&
        type.find_first_not_of("0123456789", 7) == std::string::npos && type.size() <= 9) {
        format.type = DBTYPE_NUMBER;
        format.decimals = static_cast<signed char>(std::stoi(type.substr(7)));
        return header.substr(0, colon);
    }
    return header;
}

// The output width the front end's export gives a field of a type for a
// format: dates and numbers by the format's needs, yes/no 1, anything else 20.
WORD ExportWidth(WORD type, WORD format) {
    const bool paradox = format == IE_FORMAT_PARADOX2 || format == IE_FORMAT_PARADOX3;
    const bool dbase2 = format == IE_FORMAT_DBASE2;
    switch (type) {
    case DBTYPE_DATE:
        return paradox ? 4 : dbase2 ? 20 : 8;
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
        return paradox ? 8 : dbase2 ? 15 : 19;
    case DBTYPE_YESNO:
        return 1;
    default:
        return 20;
    }
}

// The export's progress callback: the probe has no one to cancel.
int NoCancel(LONG) {
    return 0;
}

// Works in stages: read and check all the input, store it in a temporary database, then let the
// filter write from a record set. Unreadable input is thus refused with 2 before a database is
// made. Failures while storing give 1.
int Export(const std::string& library, const std::string& file, const Options& options,
           std::istream& in, std::ostream& err) {
    std::string dir, name;
    IEFORMATINFO formats[IE_MAX_FORMATS] = {};
    if (!FindFilter(library, IE_KIND_EXPORT, dir, name, formats, err))
        return 2;
    const std::string target = win::Utf8ToCp1252(std::filesystem::absolute(file).string());
    if (target.size() >= IE_PATH_SIZE) {
        err << "filterprobe: the file name is too long for the export block\n";
        return 2;
    }

    // The records: the first line names the fields, every other line is one
    // record. A line may end in CR LF; the file's last line end ends no record.
    std::vector<std::string> lines;
    for (std::string line; probe::ReadRecordLine(in, line);)
        lines.push_back(std::move(line));
    // Only the names line is required. With no line after it the export runs with zero records.
    if (lines.empty()) {
        err << "filterprobe: the records' first line must name the fields\n";
        return 2;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> values;
        std::string why;
        if (!probe::ParseRecordLine(lines[i], values, why)) {
            err << "filterprobe: line " << i + 1 << " of the records: " << why << "\n";
            return 2;
        }
        // The storing loop below reads rows[r][f] for each field of the first line, so a shorter
        // row would be read past its end.
        if (i > 0 && values.size() != rows[0].size()) {
            err << "filterprobe: line " << i + 1 << " holds " << values.size()
                << " values; the first line names " << rows[0].size() << " fields\n";
            return 2;
        }
        rows.push_back(std::move(values));
    }

    cTemporaryDirectory temporary;
    if (temporary.path().empty()) {
        err << "filterprobe: no temporary directory could be made for the records\n";
        return 1;
    }
    probe::cProbeSession session;
    const std::string database = win::Utf8ToCp1252((temporary.path() / "records.zdb").string());
    // From here each step runs only while status is 0, so the first failure skips the rest and
    // reaches the common message further down. A field that cannot be made reports itself and
    // returns at once, because its name belongs in the message.
    WORD status = session.Start(database);
    if (status == 0)
        status = DbCreateDatabase(session.n());
    std::vector<WORD> ids;
    std::vector<WORD> types;
    for (std::size_t f = 0; status == 0 && f < rows[0].size(); ++f) {
        DBFIELDFORMAT format{};
        const std::string name = FieldOfHeader(rows[0][f], format);
        WORD id = 0;
        status = DbGetFieldList(session.n(), name.c_str(), &format, &id);
        if (status != 0) {
            err << "filterprobe: the field \"" << win::Cp1252ToUtf8(name)
                << "\" cannot be made: " << FailureText(session, status) << "\n";
            return 1;
        }
        // `ids` and `types` stay in step with the columns of rows[0], so one index serves all
        // three.
        ids.push_back(id);
        types.push_back(format.type);
    }
    // The field count must stay below IE_MAX_FIELDS: the layout loop also writes a start after the
    // last field, at index ids.size().
    if (status == 0 && ids.size() >= IE_MAX_FIELDS)
        status = DBERR_TOOMANYFIELDS;
    if (status == 0)
        status = DbBeginBulkUpdate(session.n());
    for (std::size_t r = 1; status == 0 && r < rows.size(); ++r) {
        WORD record = 0;
        status = DbCreateHandle(session.n(), &record, DBHANDLE_RECORD);
        for (std::size_t f = 0; status == 0 && f < ids.size(); ++f) {
            const std::string& value = rows[r][f];
            // The length is passed on as a WORD, so a longer value would wrap: 65,536 bytes would
            // be passed as 0. This early return has to free the record handle itself.
            if (value.size() > 0xFFFE) {
                err << "filterprobe: line " << r + 1 << " holds a value of more than 65,534 "
                    << "bytes\n";
                DbFreeHandle(session.n(), record);
                return 1;
            }
            status = DbPutFieldText(session.n(), record, ids[f], value.c_str(),
                                    static_cast<WORD>(value.size()));
        }
        if (status == 0)
            status = DbAddRecord(session.n(), record);
        // Freed whether or not the record was added; the handle is still 0 when creating it
        // failed.
        if (record != 0)
            DbFreeHandle(session.n(), record);
    }
    if (status == 0)
        status = DbEndBulkUpdate(session.n());
    WORD recordSet = 0;
    if (status == 0)
        status = DbOpenAllRecords(session.n(), &recordSet);
    if (status != 0) {
        err << "filterprobe: the records cannot be held for the run: "
            << FailureText(session, status) << "\n";
        return 1;
    }

    auto block = std::make_unique<EXCONTROLBLOCK>();
    block->formatId = options.format != 0 ? options.format : formats[0].formatId;
    CopyField(block->filterDirectory, sizeof block->filterDirectory, win::Utf8ToCp1252(dir));
    CopyField(block->targetPath, sizeof block->targetPath, target);
    block->session = session.n();
    block->recordSet = recordSet;
    block->progress = NoCancel;
    if (!OffersFormat(formats, block->formatId, name, err))
        return 2;
    // The widths and starts the front end gives each field.
    for (std::size_t f = 0; f < ids.size(); ++f) {
        block->fieldIds[f] = ids[f];
        block->fieldWidths[f] = ExportWidth(types[f], block->formatId);
        // Each start is the sum of the widths before it. For a text, a number and a date of widths
        // 20, 19 and 8 the starts are 0, 20, 39, and the extra entry 47 is the total width.
        block->fieldStarts[f + 1] =
            static_cast<WORD>(block->fieldStarts[f] + block->fieldWidths[f]);
    }
    // Export's string has a third value, fixed at 0, which the import string lacks: the defaults
    // give "103,1,0".
    block->optionString = MakeOptionString(std::to_string(ButtonOf(options.delimiter)) + "," +
                                           std::to_string(options.quotes) + ",0");
    int code = 0;
    // The filter has to be found before IexRunExport is called with the same block. The branches
    // after it run in turn, so only the first problem is reported.
    if (iexdb::FindExportFilter(block.get()) != 0) {
        err << "filterprobe: " << name << " has no export format " << block->formatId << "\n";
        code = 2;
    } else if (const SHORT result = IexRunExport(block.get()); result != 0) {
        err << "filterprobe: " << name << " refused " << file << ": status " << StatusText(result)
            << ": " << iexdb::LastMessage() << "\n";
        code = 1;
    } else if (block->recordCounter != static_cast<LONG>(rows.size())) {
        // The counter ends one above the number of records written, and `rows` includes the names
        // line, so the two are equal after a full export. With ten records `rows` holds eleven
        // entries; a counter of 8 is reported as 7 of 10.
        err << "filterprobe: " << name << " wrote " << block->recordCounter - 1 << " of "
            << rows.size() - 1 << " records\n";
        code = 1;
    } else if (!iexdb::LastMessage().empty()) {
        err << "filterprobe: warning: " << iexdb::LastMessage() << "\n";
        code = 1;
    }
    if (block->optionString != nullptr)
        GlobalFree(block->optionString);
    // Closed while the session is still alive; the session itself ends when the function returns.
    DbCloseRecordSet(session.n(), recordSet);
    return code;
}

} // namespace

// Adds to what `line` already holds, so a caller can gather several texts in one string;
// RecordLine does the same starting from an empty one.
void AppendRecordLine(std::string& line, std::string_view recordText) {
    probe::AppendEscaped(line, recordText, true);
}

std::string RecordLine(std::string_view recordText) {
    std::string line;
    AppendRecordLine(line, recordText);
    return line;
}

// Takes the command, the library and the file as the first three arguments and options from the
// fourth on. A bad option prints its own reason and then the usage text, before any library or
// file is looked at. Import gets only the output stream and Export only the input stream, besides
// `err`.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    if (args.size() < 3 || (args[0] != "import" && args[0] != "export")) {
        err << kUsage;
        return 2;
    }
    Options options;
    if (!ParseOptions(args, 3, options, err)) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "import")
        return Import(args[1], args[2], options, out, err);
    return Export(args[1], args[2], options, in, err);
}

} // namespace filterprobe
