/*
 * Checks reading and writing of ini files and the directories they live in. Most tests use one
 * file in the fixture's temporary directory, write it through the profile calls or prepare it
 * directly, then compare both the answers and the exact bytes left in the file. Callers pass and
 * receive 1252 text while files are written in UTF-8, so accented letters test the conversion both
 * ways. Some tests use the real configuration directory, which needs XDG_CONFIG_HOME to be set for
 * the run.
 */
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Callers pass the answer plus one, because the length leaves out the list's final zero: a and b
// fill five bytes, the answer is 4, and the list shows as "a|b||".
std::string List(const char* buffer, int length) {
    // A double-zero list shown with "|" for each zero.
    std::string out(buffer, static_cast<std::size_t>(length));
    for (char& c : out)
        if (c == '\0')
            c = '|';
    return out;
}

class Profile : public ::testing::Test {
protected:
    // Only the path is made here; the file does not exist until a test writes it, and one test
    // depends on that.
    void SetUp() override { mFile = mDir.file("test.ini"); }
    testkit::TempDir mDir;
    std::string mFile;
};

TEST_F(Profile, WindowsDirectoryIsTheConfigurationDirectory) {
    char buffer[512];
    const UINT n = GetWindowsDirectory(buffer, sizeof buffer);
    const std::string expected = std::string(std::getenv("XDG_CONFIG_HOME")) + "/zevra";
    EXPECT_EQ(std::string(buffer, n), expected);
    struct stat st;
    // The call makes the directory as well as naming it, open to its owner alone.
    ASSERT_EQ(stat(buffer, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    char tiny[4];
    // A buffer that is too small gets the size needed as the answer, one more than the length
    // because of the closing zero.
    EXPECT_EQ(GetWindowsDirectory(tiny, sizeof tiny), expected.size() + 1);
}

TEST_F(Profile, TheUsersDataFolderIsMadeWithItsParents) {
    // Neither deep nor data exists yet, so the call has to make the whole chain of folders.
    const std::string base = mDir.file("deep/data");
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    char buffer[512];
    const UINT n = GetUserDataDirectory(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), base + "/zevra");
    struct stat st;
    ASSERT_EQ(stat(buffer, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    char tiny[4];
    EXPECT_EQ(GetUserDataDirectory(tiny, sizeof tiny), n + 1);
    EXPECT_EQ(tiny[0], '\0');
    // Without the variable, the folder under the home folder.
    unsetenv("XDG_DATA_HOME");
    // The inner call fills the buffer while the arguments are worked out; the string copies from
    // it only afterwards.
    EXPECT_EQ(std::string(buffer, GetUserDataDirectory(buffer, sizeof buffer)),
              std::string(std::getenv("HOME")) + "/.local/share/zevra");
}

TEST_F(Profile, RoundTripWithBlanksAnd1252Bytes) {
    const char* value = "caf\xE9 au lait \x80 5";
    ASSERT_TRUE(WritePrivateProfileString("Drinks", "Morning", value, mFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Drinks", "Evening", "tea", mFile.c_str()));
    char buffer[64];
    // Section and key are found whatever their case, here drinks and MORNING.
    EXPECT_EQ(
        GetPrivateProfileString("drinks", "MORNING", "", buffer, sizeof buffer, mFile.c_str()),
        static_cast<int>(std::strlen(value)));
    EXPECT_STREQ(buffer, value);
    // Quotes keep the blanks at the ends that reading would trim.
    ASSERT_TRUE(WritePrivateProfileString("Drinks", "Padded", "\"  x  \"", mFile.c_str()));
    GetPrivateProfileString("Drinks", "Padded", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_STREQ(buffer, "  x  ");
    // Replacing keeps one line for the key.
    ASSERT_TRUE(WritePrivateProfileString("DRINKS", "morning", "coffee", mFile.c_str()));
    // The names keep the spelling they were first written with and the changed line keeps its
    // place. The quotes stay in the file and are taken off only by reading.
    EXPECT_EQ(testkit::ReadFileBytes(mFile),
              "[Drinks]\nMorning=coffee\nEvening=tea\nPadded=\"  x  \"\n");
    // The key is there but its text is no number, which gives 0; the default of 7 is only for a
    // missing key, as in the next line.
    EXPECT_EQ(GetPrivateProfileInt("Drinks", "Morning", 7, mFile.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Drinks", "Missing", 7, mFile.c_str()), 7u);
}

TEST_F(Profile, NamesWithBlanksAtTheirEndsReadWhatWasWrittenUnderThem) {
    // Writing takes the names without their blanks; reading must too.
    struct Case {
        const char* section;
        const char* key;
    } cases[] = {{"Units ", "key "}, {" Units", "  key"}, {"\tUnits\t", "key\t"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, "written", mFile.c_str()));
        char buffer[32];
        EXPECT_EQ(
            GetPrivateProfileString(c.section, c.key, "", buffer, sizeof buffer, mFile.c_str()), 7);
        EXPECT_STREQ(buffer, "written");
        // The bare names must find the same entry, which shows that the blanks were dropped and
        // not stored.
        EXPECT_EQ(GetPrivateProfileString("Units", "key", "", buffer, sizeof buffer, mFile.c_str()),
                  7);
    }
    // The three rounds wrote to one key, so a single section with a single line remains.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[Units]\nkey=written\n");
}

TEST_F(Profile, DefaultsWhenMissing) {
    char buffer[32];
    // The default loses its blanks at the end too: ten characters go in and eight come back.
    EXPECT_EQ(
        GetPrivateProfileString("None", "Key", "fallback  ", buffer, sizeof buffer, mFile.c_str()),
        8);
    EXPECT_STREQ(buffer, "fallback");
    EXPECT_EQ(GetPrivateProfileString("None", "Key", nullptr, buffer, sizeof buffer, mFile.c_str()),
              0);
    EXPECT_STREQ(buffer, "");
    // Reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(mFile));
}

TEST_F(Profile, EnumeratesSectionsAndKeys) {
    mDir.write("test.ini", "; comment\n[One]\na=1\nb=2\n\n[Two]\nc=3\n[one]\nd=4\n");
    char buffer[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, mFile.c_str());
    // Sections are listed as they stand in the file, so a repeated name appears again in its own
    // spelling.
    EXPECT_EQ(List(buffer, n + 1), "One|Two|one||");
    n = GetPrivateProfileString("ONE", nullptr, "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_EQ(List(buffer, n + 1), "a|b||"); // the first section of the name counts
    n = GetPrivateProfileString("Three", nullptr, "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, TruncatesAsWindowsDoes) {
    mDir.write("test.ini", "[S]\nlong=0123456789\nkey2=x\n");
    char buffer[6];
    // Six bytes hold five characters and the closing zero.
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", buffer, sizeof buffer, mFile.c_str()), 5);
    EXPECT_STREQ(buffer, "01234");
    // A list that does not fit answers size - 2 and ends in two zeros.
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, mFile.c_str()), 4);
    // The list would need ten bytes for long and key2. Only four characters fit before the two
    // zeros that must end it, so the answer is 6 - 2 = 4.
    EXPECT_EQ(List(buffer, 6), "long||");
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", buffer, 0, mFile.c_str()), 0);
}

TEST_F(Profile, DeletesKeysAndSections) {
    mDir.write("test.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    // A null text deletes the key; a null key, as in the next write, deletes the section with all
    // its lines.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", nullptr, mFile.c_str()));
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[A]\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, mFile.c_str()));
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileString("B", "new", "4", mFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "k", "5", mFile.c_str()));
    // A new key goes to the end of its section, and a new section to the end of the file after a
    // blank line.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[B]\nz=3\nnew=4\n\n[C]\nk=5\n");
}

TEST_F(Profile, RefusesTextsThatWouldChangeTheFilesShape) {
    mDir.write("test.ini", "[A]\nx=1\n");
    // A line break in the text would add a section of its own. In names, a bracket, an equals
    // sign, a leading semicolon or nothing but blanks would make a line that reads back as
    // something else.
    struct Case {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {{"A", "x", "1\n[Evil]\nk=v"},
                 {"A\n", "x", "1"},
                 {"A]", "x", "1"},
                 {"A", "x=y", "1"},
                 {"A", ";x", "1"},
                 {"A", " ", "1"},
                 {"", "x", "1"}};
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.text, mFile.c_str()))
            << c.section << "/" << c.key;
    // A refused write leaves the file as it was, byte for byte.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[A]\nx=1\n");
}

TEST_F(Profile, WriteIsAtomicAndKeepsLineEndsAndMode) {
    mDir.write("test.ini", "[A]\r\nx=1\r\n");
    chmod(mFile.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "two words", mFile.c_str()));
    // The added line takes the CR LF ends that the file already uses.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[A]\r\nx=1\r\ny=two words\r\n");
    struct stat st;
    ASSERT_EQ(stat(mFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing is left beside the file.
    int entries = 0;
    // Only the ini file itself may be counted; a temporary file left by the write would make it
    // two.
    for (const auto& e : std::filesystem::directory_iterator(mDir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(Profile, UnwritableDirectoryFailsAndKeepsTheFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    mDir.write("test.ini", "[A]\nx=1\n");
    // The file itself stays writable and only its directory is closed. The write must fail all the
    // same, because a new file cannot be made beside the old one to replace it.
    chmod(mDir.path().c_str(), 0500);
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", mFile.c_str()));
    // Opened again so that the temporary directory can be cleaned up.
    chmod(mDir.path().c_str(), 0700);
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[A]\nx=1\n");
}

TEST_F(Profile, WinIniAndBareNamesLiveInTheWindowsDirectory) {
    ASSERT_TRUE(WriteProfileString("intl", "sDecimal", ","));
    char buffer[8];
    EXPECT_EQ(GetProfileString("Intl", "sdecimal", ".", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, ",");
    char dir[512];
    GetWindowsDirectory(dir, sizeof dir);
    EXPECT_TRUE(std::filesystem::exists(std::string(dir) + "/win.ini"));
    // A name without a directory belongs to the Windows directory, not to the working directory.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "zvwin.ini"));
    EXPECT_TRUE(std::filesystem::exists(std::string(dir) + "/zvwin.ini"));
}

TEST_F(Profile, FilesAreWrittenInUtf8AndOld1252FilesAreStillRead) {
    // The 1252 text "Müller, café, 5 €" and what it is in UTF-8.
    const std::string text1252 = "M\xfcller, caf\xe9, 5 \x80";
    const std::string text8 = "M\xc3\xbcller, caf\xc3\xa9, 5 \xe2\x82\xac";
    // The literal is split because a hex escape takes every hex digit that follows: an e straight
    // after \xdf would become part of the number.
    ASSERT_TRUE(WritePrivateProfileString("Stra\xdf"
                                          "e",
                                          "Name", text1252.c_str(), mFile.c_str()));
    const std::string bytes = testkit::ReadFileBytes(mFile);
    EXPECT_TRUE(win::IsValidUtf8(bytes));
    EXPECT_EQ(bytes, "[Stra\xc3\x9f"
                     "e]\nName=" +
                         text8 + "\n");
    char buffer[64];
    GetPrivateProfileString("STRASSE", "name", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_STREQ(buffer, "") << "a section is found by its own name, not a spelling of it";
    GetPrivateProfileString("Stra\xdf"
                            "e",
                            "name", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_EQ(std::string(buffer), text1252);

    // A file an older version wrote in 1252 reads the same, section and key
    // names included; its next change stores it whole in UTF-8.
    const std::string old = "[Stra\xdf"
                            "e]\r\nName=" +
                            text1252 + "\r\nCity=K\xf6ln\r\n";
    mDir.write("test.ini", old);
    GetPrivateProfileString("Stra\xdf"
                            "e",
                            "Name", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_EQ(std::string(buffer), text1252);
    const int keys = GetPrivateProfileString("Stra\xdf"
                                             "e",
                                             nullptr, "", buffer, sizeof buffer, mFile.c_str());
    // Keys come back in 1252 from the old file as well, in the order of their lines.
    EXPECT_EQ(List(buffer, keys + 1), "Name|City||");
    ASSERT_TRUE(WritePrivateProfileString("Stra\xdf"
                                          "e",
                                          "Zip", "50667", mFile.c_str()));
    // Adding Zip rewrites the lines it did not touch: Name and City are now UTF-8 too, and the CR
    // LF ends are kept.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[Stra\xc3\x9f"
                                             "e]\r\nName=" +
                                                 text8 + "\r\nCity=K\xc3\xb6ln\r\nZip=50667\r\n");
    GetPrivateProfileString("Stra\xdf"
                            "e",
                            "City", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_STREQ(buffer, "K\xf6ln");

    // A byte order mark in front is no part of the first line.
    mDir.write("test.ini", "\xef\xbb\xbf[A]\nx=1\n");
    // Were the mark taken as part of the line, [A] would not be seen as a section and the answer
    // would be the default, 0.
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, mFile.c_str()), 1u);
}

TEST_F(Profile, APathIsKeptByItsRealNameAndComesBackAsItsAlias) {
    // The path has letters that 1252 lacks, so it can reach callers only under an alias.
    const std::string real = "/home/u\xc5\xbcytkownik/\xc5\x81\xc3\xb3"
                             "d\xc5\xba.zdb";
    const std::string alias = win::SystemFileName(real);
    ASSERT_TRUE(win::HoldsAlias(alias));
    ASSERT_TRUE(WritePrivateProfileString("Zevra", "MRUFile1", alias.c_str(), mFile.c_str()));
    // The file holds the real name, which means the same in any later run.
    EXPECT_EQ(testkit::ReadFileBytes(mFile), "[Zevra]\nMRUFile1=" + real + "\n");
    char buffer[256];
    GetPrivateProfileString("Zevra", "MRUFile1", "", buffer, sizeof buffer, mFile.c_str());
    EXPECT_EQ(std::string(buffer), alias);
    // A real name left by an earlier run is given its alias as it is read.
    const std::string earlier = "/data/\xc4\x8c"
                                "esk\xc3\xbd.zdb"; // "Český"
    mDir.write("test.ini", "[Zevra]\nMRUFile2=" + earlier +
                               "\nName=\xc4\x8c"
                               "ech\n");
    GetPrivateProfileString("Zevra", "MRUFile2", "", buffer, sizeof buffer, mFile.c_str());
    // The alias may take any form; what counts is that it leads back to the real name.
    EXPECT_EQ(win::FileSystemName(buffer), earlier);
    // A text that is no path loses only what 1252 cannot hold.
    GetPrivateProfileString("Zevra", "Name", "", buffer, sizeof buffer, mFile.c_str());
    // The first letter has no place in 1252 and becomes a question mark; the rest is kept.
    EXPECT_STREQ(buffer, "?ech");
}

} // namespace
