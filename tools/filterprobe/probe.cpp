#include "tools/filterprobe/probe.h"

#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace filterprobe {

namespace {

const char* const kUsage =
    "usage: filterprobe import LIBRARY FILE [NAME=VALUE ...]\n"
    "       filterprobe export LIBRARY FILE [NAME=VALUE ...] < records.tsv\n"
    "LIBRARY is a filter's file name (txtin.so); the text filters take\n"
    "format=1|101, delimiter=comma|tab|semicolon|space|return and quotes=0|1.\n"
    "import prints one record a line, its values tab-separated in UTF-8, with\n"
    "\\t, \\n (a line break), \\r and \\\\ for tab, line break, CR and backslash.\n"
    "export reads the records in the same form from standard input, after a\n"
    "first line that names the fields; a temporary database holds them for the\n"
    "run. Exit code 0, 1 when the filter or the engine refuses (or an import\n"
    "cuts a record), 2 for a usage error or unreadable records.\n";

std::string StatusText(SHORT status) {
    return std::to_string(static_cast<unsigned>(static_cast<WORD>(status)));
}

struct Options {
    WORD format = 0;
    WORD delimiter = IE_DELIM_COMMA;
    int quotes = 1;
};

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
        if (name == "format" && (value == "1" || value == "101")) {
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

void CopyField(char* dest, std::size_t size, const std::string& text) {
    std::strncpy(dest, text.c_str(), size - 1);
    dest[size - 1] = '\0';
}

// The library's directory and file name: a bare name is looked for in the
// tool's own directory.
void SplitLibrary(const std::string& library, std::string& dir, std::string& name) {
    const std::filesystem::path p(library);
    name = p.filename().string();
    dir = p.has_parent_path() ? std::filesystem::absolute(p.parent_path()).string()
                              : win::ProgramDirectory();
}

// Finds the filter library `library` of the kind wanted and its formats;
// false (with the reason on `err`) when it is not there or of the other kind.
bool FindFilter(const std::string& library, WORD wanted, std::string& dir, std::string& name,
                IEFORMATINFO* formats, std::ostream& err) {
    SplitLibrary(library, dir, name);
    WORD kind = 0;
    const SHORT n =
        iexdb::GetLibraryFormats(win::Utf8ToCp1252(dir).c_str(), name.c_str(), formats, kind);
    if (n > 0 && kind == wanted)
        return true;
    const char* what =
        wanted == IE_KIND_IMPORT ? " is not an import filter." : " is not an export filter.";
    err << "filterprobe: " << (n > 0 ? name + what : iexdb::LastMessage()) << "\n";
    return false;
}

// An option string block holding `text`, as the options prompt would have
// left it; null without memory.
HGLOBAL MakeOptionString(const std::string& text) {
    HGLOBAL handle = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
    if (handle != nullptr) {
        char* block = static_cast<char*>(GlobalLock(handle));
        std::snprintf(block, IE_OPTION_STRING_SIZE, "%s", text.c_str());
        GlobalUnlock(handle);
    }
    return handle;
}

int Import(const std::string& library, const std::string& file, const Options& options,
           std::ostream& out, std::ostream& err) {
    std::string dir, name;
    IEFORMATINFO formats[IE_MAX_FORMATS] = {};
    if (!FindFilter(library, IE_KIND_IMPORT, dir, name, formats, err))
        return 2;
    auto block = std::make_unique<IMCONTROLBLOCK>();
    CopyField(block->filterDirectory, sizeof block->filterDirectory, win::Utf8ToCp1252(dir));
    const std::string source = win::Utf8ToCp1252(std::filesystem::absolute(file).string());
    if (source.size() >= sizeof block->sourcePath) {
        err << "filterprobe: the file name is too long for the import block\n";
        return 2;
    }
    CopyField(block->sourcePath, sizeof block->sourcePath, source);
    block->formatId = options.format != 0 ? options.format : formats[0].formatId;
    block->delimiter = options.delimiter;
    block->quotes = static_cast<WORD>(options.quotes);
    block->promptDone = 1;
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
        IexStartImport(block.get());
        for (LONG record = 1;; ++record) {
            block->recordWanted = record;
            status = IexImportNext(block.get());
            const std::string message = iexdb::LastMessage();
            if (status == IE_END_OF_SOURCE)
                break;
            if (status != 0) {
                err << "filterprobe: " << name << " refused " << file << " at record " << record
                    << ": status " << StatusText(status) << ": " << message << "\n";
                code = 1;
                break;
            }
            if (!message.empty()) {
                // A record cut at the field map lost values: the run is not
                // a clean one, though every record is printed.
                err << "filterprobe: warning: " << message << "\n";
                code = 1;
            }
            if (block->recordBuffer != nullptr) {
                const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
                out << RecordLine(text) << "\n";
                GlobalUnlock(block->recordBuffer);
            }
        }
        IexCloseSource(block.get());
    }
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    if (block->optionString != nullptr)
        GlobalFree(block->optionString);
    return code;
}

// ---- export -------------------------------------------------------------------

// A temporary directory of the process's own (under TMPDIR), removed with
// everything in it when the run ends.
class cTemporaryDirectory {
public:
    cTemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "filterprobe.XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~cTemporaryDirectory() {
        if (!mPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
    }
    cTemporaryDirectory(const cTemporaryDirectory&) = delete;
    cTemporaryDirectory& operator=(const cTemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// An engine session on a new database, ended (the database closed) when it goes.
class cProbeSession {
public:
    ~cProbeSession() {
        if (mStarted) {
            if (mSet != 0)
                DbCloseRecordSet(mNumber, mSet);
            DbCloseDatabase(mNumber);
            DbEndSession(mNumber);
        }
    }
    // Starts the session and creates the database `file` (code page 1252).
    WORD Create(const std::string& file) {
        auto block = std::make_unique<DBSTARTBLOCK>();
        std::memset(block.get(), 0, sizeof *block);
        DbGetStartDefaults(&block->defaults);
        if (file.size() >= sizeof block->fileName)
            return DBERR_NAMETOOLONG;
        std::memcpy(block->fileName, file.data(), file.size());
        block->version = DB_STARTBLOCK_VERSION;
        block->keyboardCodePage = 1252;
        WORD status = DbStartSession(block.get(), &mNumber, 0);
        if (status != 0)
            return status;
        mStarted = true;
        return DbCreateDatabase(mNumber);
    }
    WORD n() const { return mNumber; }
    WORD& recordSet() { return mSet; }
    std::string StatusText(WORD status) const {
        DBSTATUSRECORD record{};
        std::string text = "status " + std::to_string(status);
        if (mStarted && DbGetSessionStatus(mNumber, &record) == 0 && record.text[0] != '\0') {
            record.text[sizeof record.text - 1] = '\0';
            text += ": " + win::Cp1252ToUtf8(record.text);
        }
        return text;
    }

private:
    WORD mNumber = 0;
    bool mStarted = false;
    WORD mSet = 0;
};

// The export's progress callback: the probe has no one to cancel.
int NoCancel(LONG) {
    return 0;
}

// One tab-separated line of the records file as code-page-1252 values, with
// the escapes of RecordLine undone. False, with `why`, for an escape that is
// not one of them, a character that code page 1252 cannot hold, or a NUL.
bool ParseLine(const std::string& line, std::vector<std::string>& values, std::string& why) {
    values.assign(1, std::string());
    std::string utf8;
    auto flush = [&]() -> bool {
        const std::string cp1252 = win::Utf8ToCp1252(utf8);
        if (win::Cp1252ToUtf8(cp1252) != utf8) {
            why = "holds a character that code page 1252 cannot hold (or is not UTF-8)";
            return false;
        }
        values.back() += cp1252;
        utf8.clear();
        return true;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\0') {
            // No value holds one: the engine's texts would end there.
            why = "holds a NUL byte, which no value may hold";
            return false;
        }
        if (c == '\t') {
            if (!flush())
                return false;
            values.emplace_back();
        } else if (c == '\\') {
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            ++i;
            if (!flush())
                return false;
            if (next == 't')
                values.back() += '\t';
            else if (next == 'n')
                values.back() += "\xFF\x01";
            else if (next == 'r')
                values.back() += '\r';
            else if (next == '\\')
                values.back() += '\\';
            else {
                why = "holds a backslash that is not one of \\t, \\n, \\r, \\\\";
                return false;
            }
        } else {
            utf8 += c;
        }
    }
    return flush();
}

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
    std::stringstream whole;
    whole << in.rdbuf();
    std::vector<std::string> lines;
    {
        std::string text = whole.str();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
    }
    if (lines.empty()) {
        err << "filterprobe: the records' first line must name the fields\n";
        return 2;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> values;
        std::string why;
        if (!ParseLine(lines[i], values, why)) {
            err << "filterprobe: line " << i + 1 << " of the records " << why << "\n";
            return 2;
        }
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
    cProbeSession session;
    const std::string database = win::Utf8ToCp1252((temporary.path() / "records.zdb").string());
    WORD status = session.Create(database);
    std::vector<WORD> ids;
    for (std::size_t f = 0; status == 0 && f < rows[0].size(); ++f) {
        WORD id = 0;
        status = DbGetFieldList(session.n(), rows[0][f].c_str(), nullptr, &id);
        if (status != 0) {
            err << "filterprobe: the field \"" << win::Cp1252ToUtf8(rows[0][f])
                << "\" cannot be made: " << session.StatusText(status) << "\n";
            return 1;
        }
        ids.push_back(id);
    }
    if (status == 0 && ids.size() >= IE_MAX_FIELDS)
        status = DBERR_TOOMANYFIELDS;
    if (status == 0)
        status = DbBeginBulkUpdate(session.n());
    for (std::size_t r = 1; status == 0 && r < rows.size(); ++r) {
        WORD record = 0;
        status = DbCreateHandle(session.n(), &record, DBHANDLE_RECORD);
        for (std::size_t f = 0; status == 0 && f < ids.size(); ++f) {
            const std::string& value = rows[r][f];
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
        if (record != 0)
            DbFreeHandle(session.n(), record);
    }
    if (status == 0)
        status = DbEndBulkUpdate(session.n());
    if (status == 0)
        status = DbOpenAllRecords(session.n(), &session.recordSet());
    if (status != 0) {
        err << "filterprobe: the records cannot be held for the run: " << session.StatusText(status)
            << "\n";
        return 1;
    }

    auto block = std::make_unique<EXCONTROLBLOCK>();
    block->formatId = options.format != 0 ? options.format : formats[0].formatId;
    CopyField(block->filterDirectory, sizeof block->filterDirectory, win::Utf8ToCp1252(dir));
    CopyField(block->targetPath, sizeof block->targetPath, target);
    block->session = session.n();
    block->recordSet = session.recordSet();
    block->progress = NoCancel;
    for (std::size_t f = 0; f < ids.size(); ++f)
        block->fieldIds[f] = ids[f];
    block->optionString = MakeOptionString(std::to_string(ButtonOf(options.delimiter)) + "," +
                                           std::to_string(options.quotes) + ",0");
    int code = 0;
    if (iexdb::FindExportFilter(block.get()) != 0) {
        err << "filterprobe: " << name << " has no export format " << block->formatId << "\n";
        code = 2;
    } else if (const SHORT result = IexRunExport(block.get()); result != 0) {
        err << "filterprobe: " << name << " refused " << file << ": status " << StatusText(result)
            << ": " << iexdb::LastMessage() << "\n";
        code = 1;
    } else if (block->recordCounter != static_cast<LONG>(rows.size())) {
        err << "filterprobe: " << name << " wrote " << block->recordCounter - 1 << " of "
            << rows.size() - 1 << " records\n";
        code = 1;
    }
    if (block->optionString != nullptr)
        GlobalFree(block->optionString);
    return code;
}

} // namespace

std::string RecordLine(std::string_view recordText) {
    std::string line;
    std::string value;
    auto flush = [&]() {
        line += win::Cp1252ToUtf8(value);
        value.clear();
    };
    for (std::size_t i = 0; i < recordText.size(); ++i) {
        const char c = recordText[i];
        if (c == '\n') {
            flush();
            line += '\t';
        } else if (c == '\xFF' && i + 1 < recordText.size() && recordText[i + 1] == '\x01') {
            value += "\\n";
            ++i;
        } else if (c == '\t') {
            value += "\\t";
        } else if (c == '\r') {
            value += "\\r";
        } else if (c == '\\') {
            value += "\\\\";
        } else {
            value += c;
        }
    }
    flush();
    return line;
}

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
