// filterprobe run as the child process a user would start.

#include "platform/testkit/child_process.h"
#include "platform/testkit/requirement.h"
#include "platform/testkit/temp_dir.h"
#include "tools/filterprobe/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks filterprobe from the outside, by its exit code, its standard output and its messages.
// Probe builds a shell command, runs the program to its end and hands back a Result, while the
// messages land in a file that the test reads afterwards. Export tests feed their records through
// a shell redirect, and where the export succeeds an import reads the written file back. The
// message file has the same path from run to run, so it must be read before the next Probe call
// overwrites it. Two tests take another way: one starts a ChildProcess so that it can be killed in
// mid-run, and one calls RecordLine directly.
struct Result {
    int code = -1;
    std::string out;
};

// Runs filterprobe with the arguments (already quoted for the shell) and
// answers its exit code and standard output; standard error goes to `errFile`.
Result Probe(const std::string& args, const std::string& errFile,
             const std::string& environment = "") {
    // The environment goes in front of the program as a shell assignment, so it must end with a
    // blank, as in "TMPDIR='/x' ". The arguments may carry a redirect such as "< 'in.tsv'" because
    // the shell parses the whole string. Paths stand in single quotes and so must not contain one.
    const std::string command = environment + "'" + (testkit::BinDir() / "filterprobe").string() +
                                "' " + args + " 2>'" + errFile + "'";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    // The code is still -1 here, a value that no test expects from Probe, so a shell that could
    // not be started fails the test.
    if (pipe == nullptr)
        return r;
    std::array<char, 4096> buffer;
    std::size_t n;
    // Reads to the end of the output before pclose. A child with more output than the pipe holds
    // would otherwise block, or be cut off when the pipe is closed.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose answers the wait status of the shell, not a plain exit code, so it has to be
    // unpacked. An exit code lies between 0 and 255, which keeps -1 free for an end without one.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(FilterProbe, PrintsRecordsWithEscapes) {
    testkit::TempDir dir;
    // The quoted tab and the quoted CR LF belong to their values and come out as \t and a single
    // \n. The lone CR after x does not end the record and comes out as \r. The byte E9 is é in
    // code page 1252 and is printed as the UTF-8 pair C3 A9.
    const std::string file =
        dir.write("in.csv", "a,\"b\tc\",\"line\r\nbreak\"\r\nback\\slash,caf\xE9,x\ry\r\n");
    const Result r = Probe("import txtin.so '" + file + "' format=1", dir.file("err"));
    EXPECT_EQ(r.code, 0) << testkit::ReadFileBytes(dir.file("err"));
    EXPECT_EQ(r.out, "a\tb\\tc\tline\\nbreak\nback\\\\slash\tcaf\xC3\xA9\tx\\ry\n");
}

