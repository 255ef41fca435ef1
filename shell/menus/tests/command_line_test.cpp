// The command line: diagnostic switches, file names as they stand, and the
// database file a name stands for.
#include <gtest/gtest.h>

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_exception.h"
#include "shell/menus/command_line.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_path.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/file_names.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one parse gave its handlers. An empty `diagnostics` tells a line without diagnostic
// switches from a block of four zeros, which "-BCIT" alone produces.
struct Parsed {
    std::vector<std::string> files;
    std::optional<std::array<WORD, 4>> diagnostics; // set when the engine was called
    int diagnosticCalls = 0;
};

// Runs a whole parse with handlers that record into `out`. They hold it by reference, which works
// because Parse calls them before it returns.
Parsed Parse(std::vector<std::string> arguments) {
    Parsed out;
    cCommandLine(std::move(arguments))
        .Parse(
            [&](const cString& token) {
                out.files.push_back(token.Str());
                return WORD(0);
            },
            [&](const cDiagnosticsBlock& block) {
                ++out.diagnosticCalls;
                out.diagnostics = {block.words[0], block.words[1], block.words[2], block.words[3]};
            });
    return out;
}

using Words = std::array<WORD, 4>;

TEST(CommandLine, DiagnosticSwitchesSetTheEngineWords) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<Words> diagnostics;
        std::vector<std::string> files;
    };
    // The edges of the switch rules: "-BCI" is too short for a keyword, "-BCITx" counts as a
    // switch with the number 0, and the later "-BIDX7" replaces 2 by 7. 70000 stops at 32767, the
    // greatest signed 16-bit number, instead of wrapping to 70000 - 65536 = 4464.
    const Case cases[] = {
        {{"-BCIT1", "x"}, Words{1, 0, 0, 0}, {"x"}},
        {{"-bcit5"}, Words{5, 0, 0, 0}, {}},
        {{"-BCIT"}, Words{0, 0, 0, 0}, {}},
        {{"-BCI"}, std::nullopt, {}},
        {{"-BIDX2", "-BIDX7"}, Words{0, 7, 0, 0}, {}},
        {{"-BsEq3", "-bmap9", "-BCIT2"}, Words{2, 0, 3, 9}, {}},
        {{"-BCITx"}, Words{0, 0, 0, 0}, {}},
        {{"-BMAP70000"}, Words{0, 0, 0, 32767}, {}},
        {{"a.zdb", "b"}, std::nullopt, {"a.zdb", "b"}},
        {{"-Q", "-", "-BCIX1"}, std::nullopt, {}},
        {{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.arguments);
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(p.diagnostics, c.diagnostics) << name;
        EXPECT_EQ(p.diagnosticCalls, c.diagnostics ? 1 : 0) << name;
        EXPECT_EQ(p.files, c.files) << name;
    }
}

TEST(CommandLine, FileNamesKeepTheirCaseAndBlanks) {
    // The empty argument must give no file name, and a switch after the names must not be taken
    // for one.
    const Parsed p = Parse({"My Data.ZDB", "/tmp/Two Words/x", "", "-bcit1"});
    EXPECT_EQ(p.files, (std::vector<std::string>{"My Data.ZDB", "/tmp/Two Words/x"}));
}

TEST(CommandLine, NameCodePage1252CannotHoldArrivesAsItsAlias) {
    // "\xe4\xb8\xad" is one character outside 1252; "\xc3\xa9" is e-acute.
    const Parsed p = Parse({"\xe4\xb8\xad.zdb", "caf\xc3\xa9.zdb"});
    // Stops the test here on a wrong count, before the elements are read.
    ASSERT_EQ(p.files.size(), 2u);
    // The alias's spelling is left open; it only has to lead back to the UTF-8 name.
    EXPECT_EQ(win::FileSystemName(p.files[0]), "\xe4\xb8\xad.zdb");
    EXPECT_TRUE(win::HoldsAlias(p.files[0]));
    // Code page 1252 holds e-acute, so its two UTF-8 bytes C3 A9 arrive as the single byte E9 and
    // no alias is needed.
    EXPECT_EQ(p.files[1], "caf\xe9.zdb");
}

