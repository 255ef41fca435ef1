// labelprobe run as the child process a developer starts, over the label
// types of the test's own data folder.

#include "labels/label_type_file.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

// Runs labelprobe as a separate process for each command and compares its exit code, output and
// messages. Nothing is kept in memory between two calls, so a stored type reaches the next command
// through the label-type file. The tests expect that file to hold the six catalogue types, and the
// one that stores and deletes types must leave it so. The check command is tried on files in a
// temporary folder instead.
testkit::ToolResult Probe(const std::string& args) {
    return testkit::RunTool("labelprobe", args);
}

using testkit::Lines;

} // namespace

TEST(LabelProbe, EveryCatalogueSheetHoldsTheCountItsNameSays) {
    const testkit::ToolResult types = Probe("types");
    ASSERT_EQ(types.code, 0) << types.err;
    const std::vector<std::string> names = Lines(types.out);
    ASSERT_EQ(names.size(), 6u);
    // Takes the two counts from the end of a type's name, so a name ending in "2 x 5 Letter" must
    // make the sheet command print "2 x 5".
    const std::regex count("([0-9]+) x ([0-9]+) (Letter|A4)$");
    for (const std::string& name : names) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(name, m, count)) << name;
        const testkit::ToolResult sheet = Probe("sheet '" + name + "'");
        EXPECT_EQ(sheet.code, 0) << sheet.err;
        EXPECT_EQ(sheet.out, m[1].str() + " x " + m[2].str() + "\n") << name;
    }
}

TEST(LabelProbe, StoresShowsAndDeletesTypes) {
    // The steps run in order and build on each other: the second put is refused because Mine is
    // stored, and the second delete because it is gone. For the sheet, 11 inches less the margins
    // leave 10, and five rows of 2 with four gaps of 0.125 need 10.5, so four fit. The long name
    // has 33 characters, one over the limit.
    struct Step {
        const char* args;
        int code;
        const char* out; // expected standard output, or null
        const char* err; // words of standard error, or null
    } steps[] = {
        {"put Mine 4 2 0 0.125 0.25 0.25 0.5 0.5 8.5 11 round", 0, "", nullptr},
        {"show Mine", 0,
         "label 4 x 2, gaps 0 0.125, margins 0.25 0.25 0.5 0.5, paper 8.5 x 11, round\n", nullptr},
        {"sheet Mine", 0, "2 x 4\n", nullptr}, // the gaps after rows take the fifth
        {"put Mine 3 1 0 0 0 0 0 0 8.5 11 rectangle", 1, "", "stored already"},
        {"put Mine 3 1 0 0 0 0 0 0 8.5 11 rectangle --replace", 0, "", nullptr},
        {"show Mine", 0, "label 3 x 1, gaps 0 0, margins 0 0 0 0, paper 8.5 x 11, rectangle\n",
         nullptr},
        {"put Bad 4x 2 0 0 0 0 0 0 8.5 11 round", 1, "", "not a length"},
        {"put Bad nan 2 0 0 0 0 0 0 8.5 11 round", 1, "", "not a length"},
        {"put Bad 4 2 0 0 0 0 0 0 8.5 101 round", 1, "", "not a length"},
        {"put Bad 4 2 0 0 0 0 0 0 8.5 11 oval", 1, "", "neither rectangle nor round"},
        {"put "
         "'123456789012345678901234567890123'"
         " 4 2 0 0 0 0 0 0 8.5 11 round",
         1, "", "longer than 32"},
        {"put Bad 4 2", 2, "", "usage"},
        {"delete Mine", 0, "", nullptr},
        {"delete Mine", 1, "", "No label type named \"Mine\""},
        {"show Mine", 1, "", "label_types.zlt"},
        {"frobnicate", 2, "", "usage"},
    };
    for (const Step& s : steps) {
        const testkit::ToolResult r = Probe(s.args);
        EXPECT_EQ(r.code, s.code) << s.args << ": " << r.err;
        // Null leaves the output unchecked, whereas an empty string demands that nothing was
        // printed.
        if (s.out) {
            EXPECT_EQ(r.out, s.out) << s.args;
        }
        if (s.err) {
            EXPECT_NE(r.err.find(s.err), std::string::npos) << s.args << ": " << r.err;
        }
    }
    // Back to the catalogue's six: Mine was deleted and none of the refused puts left a type
    // behind.
    EXPECT_EQ(Lines(Probe("types").out).size(), 6u);
}

TEST(LabelProbe, CheckGivesTheReadersVerdict) {
    testkit::TempDir dir;
    const cResourceModule resources(cString("ZVWinRes.dll"));
    std::string good = resources.LoadCustom(MAKEINTRESOURCE(kLabelCatalogueResourceType),
                                            kLabelCatalogueResourceId);
    const testkit::ToolResult sound = Probe("check '" + dir.write("good.zlt", good) + "'");
    EXPECT_EQ(sound.code, 0) << sound.err;
    EXPECT_NE(sound.out.find("sound, 6 label types"), std::string::npos) << sound.out;
    // The type count ends at byte 7, so the first entry starts at byte 8, and its data length is
    // found 33 bytes further on, at byte 41. The sound copy is already written and checked, so
    // changing the string now affects the second file alone.
    good[8 + 33] = 101;
    const std::string damagedPath = dir.write("bad.zlt", good);
    const testkit::ToolResult damaged = Probe("check '" + damagedPath + "'");
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find(damagedPath), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("entry 1 has a data length of 101"), std::string::npos)
        << damaged.err;
    // A file that cannot be opened gives 1 and not 2, since the command line itself is right.
    EXPECT_EQ(Probe("check '" + dir.file("none.zlt") + "'").code, 1);
}