TEST(FilterProbe, SetsTheOptionsWithoutADialog) {
    testkit::TempDir dir;
    // With quotes=0 a quotation mark is an ordinary character, so "b;c" splits at its semicolon
    // into two values that keep one mark each. The first line therefore prints three values, not
    // two. The lines here end in a bare LF.
    const std::string file = dir.write("in.txt", "a;\"b;c\"\nd;e\n");
    const Result r = Probe("import txtin.so '" + file + "' format=101 delimiter=semicolon quotes=0",
                           dir.file("err"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "a\t\"b\tc\"\nd\te\n");
}

TEST(FilterProbe, ExitsWithTheFiltersStatusAndMessage) {
    testkit::TempDir dir;
    struct Case {
        std::string args;
        int code;
        std::string err;
    };
    // One value of 70000 characters without a delimiter. The file exists and can be opened, so its
    // status has to differ from that of the missing file.
    const std::string longFile = dir.write("long.csv", std::string(70000, 'x') + "\r\n");
    // Code 1 goes with a status from the filter, code 2 with a command line that the tool itself
    // turns down. The file x of the later cases need not exist, since the library name or the
    // option is refused. The err text is just a part of the message, found anywhere in it.
    const std::vector<Case> cases = {
        {"import txtin.so '" + dir.file("missing.csv") + "'", 1, "status 37124"},
        {"import txtin.so '" + longFile + "'", 1, "status 37127"},
        {"import nosuch.so x", 2, "not one of the filter libraries"},
        {"import txtin.so x delimiter=pipe", 2, "unknown option"},
        {"frobnicate", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Probe(c.args, dir.file("err"));
        EXPECT_EQ(r.code, c.code);
        const std::string err = testkit::ReadFileBytes(dir.file("err"));
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

TEST(FilterProbe, WarnsOfACutLine) {
    testkit::TempDir dir;
    // The line starts with one field and the loop adds 19999 more, which gives the 20000 that the
    // warning must name.
    std::string line = "0";
    for (int i = 1; i < 20000; ++i)
        line += ",0";
    const Result r =
        Probe("import txtin.so '" + dir.write("wide.csv", line + "\r\n") + "'", dir.file("err"));
    EXPECT_EQ(r.code, 1) << "values were lost";
    // The cut record is still printed. A record with n values has n - 1 tabs, so 2199 tabs mean
    // that 2200 of the 20000 values were kept.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\t'), 2199);
    EXPECT_NE(testkit::ReadFileBytes(dir.file("err")).find("warning: Record 1 has 20000 fields"),
              std::string::npos);
}

// Records in the probe's own form (UTF-8, escaped), each awkward value in
// every column: quotes, the delimiters, line breaks, a lone CR, blanks at
// either end, empty values and characters of code page 1252.
std::string AwkwardRecords() {
    // The texts are already in escaped form: "a\\tb" in the source is a, backslash, t, b, which
    // stands for a value with a real tab. The literal ending in \x9F is split before its e,
    // because e is a hex digit and would be taken into the escape. \xC3\xBF is ÿ, byte FF in code
    // page 1252, the same byte that begins the engine's line break pair.
    const std::vector<std::string> values = {"Smith",
                                             "",
                                             "a,b",
                                             "a\\tb",
                                             "a;b",
                                             "He said \"hi\"",
                                             "\"quoted\"",
                                             "\"",
                                             "x\"",
                                             "line\\nbreak",
                                             "\\n",
                                             "cr\\ronly",
                                             "  leading",
                                             "trailing  ",
                                             " ",
                                             "caf\xC3\xA9 \xE2\x82\xAC Stra\xC3\x9F"
                                             "e",
                                             "\xC3\xBF",
                                             "back\\\\slash",
                                             ",;"};
    std::string text = "One\tTwo\tThree\n";
    // Row r takes the values r, r + 1 and r + 2, wrapping round at the end. With 19 values, row 0
    // is Smith, empty, "a,b" and row 18 is ",;", Smith, empty. Each value thus meets each column
    // once, at the start, in the middle and at the end of a line.
    for (std::size_t r = 0; r < values.size(); ++r)
        text += values[r] + "\t" + values[(r + 1) % values.size()] + "\t" +
                values[(r + 2) % values.size()] + "\n";
    return text;
}

TEST(FilterProbe, ExportThenImportRoundTrips) {
    testkit::TempDir dir;
    const std::string records = AwkwardRecords();
    const std::string input = dir.write("records.tsv", records);
    // The import prints no line of field names here, so the names are dropped from what is
    // expected and the records alone are compared.
    const std::string expected = records.substr(records.find('\n') + 1);
    for (const char* delimiter : {"comma", "tab", "semicolon"}) {
        // This sets the quotes option of the export alone. The import below reads with quotes=1 in
        // both cases, so even a file written with quotes=0 must bring back values that contain the
        // delimiter, a quotation mark or a line break unchanged.
        for (const char* quotes : {"1", "0"}) {
            SCOPED_TRACE(std::string(delimiter) + " quotes=" + quotes);
            const std::string out = dir.file(std::string(delimiter) + quotes + ".txt");
            const Result e = Probe("export txtout.so '" + out + "' delimiter=" + delimiter +
                                       " quotes=" + quotes + " < '" + input + "'",
                                   dir.file("err"));
            // Stops the test at a failed export, since the import would then read a file that is
            // missing or incomplete and report a misleading second failure.
            ASSERT_EQ(e.code, 0) << testkit::ReadFileBytes(dir.file("err"));
            EXPECT_EQ(e.out, "");
            const Result i =
                Probe("import txtin.so '" + out + "' format=1 quotes=1 delimiter=" + delimiter,
                      dir.file("err"));
            ASSERT_EQ(i.code, 0) << testkit::ReadFileBytes(dir.file("err"));
            EXPECT_EQ(i.out, expected);
        }
    }
    // The temporary database is gone again.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("filterprobe."), std::string::npos);
}

// The run's temporary database is made under TMPDIR when it is set (in
// memory otherwise) and gone again after the run; a TMPDIR that cannot be
// used fails the run clearly.
TEST(FilterProbe, KeepsItsTemporaryDatabaseUnderTmpdirWhenSet) {
    testkit::TempDir dir;
    const std::string file = dir.write("in.csv", "a,b\r\n");
    const std::string scratch = dir.file("scratch");
    // The folder has to exist before the runs: is_empty throws on a missing path, and the second
    // case needs a folder that can be used.
    std::filesystem::create_directory(scratch);
    // The empty assignment leaves the test's own environment in force, so that run uses whatever
    // TMPDIR it inherits. The third case names a folder that was never made and expects code 2 and
    // no output, although the file to import is fine.
    const struct {
        std::string tmpdir;
        int code;
        std::string out;
    } cases[] = {
        {"", 0, "a\tb\n"},
        {"TMPDIR='" + scratch + "' ", 0, "a\tb\n"},
        {"TMPDIR='" + dir.file("missing") + "' ", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir);
        const Result r = Probe("import txtin.so '" + file + "'", dir.file("err"), c.tmpdir);
        EXPECT_EQ(r.code, c.code) << testkit::ReadFileBytes(dir.file("err"));
        EXPECT_EQ(r.out, c.out);
        // Holds after each case, whether the run used this folder, another place or failed.
        EXPECT_TRUE(std::filesystem::is_empty(scratch));
    }
}

// Ended by a signal in the middle of its work, even one no program can
// catch, the run's temporary database is gone again all the same: a process
// of its own removes it once the run has ended.
TEST(FilterProbe, ItsTemporaryDatabaseGoesWhenASignalEndsTheRun) {
    testkit::TempDir dir;
    std::string lines;
    // The printed records come to 438890 bytes: 238890 digits plus four more characters on each of
    // 50000 lines. That is far more than the usual 64 KiB of a Linux pipe, so the program cannot
    // finish while its output goes unread.
    for (int i = 0; i < 50000; ++i)
        lines += "a" + std::to_string(i) + ",b\r\n";
    const std::string file = dir.write("in.csv", lines);
    const std::string scratch = dir.file("scratch");
    std::filesystem::create_directory(scratch);
    const std::string tmpdir = std::getenv("TMPDIR");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        // The child inherits TMPDIR from this process, so it is changed here for the start and put
        // back straight after it. The later steps of the test then run with the former value.
        setenv("TMPDIR", scratch.c_str(), 1);
        // Its output unread, it waits once the pipe is full.
        testkit::ChildProcess probe(
            {(testkit::BinDir() / "filterprobe").string(), "import", "txtin.so", file});
        setenv("TMPDIR", tmpdir.c_str(), 1);
        // Waiting for the first record makes sure that the import has begun to print. A signal
        // sent earlier could arrive before the database was made, and the test would pass without
        // having shown anything.
        ASSERT_EQ(probe.ReadLine(), "a0\tb");
        EXPECT_FALSE(std::filesystem::is_empty(scratch)) << "its database is there meanwhile";
        ASSERT_EQ(kill(probe.Pid(), signal), 0);
        // The program must die of the signal. If it caught the signal and left with an ordinary
        // code such as 1, this check would fail.
        EXPECT_EQ(probe.Wait(), -1);
        // The removing process ends soon after the run.
        for (int wait = 0; wait < 500 && !std::filesystem::is_empty(scratch); ++wait)
            usleep(10000);
        // The loop above looks at most 500 times with 10000 microseconds between, about 5 seconds
        // in all, and ends early once the folder is empty. This check then decides, so running out
        // of time counts as a failure.
        EXPECT_TRUE(std::filesystem::is_empty(scratch));
    }
}

TEST(FilterProbe, ExportRefusesClearly) {
    testkit::TempDir dir;
    struct Case {
        std::string name, records, target;
        std::string library;
        int code;
        std::string err;
    };
    // Several cases share this target and each one checks that it does not exist, so a file left
    // by one case would also fail those after it.
    const std::string out = dir.file("out.txt");
    const std::vector<Case> cases = {
        {"no field names", "", out, "txtout.so", 2, "first line must name the fields"},
        {"a short record", "A\tB\nx\n", out, "txtout.so", 2,
         "line 2 holds 1 values; the first line names 2 fields"},
        {"an unknown escape", "A\n\\q\n", out, "txtout.so", 2, "backslash"},
        {"a character outside 1252", "A\n\xE4\xB8\xAD\n", out, "txtout.so", 2, "code page 1252"},
        {"a field named twice", "A\tA\nx\ty\n", out, "txtout.so", 1, "cannot be made"},
        {"an import filter", "A\nx\n", out, "txtin.so", 2, "not an export filter"},
        {"a target that cannot be made", "A\nx\n", dir.file("no/dir/out.txt"), "txtout.so", 1,
         "status 37124"},
        // The engine would take the value only up to the NUL.
        {"a NUL byte inside a value", std::string("A\tB\nx\ty\0z\n", 10), out, "txtout.so", 2,
         "line 2 of the records: holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites the same input file for each case, so the message and the target tested below
        // belong to these records.
        const std::string input = dir.write("in.tsv", c.records);
        const Result r =
            Probe("export " + c.library + " '" + c.target + "' < '" + input + "'", dir.file("err"));
        EXPECT_EQ(r.code, c.code);
        const std::string err = testkit::ReadFileBytes(dir.file("err"));
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(c.target)) << "nothing half-written";
    }
}

TEST(FilterProbe, ImportsATableWithItsNamesAndTypeCodes) {
    ZV_REQUIRE_CORPUS();
    testkit::TempDir dir;
    const std::string table =
        (testkit::CorpusDir() / "dbase/dbase4-memo/infused_dbase_8b.dbf").string();
    const Result r = Probe("import dbfin.so '" + table + "' format=6", dir.file("err"));
    EXPECT_EQ(r.code, 0) << testkit::ReadFileBytes(dir.file("err"));
    // The inner find gives the end of the first line, the outer one the end of the second, and the
    // + 1 keeps that line break. What is compared is the line of field names and the line with one
    // type code for each field.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1) + 1),
              "CHARACTER\tNUMERICAL\tDATE\tLOGICAL\tFLOAT\tMEMO\n56\t67\t4\t64\t227\t56\n");
    // Twelve line breaks are the two heading lines and the ten records. A line break inside a memo
    // is printed as \n in two characters and does not disturb the count.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 12) << "and its 10 records";

    const Result other = Probe("import dbfin.so '" + table + "' format=9", dir.file("err"));
    // A format that the filter does not offer counts as a usage error, hence 2, although the table
    // itself can be read.
    EXPECT_EQ(other.code, 2);
    EXPECT_NE(testkit::ReadFileBytes(dir.file("err")).find("offers no format 9"),
              std::string::npos);
}

TEST(FilterProbe, ExportsTypedFieldsToATable) {
    testkit::TempDir dir;
    // A suffix after the colon gives a field its type, and Name without one is a text field. The
    // second record ends in a tab so that it still has five values, the last one empty; without it
    // the record would be refused as too short.
    const std::string input =
        dir.write("in.tsv", "Name\tAmount:number.2\tWhen:date\tDone:yesno\tCost:money\n"
                            "one\t-1.5\t12/31/1993\tYes\t$1,200.00\n"
                            "two\t\t\tNo\t\n");
    const std::string out = dir.file("out.dbf");
    const Result e =
        Probe("export dbfout.so '" + out + "' format=5 < '" + input + "'", dir.file("err"));
    ASSERT_EQ(e.code, 0) << testkit::ReadFileBytes(dir.file("err"));
    // The widths of the front end: 19 for numbers and money, 8 for dates.
    const std::string bytes = testkit::ReadFileBytes(out);
    // A dBASE file starts with a 32-byte header, followed by a 32-byte descriptor for each field
    // with the field's width at offset 16. The size check reaches up to the width of the fifth
    // field at byte 176, so the two reads below, at byte 80 for Amount and byte 112 for When, stay
    // inside the string.
    ASSERT_GT(bytes.size(), 32u + 4 * 32 + 16);
    EXPECT_EQ(bytes[32 + 32 + 16], 19);
    EXPECT_EQ(bytes[32 + 64 + 16], 8);
    const Result i = Probe("import dbfin.so '" + out + "' format=5", dir.file("err"));
    ASSERT_EQ(i.code, 0) << testkit::ReadFileBytes(dir.file("err"));
    // The round trip does not give back the input text. Names come back in capitals, and money has
    // the same code 67 as a number and loses its sign and comma. The date is printed with
    // backslashes, which RecordLine's form doubles.
    EXPECT_EQ(i.out, "NAME\tAMOUNT\tWHEN\tDONE\tCOST\n56\t67\t4\t64\t67\n"
                     "one\t-1.50\t1993\\\\12\\\\31\tY\t1200.00\n"
                     "two\t\t\tN\t\n");
}

using testkit::Lines;

TEST(FilterProbe, ImportsWorksheetsWithTheirMakersValues) {
    struct Case {
        const char* file;
        int format;
        std::vector<std::string> lines; // the first lines printed
    };
    const std::string texts = "16\t16\t16\t16\t16";
    // The expected lines begin with the column letters and the type codes, then come the first
    // rows. Every column has code 16, also where it holds numbers or dates. A row may print fewer
    // values than there are columns: the one starting with BIFF2 has 3 of 16.
    const std::vector<Case> cases = {
        {"excel/biff2/edr_as3xls_BIFF2.xls",
         12,
         {"A\tB\tC\tD\tE", texts, "1\tHi\t10.22\t14.754317602356753\t21.04107572533686",
          "2\tHow\t02/22/2007\t14.754317602356753\t43.04107572533686",
          "3\tare\t01/19/2002\t14.754317602356753\t65.04107572533687",
          "4\tyou doing\tSaturday\t14.754317602356753\t87.04107572533687"}},
        {"excel/biff2/edr_Test_git_issue_368_ixfe.xls",
         12,
         {"A\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK\tL\tM\tN\tO\tP",
          "16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16\t16",
          "BIFF2\t1234.5678\t1234", "BIFF2!\t8765.4321\t4321"}},
        {"excel/biff3/edr_Test_git_issue_466_biff3.xls",
         13,
         {"A\tB\tC\tD\tE", texts, "#DIV/0!\t#N/A\t#VALUE!\t#NAME?\t#REF!",
          "#DIV/0!\t#N/A\t#VALUE!\t#NAME?\t#REF!"}},
        {"lotus/wks/sheetjs_write_L1.wks",
         10,
         {"A\tB\tC\tD", "16\t16\t16\t16", "1\t2\t3", "1\t0\t \tsheetjs",
          "foo\tbar\t02/19/2014\t0.30000000000000004", "baz\t \tqux"}},
        {"lotus/wk3/opf_PEYTREND.WK3",
         11,
         {"A\tB\tC\tD\tE", texts, "NO\tDATE\tVMC5_10\tVMC15_20\tVMC30_35"}},
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = Probe("import wksin.so '" + (testkit::CorpusDir() / c.file).string() +
                                   "' format=" + std::to_string(c.format),
                               dir.file("err"));
        ASSERT_EQ(r.code, 0) << testkit::ReadFileBytes(dir.file("err"));
        const std::vector<std::string> lines = Lines(r.out);
        // Must stop the test when too few lines came back, because the next line takes
        // c.lines.size() elements from the front and would run past the end.
        ASSERT_GE(lines.size(), c.lines.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.lines.size()), c.lines);
    }
    // One sheet in each of its kinds prints the same.
    for (const std::vector<std::pair<const char*, int>>& kinds :
         {std::vector<std::pair<const char*, int>>{{"excel/biff2/edr_as3xls_BIFF2.xls", 12},
                                                   {"excel/biff3/edr_as3xls_BIFF3.xls", 13},
                                                   {"excel/biff4/edr_as3xls_BIFF4.xls", 14}},
          {{"lotus/wks/sheetjs_write_L1.wks", 10},
           {"lotus/wk1/sheetjs_write_L2.wk1", 10},
           {"lotus/wk3/sheetjs_write_L3.wk3", 11}}}) {
        std::string first;
        for (const auto& [file, format] : kinds) {
            SCOPED_TRACE(file);
            const Result r = Probe("import wksin.so '" + (testkit::CorpusDir() / file).string() +
                                       "' format=" + std::to_string(format),
                                   dir.file("err"));
            ASSERT_EQ(r.code, 0) << testkit::ReadFileBytes(dir.file("err"));
            // The first kind of the group sets the text and then compares equal to itself; the
            // real comparison starts with the second file.
            if (first.empty())
                first = r.out;
            EXPECT_EQ(r.out, first);
        }
    }
    // A later kind is refused by name.
    const Result refused = Probe(
        "import wksin.so '" + (testkit::CorpusDir() / "excel/refuse/poi_testEXCEL_5.xls").string() +
            "' format=14",
        dir.file("err"));
    // The refusal comes from the filter, so the code is 1. The empty output shows that neither
    // names nor records were printed before it.
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(testkit::ReadFileBytes(dir.file("err")).find("Excel 5 or later"), std::string::npos);
}

TEST(FilterProbe, ExportsTypedFieldsToEveryWorksheetKind) {
    testkit::TempDir dir;
    // Numbers, money and dates go as their values ("$1,200.00" as 1200), an
    // empty number as no cell.
    const std::string input =
        dir.write("in.tsv", "Name\tAmount:number.2\tWhen:date\tDone:yesno\tCost:money\n"
                            "one\t-1.5\t12/31/1993\tYes\t$1,200.00\n"
                            "two\t\t\tNo\t\n");
    // Every format writes a file of its own and is read back under the same number, so a mismatch
    // points to one kind.
    for (int format = 10; format <= 14; ++format) {
        SCOPED_TRACE(format);
        const std::string out = dir.file("out" + std::to_string(format));
        const Result e = Probe("export wksout.so '" + out + "' format=" + std::to_string(format) +
                                   " < '" + input + "'",
                               dir.file("err"));
        ASSERT_EQ(e.code, 0) << testkit::ReadFileBytes(dir.file("err"));
        const Result i = Probe("import wksin.so '" + out + "' format=" + std::to_string(format),
                               dir.file("err"));
        ASSERT_EQ(i.code, 0) << testkit::ReadFileBytes(dir.file("err"));
        // The field names are not kept: columns come back as A to E, all with code 16. The number
        // is -1.5 and not -1.50, since the cell holds the value and not its two decimals. In the
        // second record the empty Amount reads as one blank, the empty When as an empty value, and
        // the empty Cost at the end is not printed.
        EXPECT_EQ(i.out, "A\tB\tC\tD\tE\n16\t16\t16\t16\t16\n"
                         "one\t-1.5\t12/31/1993\tYes\t1200\n"
                         "two\t \t\tNo\n");
    }
}

TEST(FilterProbe, RecordLineEscapes) {
    // In the raw record a line feed separates values and becomes the tab, while the pair FF 01 is
    // a line break inside a value and becomes \n. The literal is split before c because c is a hex
    // digit and would join the \x01.
    EXPECT_EQ(filterprobe::RecordLine("a\nb\xFF\x01"
                                      "c\\\t\r"),
              "a\tb\\nc\\\\\\t\\r");
    EXPECT_EQ(filterprobe::RecordLine(""), "");
    // A lone separator means two empty values, so one tab must remain; an empty record, as above,
    // gives an empty line.
    EXPECT_EQ(filterprobe::RecordLine("\n"), "\t");
}

} // namespace