TEST(CommandLine, TakesTheArgumentsAfterTheProgramName) {
    const char* argv[] = {"zvwin", "-BCIT1", "My File"};
    // The count of 3 includes the program's name, so two arguments remain.
    const cCommandLine line = cCommandLine::FromArgv(3, argv);
    EXPECT_EQ(line.Arguments(), (std::vector<std::string>{"-BCIT1", "My File"}));
}

TEST(CommandLine, ReportedFailureEndsTheParse) {
    const cResourceModule module(cString("ZVWinRes.dll"));
    // The reporter must be ready before the parse, whose catch block calls it. The driver presses
    // OK in the message box, which would otherwise wait for a user.
    ErrorSupportStartup();
    InitErrorReporter(&module);
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDOK); });
    std::vector<std::string> seen;
    int diagnosticCalls = 0;
    cCommandLine({"-BCIT1", "first", "second"})
        .Parse(
            [&](const cString& token) -> WORD {
                seen.push_back(token.Str());
                // Thrown for "first", so "second" must never reach the handler.
                throw cMessageException(1053);
            },
            [&](const cDiagnosticsBlock&) { ++diagnosticCalls; });
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    // "-BCIT1" was read before the failure, yet its block is not delivered: that step comes after
    // the loop, inside the same try block.
    EXPECT_EQ(diagnosticCalls, 0);
    EXPECT_EQ(driver.count(), 1);
    FreeErrorReserves();
}

// One byte is enough, since the lookup asks only whether a file exists. The temporary stream
// closes the file at the end of the statement.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// Gives each test a temporary directory of its own, with `dir` as its path ending in a slash, so
// that file names can be appended directly.
class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The working directory is reported with symbolic links resolved; without the canonical
        // form, a link in the temporary path would make the relative-name test compare two
        // spellings of one directory.
        dir = std::filesystem::canonical(temp.path()).string();
        if (dir.back() != '/')
            dir += '/';
    }
    // The database file the token names, or "" when none.
    static std::string Find(const std::string& token) {
        cFilePath found;
        // The reason is not asked for, so every refusal looks alike to these tests.
        if (!cCommandLine::FindDatabaseFile(cString::FromUtf8(token), cString("zdb"),
                                            cString("zdx"), found))
            return "";
        return found.GetFullPath().ToUtf8();
    }
    testkit::TempDir temp;
    std::string dir;
};

TEST_F(DatabaseFile, NameIsCompletedAndBothFilesMustExist) {
    Touch(dir + "Sales Data.zdb");
    Touch(dir + "Sales Data.zdx");
    Touch(dir + "Alone.zdb");
    Touch(dir + "Upper.ZDB");
    Touch(dir + "Upper.zdx");
    Touch(dir + "notes.txt");
    Touch(dir + "notes.zdx");
    Touch(dir + "a.b.zdb");
    Touch(dir + "a.b.zdx");
    struct Case {
        std::string token;
        std::string found;
    };
    // "Alone" fails for want of its companion, and "notes.txt" by its extension although a
    // companion exists. "Sales Data." counts as having no extension and is completed, while "a.b"
    // already has the extension "b" and is refused. "Upper.ZDB" passes because extensions are
    // compared without regard to case; the lower-case "sales data.zdb" needs a case-sensitive file
    // system to fail.
    const Case cases[] = {
        {dir + "Sales Data", dir + "Sales Data.zdb"},
        {dir + "Sales Data.zdb", dir + "Sales Data.zdb"},
        {dir + "Sales Data.", dir + "Sales Data.zdb"},
        {dir + "sales data.zdb", ""}, // names keep their case
        {dir + "Upper.ZDB", dir + "Upper.ZDB"},
        {dir + "Alone.zdb", ""},
        {dir + "Alone", ""},
        {dir + "notes.txt", ""},
        {dir + "a.b.zdb", dir + "a.b.zdb"},
        {dir + "a.b", ""},
        {dir + "Missing", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.token), c.found) << c.token;
}

TEST_F(DatabaseFile, RelativeNameIsTakenFromTheWorkingDirectory) {
    Touch(dir + "Here.zdb");
    Touch(dir + "Here.zdx");
    char previous[4096];
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the results are compared; a failed expectation then cannot leave it changed for later tests.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const std::string found = Find("Here");
    const std::string relative = Find("./Here.zdb");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(found, dir + "Here.zdb");
    // The directory is put before the token as written, so its "./" stays in the path.
    EXPECT_EQ(relative, dir + "./Here.zdb");
}

} // namespace
