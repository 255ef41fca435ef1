// The user's label-type file over the real file in the test's own data
// folder: its first use, its bytes after each change, the damaged files it
// refuses and never writes, a write the system cuts short, and two
// programs changing it at once.

#include "labels/label_type_file.h"
#include "labels/tests/label_sheets.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"

#include "foundation/persist/le_double.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// These tests change the user's label-type file through cLabelTypeFile and compare the whole file,
// byte for byte, with bytes put together here. The file is a header of 8 bytes, with the count of
// entries in bytes 6 and 7, followed by entries of 137 bytes. WithCount and Entry build those two
// parts, Plant writes them to the path and Bytes reads the result back. Most steps make a new file
// object on the same path, so what passes between them goes through the file. The length is given
// here because the header holds zero bytes.
const std::string kEmptyFile("\x1A\x5A\x56\x4D\x4C\x00\x00\x00", 8);

class LabelTypeFileTest : public testing::Test {
protected:
    LabelTypeFileTest()
        : mResources(cString("ZVWinRes.dll")), mPath(cLabelTypeFile::UserFilePath(mResources)) {}

    // The built-in catalogue, read straight from the resources, as the yardstick for a file made
    // on first use.
    std::string Catalogue() const {
        return mResources.LoadCustom(MAKEINTRESOURCE(kLabelCatalogueResourceType),
                                     kLabelCatalogueResourceId);
    }
    std::string Bytes() const { return testkit::ReadFileBytes(mPath.Str()); }
    void Plant(const std::string& bytes) const {
        std::ofstream(mPath.Str(), std::ios::binary | std::ios::trunc) << bytes;
    }
    cLabelTypeFile File() const { return cLabelTypeFile(mPath, mResources); }
    // Drops the result of the listing, so a refused file looks like one without names; callers
    // check the number they expect.
    std::vector<cString> Names() const {
        std::vector<cString> names;
        cLabelTypeFile file(mPath, mResources);
        file.ListNames(names);
        return names;
    }

    static cLabelTypeInfo Type(double width, double height) {
        return labeltest::LetterType(width, height);
    }
    // The 137 bytes of an entry, as the file holds it.
    static std::string Entry(const std::string& name, const cLabelTypeInfo& type) {
        // Starts as zeros, so a name of up to 32 bytes has its closing zero without further work.
        // A longer one would run into the data length at byte 33.
        std::string e(kLabelEntrySize, '\0');
        std::memcpy(e.data(), name.data(), name.size());
        // The low byte of the two-byte data length. The head of 35 bytes and the record of 102
        // make up the 137.
        e[33] = 102;
        std::array<BYTE, kLabelTypeRecordSize> record{};
        type.ToBytes(record);
        std::memcpy(e.data() + kLabelEntryHeadSize, record.data(), record.size());
        return e;
    }
    static std::string WithCount(std::string bytes, int count) {
        // Low byte first: 5 is stored as 5, 0 and 258 as 2, 1. Only the count changes and no entry
        // is added, which also allows a count that does not fit the file.
        bytes[6] = static_cast<char>(count & 0xFF);
        bytes[7] = static_cast<char>(count >> 8);
        return bytes;
    }

    // Declared before mPath because the path is worked out from it, and members are initialised in
    // the order of their declaration.
    cResourceModule mResources;
    cString mPath;
};

