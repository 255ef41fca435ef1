#include "tools/filterprobe/probe.h"

#include "platform/iexdb/iexdb.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <ostream>

namespace filterprobe {

namespace {

const char* const kUsage =
    "usage: filterprobe import LIBRARY FILE [NAME=VALUE ...]\n"
    "       filterprobe export LIBRARY FILE [NAME=VALUE ...] < records.tsv\n"
    "LIBRARY is a filter's file name (txtin.so); the text filters take\n"
    "format=1|101, delimiter=comma|tab|semicolon|space|return and quotes=0|1.\n";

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

int Import(const std::string& library, const std::string& file, const Options& options,
           std::ostream& out, std::ostream& err) {
    std::string dir, name;
    SplitLibrary(library, dir, name);
    IEFORMATINFO formats[IE_MAX_FORMATS] = {};
    WORD kind = 0;
    const SHORT n =
        iexdb::GetLibraryFormats(win::Utf8ToCp1252(dir).c_str(), name.c_str(), formats, kind);
    if (n <= 0 || kind != IE_KIND_IMPORT) {
        err << "filterprobe: "
            << (n > 0 ? name + " is not an import filter." : iexdb::LastMessage()) << "\n";
        return 2;
    }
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
    // The option string, as the options prompt would have left it.
    block->optionString = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
    if (block->optionString != nullptr) {
        char* text = static_cast<char*>(GlobalLock(block->optionString));
        std::snprintf(text, IE_OPTION_STRING_SIZE, "%d,%d", ButtonOf(options.delimiter),
                      options.quotes);
        GlobalUnlock(block->optionString);
    }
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
            if (!message.empty())
                err << "filterprobe: warning: " << message << "\n";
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

int Run(const std::vector<std::string>& args, std::istream&, std::ostream& out, std::ostream& err) {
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
    // Exporting needs records held by the database engine for the run; the
    // engine calls the export filter reads them through are not all in this
    // build yet.
    err << "filterprobe: export is not available yet: the database engine cannot hold the "
           "records for the run in this build\n";
    return 2;
}

} // namespace filterprobe
