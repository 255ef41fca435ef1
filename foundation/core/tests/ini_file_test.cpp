// The INI file: named after the program, kept in the configuration directory.
#include <gtest/gtest.h>

#include "foundation/core/ini_file.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ConfigDirectory() {
    // The test run has to set XDG_CONFIG_HOME, because the string is built directly from its
    // value.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/zevra";
}

TEST(IniFile, IsNamedAfterTheProgramFile) {
    struct Case {
        const char* program;
        const char* ini;
    };
    // Both kinds of slash end the directory part. A dot in a directory name, as in a.b, is no
    // extension, nor is the leading dot of .hidden. Upper and lower case are kept.
    const Case cases[] = {
        {"/opt/zevra/zvwin", "zvwin.ini"},     {"/opt/zevra/OTHER.EXE", "OTHER.ini"},
        {"C:\\ZEVRA\\ZVWIN.EXE", "ZVWIN.ini"}, {"/home/a.b/program name", "program name.ini"},
        {"/usr/bin/.hidden", ".hidden.ini"},   {"zvwin", "zvwin.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cIniFile::NameFor(c.program).Str(), c.ini) << c.program;
    // The running program: this test binary.
    EXPECT_EQ(cIniFile().GetFile().Str(), "foundation_tests.ini");
}

TEST(IniFile, LivesInTheConfigurationDirectoryAndExistsOnceWritten) {
    cIniFile ini(cString("/opt/zevra/OTHER.EXE"));
    EXPECT_EQ(ini.GetFullPath().Str(), ConfigDirectory() + "/OTHER.ini");
    // Building the object creates no file; the first write does. The check needs a configuration
    // directory without an OTHER.ini from before.
    EXPECT_FALSE(ini.Exists());
    ini.WriteString(kIniSection, "MRUFile1", "/data/a.zdb");
    EXPECT_TRUE(ini.Exists());
    EXPECT_TRUE(std::filesystem::exists(ConfigDirectory() + "/OTHER.ini"));
    cString value;
    // File names that differ only in case are different files, while the key below is found in
    // lower case.
    EXPECT_TRUE(cIniFile(cString("/elsewhere/other.exe")).GetFile() != ini.GetFile());
    ASSERT_TRUE(ini.GetString(kIniSection, "mrufile1", value));
    EXPECT_EQ(value.Str(), "/data/a.zdb");
}

} // namespace
