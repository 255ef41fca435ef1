#pragma once
// cCommandLine: the front end's command line, as this platform hands it over:
// the argument vector, each argument one token as it stands. A token that
// begins with "-" is a switch; of the switches only the engine's four
// diagnostic switches mean something ("-BCIT<n>", "-BIDX<n>", "-BSEQ<n>",
// "-BMAP<n>", compared without regard to letter case); every other token is
// a database file name, which keeps its letter case and its blanks.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cFilePath;

// The engine's diagnostic switches, handed to it in one call: word 0 BCIT,
// 1 BIDX, 2 BSEQ, 3 BMAP; a switch not given stays 0.
struct cDiagnosticsBlock {
    WORD words[4] = {0, 0, 0, 0};
};

class cCommandLine {
public:
    // The arguments after the program's name.
    explicit cCommandLine(std::vector<std::string> arguments);
    // argv[1] to argv[argc - 1].
    static cCommandLine FromArgv(int argc, const char* const* argv);

    const std::vector<std::string>& Arguments() const { return mArguments; }

    // Asked for each file-name token, in order (the application's
    // OpenFileArgument); its answer is not used.
    using FileHandler = std::function<WORD(const cString& token)>;
    // Asked once with the whole block when at least one diagnostic switch
    // was given (the engine's DbSetDiagnostics).
    using DiagnosticsHandler = std::function<void(const cDiagnosticsBlock& block)>;

    // Goes through the tokens from left to right: a diagnostic switch sets
    // its word to the number written after its four letters (0 when none; a
    // later switch of the same kind wins); another switch is skipped; a file
    // name goes to `openFile`, a name that code page 1252 cannot hold as its
    // alias (platform/win/file_names.h). Empty arguments are skipped. Then, when any diagnostic
    // switch was given, `setDiagnostics` gets the block. A cException thrown on the way is reported
    // (ReportException) and ends the parse: the rest of the line is not processed and the engine is
    // not called. Other exceptions pass.
    void Parse(const FileHandler& openFile, const DiagnosticsHandler& setDiagnostics) const;

    // Applies one switch token ("-" included) to the block; true when it is
    // one of the four diagnostic switches.
    static bool ApplySwitch(std::string_view token, cDiagnosticsBlock& block);

    // Why a file-name token names no database to open.
    enum class Refusal {
        None,
        OtherExtension, // the name has another extension than the database's
        NoDatabaseFile, // the database file is not there
        NoIndexFile,    // the database file is, its companion file is not
    };

    // The database file a file-name token names, as the application opens
    // it: a name without an extension gets `databaseExtension`; a name with
    // another extension than that (compared without regard to case) names no
    // database. A relative name is taken from the working directory. The
    // database file keeps the extension as written ("DATA.ZDB" stays so);
    // its companion file has the same name with `indexExtension`. True, with
    // `databaseFile` set, when both files exist; false otherwise, with the
    // reason in `why` and the file that is not there in `missing` (both may
    // be null), for the message the caller shows. A name the path parser
    // refuses throws its cFileException.
    static bool FindDatabaseFile(const cString& token, const cString& databaseExtension,
                                 const cString& indexExtension, cFilePath& databaseFile,
                                 Refusal* why = nullptr, cFilePath* missing = nullptr);

private:
    std::vector<std::string> mArguments;
};
