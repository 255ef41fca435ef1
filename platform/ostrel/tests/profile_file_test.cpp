/*
 * Checks that settings written through cProfileFile come back whole, and that missing or refused
 * entries do no harm. A read reports whether the key was found and fills the target only then, so
 * a caller can preset a default. Texts that could not be stored as one line of the file are
 * refused with cFileException. The first two tests write to their own named files, the last to the
 * Windows profile.
 */
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/profile_file.h"

#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <string>

TEST(ProfileFile, RoundTripsStringsAndNumbers) {
    cProfileFile ini(cString("ostrel_test.ini"));
    const cString section("Zevra");
    ini.WriteString(section, cString("DefaultPath"), cString("/home/u/My Data/"));
    ini.WriteString(section, cString("NetworkID"), cString("caf\xE9 \x80"));
    ini.WriteString(section, cString("Empty"), cString(""));
    ini.WriteLong(section, cString("Units"), -1);
    ini.WriteString(section, cString("Long"), cString(std::string(3000, 'L')));

    cString value("before");
    ASSERT_TRUE(ini.GetString(section, cString("defaultpath"), value)); // keys without case
    EXPECT_EQ(value.Str(), "/home/u/My Data/");
    ASSERT_TRUE(ini.GetString(section, cString("NetworkID"), value));
    EXPECT_EQ(value.Str(), "caf\xE9 \x80");
    ASSERT_TRUE(ini.GetString(section, cString("Long"), value));
    EXPECT_EQ(value.Length(), 3000u); // read whole, never cut
    // An empty value counts as found, unlike a missing key, and has to replace the 3000 characters
    // left in value.
    ASSERT_TRUE(ini.GetString(section, cString("Empty"), value));
    EXPECT_EQ(value.Str(), "");
    // The default of 7 differs from the stored -1, so a lookup that failed could not pass.
    EXPECT_EQ(ini.GetLong(section, cString("Units"), 7), -1);

    value = "kept";
    EXPECT_FALSE(ini.GetString(section, cString("Missing"), value));
    // "Units" exists, but under another section, so it is not found here.
    EXPECT_FALSE(ini.GetString(cString("Other"), cString("Units"), value));
    EXPECT_EQ(value.Str(), "kept");
    EXPECT_EQ(ini.GetLong(section, cString("Missing"), 7), 7);

    const auto names = ini.GetKeyNames(section);
    // Names come back in the order written, with their spelling kept: "Units" was the fourth key,
    // so it is at index 3.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0].Str(), "DefaultPath");
    EXPECT_EQ(names[3].Str(), "Units");
}

TEST(ProfileFile, DeletesKeysAndRefusesTextsThatWouldBreakTheFile) {
    cProfileFile ini(cString("ostrel_delete.ini"));
    const cString section("Zevra");
    ini.WriteString(section, cString("DefaultPassword"), cString("x"));
    ini.WriteString(section, cString("DefaultUserID"), cString("ann"));
    ini.DeleteKey(section, cString("DefaultPassword"));
    // Deleting a key that is not there is no error.
    ini.DeleteKey(section, cString("NotThere"));
    cString value;
    EXPECT_FALSE(ini.GetString(section, cString("DefaultPassword"), value));
    EXPECT_TRUE(ini.GetString(section, cString("DefaultUserID"), value));

    // A line break would end the entry and start another line in the file.
    EXPECT_THROW(ini.WriteString(section, cString("Bad"), cString("two\nlines")), cFileException);
    // An equals sign in the key would move the cut between key and value.
    EXPECT_THROW(ini.WriteString(section, cString("a=b"), cString("x")), cFileException);
    // The length of 3 is given because a plain literal would stop at the zero byte.
    EXPECT_THROW(ini.WriteString(section, cString("Zero"), cString(std::string("a\0b", 3))),
                 cFileException);
    EXPECT_FALSE(ini.GetString(section, cString("Bad"), value));
    // The refused writes must leave the entries already stored readable.
    EXPECT_TRUE(ini.GetString(section, cString("DefaultUserID"), value));
    EXPECT_EQ(value.Str(), "ann");
}

TEST(ProfileFile, WindowsProfileIsWinIni) {
    cProfileFile profile;
    EXPECT_TRUE(profile.IsWindowsProfile());
    profile.WriteString(cString("intl"), cString("iMeasure"), cString("0"));
    EXPECT_EQ(profile.GetLong(cString("intl"), cString("iMeasure"), 1), 0);
    // Reads the same entry through the Windows call; its default of 5 shows that the 0 really
    // comes from the profile.
    EXPECT_EQ(GetProfileInt("intl", "iMeasure", 5), 0u);
}
