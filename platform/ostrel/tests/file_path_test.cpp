/*
 * Checks how a path text is cut into its parts, rebuilt with another extension, compared, and
 * looked up on disk. The cFilePath constructor does the parsing and throws cFileException for a
 * text it refuses, so a path object that exists has been parsed. Tables drive the parsing tests,
 * while the existence test works on real files in a temporary directory.
 */
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/file_path.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

TEST(FilePath, SplitsDosAndLinuxFormsByTheFileSupportsRule) {
    struct Case {
        const char* text;
        const char* drive;
        const char* directory;
        const char* fileName;
        const char* name;
        const char* extension;
        SHORT driveNumber;
    };
    // In these rows drive, directory and file name join up to the full text, and the name keeps
    // its dot: "FILE." plus "TXT" is "FILE.TXT". The drive number counts from A as 1, so C is 3; a
    // server gives -1 and no drive gives 0. A dot in a directory, as in "archive.v2", starts no
    // extension.
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT", "C:", "\\DIR\\", "FILE.TXT", "FILE.", "TXT", 3},
        {"\\\\SERVER\\SHARE\\FILE", "\\\\SERVER\\", "SHARE\\", "FILE", "FILE", "", -1},
        {"/home/u/Sales Figures.zdb", "", "/home/u/", "Sales Figures.zdb", "Sales Figures.", "zdb",
         0},
        {"/data/A Long Database Name.ZDB", "", "/data/", "A Long Database Name.ZDB",
         "A Long Database Name.", "ZDB", 0},
        {"/data/archive.v2/notes", "", "/data/archive.v2/", "notes", "notes", "", 0},
        {"report.zdb", "", "", "report.zdb", "report.", "zdb", 0},
    };
    for (const Case& c : cases) {
        const cFilePath path{cString(c.text)};
        EXPECT_EQ(path.GetFullPath().Str(), c.text);
        EXPECT_EQ(path.GetDrive().Str(), c.drive) << c.text;
        EXPECT_EQ(path.GetDirectory().Str(), c.directory) << c.text;
        EXPECT_EQ(path.GetFileName().Str(), c.fileName) << c.text;
        EXPECT_EQ(path.GetName().Str(), c.name) << c.text;
        EXPECT_EQ(path.GetExtension().Str(), c.extension) << c.text;
        EXPECT_EQ(path.GetDriveNumber(), c.driveNumber) << c.text;
    }
}

TEST(FilePath, RefusedNamesThrowTheParsersCode) {
    struct Case {
        const char* text;
        WORD code;
    };
    // "LONGFILENAME" has twelve characters before its dot and is refused with 16, although longer
    // names behind "/" are accepted in the table above.
    const Case cases[] = {{"LONGFILENAME.TXT", 16}, {"\\A\\B:C", 15}, {"C:\\\\X", 15}};
    for (const Case& c : cases) {
        try {
            cFilePath path{cString(c.text)};
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const cFileException& e) {
            EXPECT_EQ(e.GetCode(), c.code) << c.text;
        }
    }
}

TEST(FilePath, BuildsTheCompanionNameAndComparesExtensionsWithoutCase) {
    const cFilePath database{cString("/data/Sales Figures.zdb")};
    // The extension is passed without a dot, and the result is a new path; database is compared
    // again below with its old extension.
    const cFilePath index = database.WithExtension(cString("zdx"));
    EXPECT_EQ(index.GetFullPath().Str(), "/data/Sales Figures.zdx");
    const cFilePath bare{cString("/data/Sales")};
    // With no extension to replace, the dot is added too.
    EXPECT_EQ(bare.WithExtension(cString("zdb")).GetFullPath().Str(), "/data/Sales.zdb");

    EXPECT_TRUE(database.IsEqual(cFilePath{cString("/data/Sales Figures.ZDB")}));
    // Paths that are equal must hash alike, so the hash has to ignore the extension's case as
    // well.
    EXPECT_EQ(database.Hash(), cFilePath{cString("/data/Sales Figures.ZDB")}.Hash());
    // Only the extension is compared without case; a different case in the name makes another
    // path.
    EXPECT_FALSE(database.IsEqual(cFilePath{cString("/data/sales figures.zdb")}));
}

TEST(FilePath, ExistsForFilesAndDirectories) {
    testkit::TempDir dir;
    const std::string file = dir.write("My Data.zdb", "x");
    EXPECT_TRUE(cFilePath{cString(file)}.Exists());
    EXPECT_TRUE(cFilePath{cString(dir.path().string())}.Exists());
    EXPECT_FALSE(cFilePath{cString(dir.file("missing.zdb"))}.Exists());
    EXPECT_FALSE(cFilePath().Exists());

    // A file that is there but may not be read still exists.
    const std::string locked = dir.write("locked.zdb", "x");
    ::chmod(locked.c_str(), 0);
    // Mode 0 takes away read permission, so a check that opened the file would fail for an
    // ordinary user.
    EXPECT_TRUE(cFilePath{cString(locked)}.Exists());
}
