/*
 * Turns the program's arguments into calls to the two handlers. The parse walks the tokens in
 * order, gathers the numbers of diagnostic switches in a local block and passes each file name on
 * at once; the block goes out after the last token, so the files are asked for before the
 * diagnostics are set. The lookup of a database file stands apart from that walk: it uses no
 * stored arguments and checks on disk that both files of a database exist.
 */
#include "shell/menus/command_line.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_path.h"

#include "platform/win/file_names.h"

#include <filesystem>
#include <system_error>

namespace {

// The order is that of the words in cDiagnosticsBlock: ApplySwitch uses one index for both, so a
// match on "BSEQ" fills words[2].
constexpr const char* kKeywords[4] = {"BCIT", "BIDX", "BSEQ", "BMAP"};

} // namespace

cCommandLine::cCommandLine(std::vector<std::string> arguments) : mArguments(std::move(arguments)) {}

cCommandLine cCommandLine::FromArgv(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // A null pointer becomes an empty argument, which Parse skips; a std::string must not be built
    // from null.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return cCommandLine(std::move(arguments));
}

bool cCommandLine::ApplySwitch(std::string_view token, cDiagnosticsBlock& block) {
    if (token.empty() || token.front() != '-')
        return false;
    const std::string_view body = token.substr(1);
    if (body.size() < 4)
        return false;
    const cString letters(body.substr(0, 4));
    for (std::size_t k = 0; k < 4; ++k) {
        if (letters.CompareText(std::string_view(kKeywords[k]), 0) != 0)
            continue;
        // For "-BMAP12", k is 3 and the text "12" gives words[3] = 12.
        block.words[k] = static_cast<WORD>(cString(body.substr(4)).GetInt());
        return true;
    }
    return false;
}

void cCommandLine::Parse(const FileHandler& openFile,
                         const DiagnosticsHandler& setDiagnostics) const {
    try {
        cDiagnosticsBlock block;
        bool anyMatch = false;
        for (const std::string& argument : mArguments) {
            if (argument.empty())
                continue;
            if (argument.front() == '-') {
                if (ApplySwitch(argument, block))
                    anyMatch = true;
                // Unknown switches end here too, so a file whose name begins with "-" must be
                // given with a path before it, as in "./-x".
                continue;
            }
            // A name 1252 cannot hold arrives as its alias.
            if (openFile)
                openFile(cString(win::SystemFileName(argument)));
        }
        if (anyMatch && setDiagnostics)
            setDiagnostics(block);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

bool cCommandLine::FindDatabaseFile(const cString& token, const cString& databaseExtension,
                                    const cString& indexExtension, cFilePath& databaseFile,
                                    Refusal* why, cFilePath* missing) {
    // Fills only the outputs the caller asked for; `databaseFile` keeps its old value on a
    // refusal.
    const auto refuse = [&](Refusal reason, const cFilePath* file) {
        if (why)
            *why = reason;
        if (missing && file)
            *missing = *file;
        return false;
    };
    if (why)
        *why = Refusal::None;
    if (token.IsEmpty())
        return refuse(Refusal::NoDatabaseFile, nullptr);
    // A name is a path of this platform: a relative one is made whole from
    // the working directory, so that it still names the same file when it is
    // kept (in the recent-file list) and the directory changes.
    cString text = token;
    if (token[0] != '/') {
        std::error_code error;
        const std::string cwd = std::filesystem::current_path(error).string();
        cString directory;
        if (!error)
            directory = cString(win::SystemFileName(cwd));
        // In "/data" the name "Here" becomes "/data/Here"; in "/" no second slash is added. When
        // the working directory cannot be read, the name stays relative as "./Here".
        if (!directory.IsEmpty()) {
            text = directory;
            if (directory[directory.Length() - 1] != '/')
                text.Append('/');
        } else {
            text = "./";
        }
        text.Append(token.View());
    }
    const cFilePath path(text);
    // The part after the last dot counts as the extension, so "a.b" is refused even when "a.b.zdb"
    // exists.
    if (path.HasExtension() && path.GetExtension().CompareText(databaseExtension, 0) != 0)
        return refuse(Refusal::OtherExtension, &path);
    const cFilePath database = path.HasExtension() ? path : path.WithExtension(databaseExtension);
    const cFilePath companion = path.WithExtension(indexExtension);
    if (!database.Exists())
        return refuse(Refusal::NoDatabaseFile, &database);
    if (!companion.Exists())
        return refuse(Refusal::NoIndexFile, &companion);
    databaseFile = database;
    return true;
}