TEST_F(LabelTypeFileTest, FirstUseMakesTheUsersFileFromTheCatalogue) {
    const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/zevra";
    EXPECT_EQ(mPath.Str(), folder + "/label_types.zlt");
    // The file must be missing up to here, so that the listing below is what makes it.
    ASSERT_FALSE(std::filesystem::exists(mPath.Str()));
    cLabelTypeFile file = File();
    std::vector<cString> names;
    ASSERT_EQ(file.ListNames(names), 1) << file.GetFailure();
    EXPECT_EQ(file.WasCreated(), 1);
    EXPECT_EQ(Bytes(), Catalogue());
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0].Str(), "Shipping 2 x 5 Letter");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask leaves only the permission bits; st_mode also holds the kind of file.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the user's folder is the user's alone";

    // Found by their names, trimmed, and by their measures.
    cLabelTypeInfo type;
    ASSERT_EQ(file.GetType(cString("  Address 3 x 10 Letter "), type), 1);
    EXPECT_EQ(type.GetLabelWidth(), cLength(2.625, 0));
    EXPECT_EQ(type.GetHorizontalGap(), cLength(0.125, 0));
    EXPECT_EQ(file.GetType(cString("address 3 x 10 letter"), type), 0) << "letter case counts";
    std::vector<cString> matching;
    ASSERT_EQ(file.ListMatching(matching, Type(4, 2)), 1);
    ASSERT_EQ(matching.size(), 1u);
    EXPECT_EQ(matching[0].Str(), "Shipping 2 x 5 Letter");
}

