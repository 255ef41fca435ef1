// Names that code page 1252 cannot hold: their aliases, the file calls that
// take an alias for the real file, and the texts that show the real name.
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "Łódź Straße" in UTF-8: Ł and ź have no byte in 1252, ó and ß have.
const std::string kLodz = "\xc5\x81\xc3\xb3"
                          "d\xc5\xba Stra\xc3\x9f"
                          "e";
// The same stem as the system writes 1252 for the letters it can hold.
const std::string kLodzHint = "_\xf3"
                              "d_ Stra\xdf"
                              "e";

TEST(FileNames, EachPartOf1252IsKeptAndTheRestGetsOneStableAlias) {
    struct Case {
        std::string real;     // UTF-8 (or any bytes), as the file system has it
        std::string expected; // the system's name; "*" stands for the alias
        std::string aliased;  // the real text behind the alias
    };
    const std::vector<Case> cases = {
        // Names 1252 holds are the same names, byte for byte.
        {"/data/caf\xc3\xa9 au lait.zdb", "/data/caf\xe9 au lait.zdb", ""},
        {"/data/Sales 2024.ZDB", "/data/Sales 2024.ZDB", ""},
        // The extension stays visible when 1252 holds it.
        {"/data/" + kLodz + ".zdb", "/data/*.zdb", kLodz},
        // A folder gets its own alias; the names under it stay as they are.
        {"/home/u\xc5\xbcytkownik/Sales.zdb", "/home/*/Sales.zdb", "u\xc5\xbcytkownik"},
        // An extension 1252 cannot hold: the whole name.
        {"/data/notes.\xc5\xbc", "/data/*", "notes.\xc5\xbc"},
        // A leading dot is no extension.
        {"/data/.\xc5\xbc"
         "a",
         "/data/*",
         ".\xc5\xbc"
         "a"},
        // U+0081 is the byte that marks aliases: a real name holding it is
        // given one too, so no alias can be mistaken for a real name.
        {"/data/\xc2\x81"
         "1\xc2\x81.zdb",
         "/data/*.zdb",
         "\xc2\x81"
         "1\xc2\x81"},
        // Bytes that are no UTF-8 (a name made in another encoding).
        {"/data/caf\xe9.zdb", "/data/*.zdb", "caf\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.real);
        const std::string name = win::SystemFileName(c.real);
        EXPECT_EQ(win::FileSystemName(name), c.real);
        // Asking again gives the same alias: stable for the whole run.
        EXPECT_EQ(win::SystemFileName(c.real), name);
        const std::size_t star = c.expected.find('*');
        if (star == std::string::npos) {
            EXPECT_EQ(name, c.expected);
            EXPECT_FALSE(win::HoldsAlias(name));
            continue;
        }
        ASSERT_TRUE(win::HoldsAlias(name));
        const std::string tail = c.expected.substr(star + 1);
        ASSERT_EQ(name.compare(0, star, c.expected, 0, star), 0) << name;
        ASSERT_GE(name.size(), star + tail.size());
        ASSERT_EQ(name.compare(name.size() - tail.size(), tail.size(), tail), 0) << name;
        const std::string alias = name.substr(star, name.size() - star - tail.size());
        // One token: marker, hint, "~", number, marker; nothing a path
        // parser would split (no "/", no ".").
        EXPECT_EQ(alias.front(), '\x81');
        EXPECT_EQ(alias.back(), '\x81');
        EXPECT_EQ(alias.find_first_of("/."), std::string::npos) << alias;
        EXPECT_EQ(win::FileSystemName(alias), c.aliased);
    }
    // The hint is the name as far as 1252 holds it.
    const std::string lodz = win::SystemFileName(kLodz);
    EXPECT_EQ(lodz.rfind("\x81" + kLodzHint + "~", 0), 0u) << lodz;
    // Two names with the same hint have two aliases.
    const std::string other = win::SystemFileName("\xc4\xbd\xc3\xb3"
                                                  "d\xc5\xba Stra\xc3\x9f"
                                                  "e");
    EXPECT_NE(other, lodz);
    EXPECT_EQ(other.rfind("\x81" + kLodzHint + "~", 0), 0u) << other;
}

TEST(FileNames, AnotherExtensionOnAnAliasNamesTheCompanionFile) {
    const std::string database = win::SystemFileName("/data/" + kLodz + ".zdb");
    std::string index = database.substr(0, database.size() - 3) + "zdx";
    EXPECT_EQ(win::FileSystemName(index), "/data/" + kLodz + ".zdx");
    EXPECT_EQ(win::SystemFileName("/data/" + kLodz + ".zdx"), index);
}

TEST(FileNames, AnAliasNeverGivenNamesNoFile) {
    testkit::TempDir dir;
    // A real file whose name reads like an alias this run never gave.
    const std::string lookalike = "\xc2\x81"
                                  "x~999999\xc2\x81.zdb";
    std::ofstream(dir.path() / lookalike) << "someone else's";
    const std::string system = win::SystemFileName(dir.path().string()) + "/\x81x~999999\x81.zdb";
    std::string path = "unchanged";
    EXPECT_FALSE(win::FileSystemName(system, path));
    EXPECT_EQ(path, "");
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile(system.c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2u);
    EXPECT_EQ(_lopen(system.c_str(), OF_READ), HFILE_ERROR);
    // The lookalike is reached through its own alias.
    const std::string own = win::SystemFileName((dir.path() / lookalike).string());
    EXPECT_NE(own, system);
    const HFILE file = _lopen(own.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char bytes[32] = {};
    EXPECT_EQ(_lread(file, bytes, sizeof bytes), 14u);
    _lclose(file);
}

TEST(FileNames, EveryFileCallTakesTheAliasForTheRealFile) {
    testkit::TempDir dir;
    const fs::path folder = dir.path() / ("Dzia\xc5\x82 " + kLodz);
    fs::create_directory(folder);
    const fs::path real = folder / (kLodz + ".zdb");
    const std::string name = win::SystemFileName(real.string());

    const HFILE made = _lcreat(name.c_str(), 0);
    ASSERT_NE(made, HFILE_ERROR);
    EXPECT_EQ(_lwrite(made, "abc", 3), 3u);
    _lclose(made);
    EXPECT_EQ(testkit::ReadFileBytes(real), "abc");

    OFSTRUCT of{};
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_EXIST), 1);
    // The full name it hands back is the alias again, never "?".
    EXPECT_EQ(std::string(of.szPathName), name);
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_PARSE), 0);
    EXPECT_EQ(std::string(of.szPathName), name);
    const HFILE reopened = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_NE(reopened, HFILE_ERROR);
    _lclose(reopened);
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(real));

    // A temporary folder of such a name.
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", folder.c_str(), 1);
    char temp[win::kTempFileNameMax] = {};
    const int number = GetTempFileName(0, "ZV", 0, temp);
    setenv("TMPDIR", saved.c_str(), 1);
    ASSERT_NE(number, 0);
    EXPECT_TRUE(win::HoldsAlias(temp));
    EXPECT_TRUE(fs::exists(win::FileSystemName(temp)));
}

TEST(FileNames, TextsShowTheRealNamesAndEngineTextsGiveTheAliasesBack) {
    const std::string real = "/data/" + kLodz + ".zdb";
    const std::string name = win::SystemFileName(real);
    const std::string shown = "Can't find " + name + ".";
    EXPECT_EQ(win::RealNamesUtf8(shown), "Can't find " + real + ".");
    const std::u16string wide = win::RealNamesUtf16(shown);
    EXPECT_NE(wide.find(u"\u0141\u00f3d\u017a Stra\u00dfe.zdb"), std::u16string::npos);
    // Text with no alias reads as code page 1252 always did; a lone marker
    // byte is shown as the character it stands for.
    EXPECT_EQ(win::RealNamesUtf8("caf\xe9 \x81"), "caf\xc3\xa9 \xc2\x81");
    EXPECT_EQ(win::RealNamesUtf16("\x80 5"), u"\u20ac 5");
    // A message of the engine that names the file gives the alias back, so
    // that the program shows the real name again.
    const std::string engine = win::SystemTextFromUtf8(real + " is not a database.");
    EXPECT_EQ(engine, name + " is not a database.");
    EXPECT_EQ(win::SystemTextFromUtf8("Pr\xc3\xbc"
                                      "fung \xc5\xbb"),
              "Pr\xfc"
              "fung ?");
}

} // namespace