TEST_F(LabelTypeFileTest, EachChangeLeavesTheBytesItShould) {
    const std::string name32(32, 'N');
    struct Case {
        const char* what;
        // An empty start means that there is no file at all, so the case begins with the catalogue
        // made on first use.
        std::string start;
        std::function<void(cLabelTypeFile&)> change;
        std::function<std::string(const std::string& start)> expected;
    } cases[] = {
        {"a name stored twice without replace is kept once", kEmptyFile,
         [](cLabelTypeFile& f) {
             EXPECT_EQ(f.PutType(cString("Mine"), Type(4, 2), 0), 1);
             // Refused, so the entry keeps the 4 x 2 of the first call and not this 3 x 1.
             EXPECT_EQ(f.PutType(cString("Mine"), Type(3, 1), 0), 0);
             EXPECT_NE(f.GetFailure().find("stored already"), std::string::npos);
         },
         [](const std::string& s) { return WithCount(s, 1) + Entry("Mine", Type(4, 2)); }},
        {"a replaced entry moves to the end with its new values", kEmptyFile,
         [](cLabelTypeFile& f) {
             EXPECT_EQ(f.PutType(cString("A"), Type(4, 2), 0), 1);
             EXPECT_EQ(f.PutType(cString("B"), Type(3, 1), 0), 1);
             // The blanks are trimmed, so this names the A stored first. The old entry goes and
             // the new one is added at the end: the order becomes B, A and the count stays 2.
             EXPECT_EQ(f.PutType(cString(" A "), Type(2, 1), 1), 1);
         },
         [](const std::string& s) {
             return WithCount(s, 2) + Entry("B", Type(3, 1)) + Entry("A", Type(2, 1));
         }},
        {"deleting every entry leaves the bare header",
         {},
         [](cLabelTypeFile& f) {
             std::vector<cString> names;
             f.ListNames(names);
             for (const cString& n : names)
                 EXPECT_EQ(f.DeleteType(n), 1) << n.Str();
             EXPECT_EQ(f.DeleteType(names[0]), 0) << "gone already";
         },
         [](const std::string&) { return kEmptyFile; }},
        {"deleting in the middle of a file over 512 bytes keeps the rest in order",
         {},
         [](cLabelTypeFile& f) { EXPECT_EQ(f.DeleteType(cString("Address 3 x 10 Letter")), 1); },
         [](const std::string& s) {
             EXPECT_GT(s.size(), 512u);
             // The deleted entry is the third of six: it runs from 8 + 2 * 137 = 282 up to 419.
             // What lies before and after it is joined, and the count drops to 5.
             return WithCount(s.substr(0, 8 + 2 * 137), 5) + s.substr(8 + 3 * 137);
         }},
        {"a 32-byte name has its zero at byte 32; 33 bytes are refused", kEmptyFile,
         [&](cLabelTypeFile& f) {
             // The name field has 33 bytes: 32 for the name and one for its zero. A 33rd letter
             // would take the zero's place.
             EXPECT_EQ(f.PutType(cString(name32), Type(4, 2), 0), 1);
             EXPECT_EQ(f.PutType(cString(name32 + "N"), Type(4, 2), 0), 0);
             EXPECT_NE(f.GetFailure().find("longer than 32"), std::string::npos);
             EXPECT_EQ(f.PutType(cString("   "), Type(4, 2), 0), 0);
             EXPECT_NE(f.GetFailure().find("needs a name"), std::string::npos);
         },
         [&](const std::string& s) {
             const std::string e = Entry(name32, Type(4, 2));
             EXPECT_EQ(e[32], '\0');
             return WithCount(s, 1) + e;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts without the file the last one left behind.
        std::filesystem::remove(mPath.Str());
        if (!c.start.empty())
            Plant(c.start);
        // For a case without a start, the file appears only at the first call in `change`; its
        // bytes are then the catalogue's, and the expected result is derived from those.
        const std::string start = c.start.empty() ? Catalogue() : c.start;
        cLabelTypeFile file = File();
        c.change(file);
        // Read while the file object still exists, so a change must be on disk when its call
        // returns and not only when the object goes.
        EXPECT_EQ(testkit::ReadFileBytes(mPath.Str()), c.expected(start)) << c.what;
    }
}

TEST_F(LabelTypeFileTest, ADamagedFileIsNeverUsedNorWritten) {
    // The offsets used below follow from this file: the first entry starts at 8, the second at
    // 145, and the file ends at 282.
    const std::string good =
        WithCount(kEmptyFile, 2) + Entry("One", Type(4, 2)) + Entry("Two", Type(3, 1));
    // Overwrites as many bytes as it is given, so the size stays the same and only the content is
    // wrong.
    const auto at = [](std::string s, std::size_t offset, std::string bytes) {
        s.replace(offset, bytes.size(), bytes);
        return s;
    };
    std::string nan(8, '\0');
    PutLeDouble(reinterpret_cast<BYTE*>(nan.data()), std::numeric_limits<double>::quiet_NaN());
    std::string minusOne(8, '\0');
    PutLeDouble(reinterpret_cast<BYTE*>(minusOne.data()), -1.0);
    // Within an entry, the data length is at byte 33 and the width at byte 35, so the second
    // entry's width lies at 145 + 35 = 180.
    const std::size_t second = 8 + 137;
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a letter of the tag", at(good, 3, "N"), "tag"},
        {"byte 5 not zero", at(good, 5, "!"), "tag"},
        {"data length 101", at(good, second + 33, "\x65"), "data length of 101"},
        {"data length 65535", at(good, 8 + 33, "\xFF\xFF"), "data length of 65535"},
        {"a count past the end", WithCount(good, 3), "ends inside entry 3"},
        {"a file cut inside an entry", good.substr(0, good.size() - 40), "ends inside entry 2"},
        {"a name without its zero", at(good, second, std::string(33, 'Z')), "has no end"},
        {"a width of NaN", at(good, second + 35, nan), "not a number from 0 to 100"},
        {"a width of -1", at(good, 8 + 35, minusOne), "not a number from 0 to 100"},
        {"shorter than a header", good.substr(0, 5), "shorter than its header"},
    };
    for (const Case& c : cases) {
        Plant(c.bytes);
        cLabelTypeFile file = File();
        std::vector<cString> names;
        cLabelTypeInfo type;
        EXPECT_EQ(file.ListNames(names), 0) << c.what;
        EXPECT_TRUE(file.IsDamaged()) << c.what;
        EXPECT_NE(file.GetFailure().find(mPath.Str()), std::string::npos) << file.GetFailure();
        EXPECT_NE(file.GetFailure().find("damaged"), std::string::npos) << file.GetFailure();
        EXPECT_NE(file.GetFailure().find(c.says), std::string::npos)
            << c.what << ": " << file.GetFailure();
        EXPECT_EQ(file.ListMatching(names, Type(4, 2)), 0) << c.what;
        EXPECT_EQ(file.GetType(cString("One"), type), 0) << c.what;
        // Refused even with replace set: storing may not be a way to overwrite a damaged file.
        EXPECT_EQ(file.PutType(cString("New"), Type(4, 2), 1), 0) << c.what;
        EXPECT_EQ(file.DeleteType(cString("One")), 0) << c.what;
        // The list is still empty after two failed listings, although entry One is sound in
        // several cases: names read before the fault are not handed out.
        EXPECT_TRUE(names.empty()) << c.what;
        EXPECT_EQ(Bytes(), c.bytes) << c.what << ": the file is never written";
    }
    // Bytes after the counted entries are no damage; a type stored then
    // takes their place, so that it can be found again.
    Plant(good + "left over");
    EXPECT_EQ(Names().size(), 2u);
    // The new entry goes to 282, straight after the two counted ones, and the nine loose bytes are
    // gone. Added behind them, it would not be where the count leads a reader.
    ASSERT_EQ(File().PutType(cString("Three"), Type(2, 1), 0), 1);
    EXPECT_EQ(Bytes(), WithCount(good, 3) + Entry("Three", Type(2, 1)));
}

TEST_F(LabelTypeFileTest, AWriteTheSystemCutsShortLeavesTheOldFileWhole) {
    // Besides checking the count, this first use makes the file that the rest of the test needs.
    ASSERT_EQ(Names().size(), 6u);
    chmod(mPath.Str().c_str(), 0640);
    const std::string before = Bytes();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The signal's default action ends the process. Ignored, it lets the write fail with an error
    // that the file object can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Leaves room for the old bytes and 50 more, while a new entry needs 137, so the write breaks
    // off inside that entry. Only the soft limit is lowered, which is why it can be raised again
    // below.
    small.rlim_cur = before.size() + 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    cLabelTypeFile file = File();
    const WORD stored = file.PutType(cString("Too many"), Type(4, 2), 0);
    // Put back before the checks, as the limit holds for every file this process writes, including
    // the store further down.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(stored, 0);
    EXPECT_NE(file.GetFailure().find(mPath.Str()), std::string::npos) << file.GetFailure();
    EXPECT_NE(file.GetFailure().find("too large"), std::string::npos) << file.GetFailure();
    EXPECT_EQ(Bytes(), before);
    // Nothing is left beside it but its lock.
    std::vector<std::string> beside;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(mPath.Str()).parent_path()))
        beside.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"label_types.zlt", "label_types.zlt.lock"}));
    // A change that does reach the file keeps its mode.
    ASSERT_EQ(File().PutType(cString("Fits"), Type(4, 2), 0), 1);
    struct stat st {};
    ASSERT_EQ(stat(mPath.Str().c_str(), &st), 0);
    // The mode set at the start of the test, and not one a newly made file would happen to get.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(LabelTypeFileTest, TwoProgramsStoringAtOnceLoseNothing) {
    Plant(kEmptyFile);
    constexpr int kEach = 100;
    std::vector<pid_t> children;
    // Both children are started before either is waited for, so that they run at once. The
    // prefixes keep their names apart; a shared name would be refused as stored already.
    for (const char* prefix : {"first ", "second "}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < kEach; ++i) {
                // A new object for each store, so every one of them has to work from the file as
                // the other program left it.
                cLabelTypeFile file(mPath, mResources);
                if (!file.PutType(cString(prefix + std::to_string(i)), Type(4, 2), 0))
                    ++failed;
            }
            // Leaves without running the test framework's endings in the child. The status carries
            // the number of failed stores, at most 100, which fits the 8 bits a parent can read.
            _exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child ended by a signal fails here as well as one that counted a refused store.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<cString> names = Names();
    EXPECT_EQ(names.size(), 2u * kEach);
    // 200 entries of 137 bytes and the header make 27408 bytes. An entry overwritten by the other
    // program would show both here and in the number of names.
    EXPECT_EQ(Bytes().size(), 8 + 2u * kEach * kLabelEntrySize);
}

} // namespace
