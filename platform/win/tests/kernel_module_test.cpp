/*
 * Tests how Windows library names become files, how libraries are started, shared and stopped, and
 * how resources are read from the module that holds them. The test library reports through
 * environment variables: one shows that it started, one that it was stopped, and a third makes it
 * refuse to start. The resource tests go from FindResource through LoadResource and LockResource
 * to raw bytes, which the dialog parser then takes together with their size. Cut, altered and
 * handmade bytes check that the dialog and image parsers throw on bad input.
 */
#include "platform/testkit/temp_dir.h"
#include "platform/win/dialog_template.h"
#include "platform/win/kernel.h"
#include "platform/win/resource_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using StartedProc = int (*)();
using LoadStringProc = int (*)(UINT, char*, int);

TEST(ModuleNames, FollowTheOneRule) {
    // The file name is lowered, .DLL or no extension becomes .so, and .EXE is dropped, so
    // ZVWIN.EXE is zvwin. A directory in the name takes the place of the program directory. An
    // empty path means the name is refused, as for names that already end in .so or have nothing
    // before the extension.
    const std::string bin = win::ProgramDirectory();
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"VIRMEM.DLL", bin + "/virmem.so"},
        {"ZVWinRes.dll", bin + "/zvwinres.so"},
        {"smrtheap.dll", bin + "/smrtheap.so"},
        {"ZVWIN.EXE", bin + "/zvwin"},
        {"TSKHOLD", bin + "/tskhold.so"},
        {"/opt/x/WKSIN.DLL", "/opt/x/wksin.so"},
        {"libc.so.6", ""},
        {"VIRMEM.SO", ""},
        {".DLL", ""},
        {"", ""},
        {"dir/..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ResolveModulePath(c.name), c.path) << c.name;
}

class Module : public ::testing::Test {
protected:
    // The environment lasts for the whole process, so a mark left by an earlier test would pass
    // for one made by the load under test.
    void SetUp() override {
        unsetenv("ZV_TESTMOD_REFUSE");
        unsetenv("ZV_TESTMOD_STARTED");
        unsetenv("ZV_TESTMOD_WEP");
    }
};

TEST_F(Module, LoadsStartsAndStopsALibrary) {
    HINSTANCE lib = LoadLibrary("KERNELTESTMOD.DLL");
    ASSERT_NE(lib, nullptr) << win::LastErrorText();
    // The mark is there as soon as LoadLibrary returns, so the library's start runs inside that
    // call.
    EXPECT_NE(std::getenv("ZV_TESTMOD_STARTED"), nullptr);

    auto started =
        reinterpret_cast<StartedProc>(GetProcAddress(lib, "TestModStartedWithOwnInstance"));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started(), 1); // LibMain got the instance its own code sees
    EXPECT_EQ(GetProcAddress(lib, "NoSuchEntry"), nullptr);
    // A plain symbol lookup on a library also searches the libraries it depends on, where malloc
    // would be found; GetProcAddress must not answer those.
    EXPECT_EQ(GetProcAddress(lib, "malloc"), nullptr); // not the library's own
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(3)), nullptr);

    char name[512];
    const int n = GetModuleFileName(lib, name, sizeof name);
    // The answer n leaves out the closing zero, so the first n bytes are exactly the path.
    EXPECT_EQ(std::string(name, n), win::ProgramDirectory() + "/kerneltestmod.so");
    EXPECT_EQ(GetModuleHandle("kerneltestmod.dll"), lib);

    // A second load shares the module and its start ran only once.
    unsetenv("ZV_TESTMOD_STARTED");
    // The start mark was removed just before, so its absence after this call proves that the
    // library was not started again.
    EXPECT_EQ(LoadLibrary("kerneltestmod.dll"), lib);
    EXPECT_EQ(std::getenv("ZV_TESTMOD_STARTED"), nullptr);
    // Two loads need two frees: this one only lowers the count, and the stop mark appears after
    // the next.
    FreeLibrary(lib);
    EXPECT_EQ(std::getenv("ZV_TESTMOD_WEP"), nullptr);
    FreeLibrary(lib);
    EXPECT_NE(std::getenv("ZV_TESTMOD_WEP"), nullptr);
    // After the last free the handle is dead, and a lookup through it answers null.
    EXPECT_EQ(GetProcAddress(lib, "TestModStartedWithOwnInstance"), nullptr);
    FreeLibrary(lib); // once more does nothing
}

TEST_F(Module, RefusedStartFailsTheLoad) {
    // Must be set before the load, because the library decides during its start whether to refuse.
    setenv("ZV_TESTMOD_REFUSE", "1", 1);
    EXPECT_EQ(LoadLibrary("KERNELTESTMOD.DLL"), nullptr);
    EXPECT_NE(win::LastErrorText().find("refused"), std::string::npos) << win::LastErrorText();
    unsetenv("ZV_TESTMOD_REFUSE");
    // A refused start must leave nothing half loaded behind: the same name loads normally once the
    // variable is gone.
    HINSTANCE lib = LoadLibrary("KERNELTESTMOD.DLL");
    ASSERT_NE(lib, nullptr);
    FreeLibrary(lib);
}

TEST_F(Module, NamesOutsideTheProgramDirectoryAreRefused) {
    // The working directory is not searched, even when the file is there.
    testkit::TempDir dir;
    // The copy carries the very name that CWDONLY.DLL turns into, so only the choice of directory
    // can make the load below fail.
    std::filesystem::copy_file(win::ProgramDirectory() + "/kerneltestmod.so",
                               dir.path() / "cwdonly.so");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // An EXPECT and not an ASSERT, so that the working directory, which the whole process shares,
    // is restored on the next line even on failure.
    EXPECT_EQ(LoadLibrary("CWDONLY.DLL"), nullptr);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(LoadLibrary("libc.so.6"), nullptr);
    EXPECT_EQ(LoadLibrary("NOSUCHLIB.DLL"), nullptr);
    EXPECT_FALSE(win::LastErrorText().empty());
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);

    // A directory the caller names is used.
    const std::string named = (dir.path() / "CWDONLY.DLL").string();
    unsetenv("ZV_TESTMOD_STARTED");
    HINSTANCE lib = LoadLibrary(named.c_str());
    ASSERT_NE(lib, nullptr) << win::LastErrorText();
    EXPECT_NE(std::getenv("ZV_TESTMOD_STARTED"), nullptr);
    FreeLibrary(lib);
}

TEST_F(Module, ALibrarysOwnResourcesAreItsOwn) {
    HINSTANCE lib = LoadLibrary("KERNELTESTMOD.DLL");
    ASSERT_NE(lib, nullptr);
    auto load = reinterpret_cast<LoadStringProc>(GetProcAddress(lib, "TestModLoadString"));
    ASSERT_NE(load, nullptr);
    char buffer[64];
    // Here the library's own code does the loading; the LoadString call below reads the same
    // string from outside through the handle. Both must answer its 20 characters.
    EXPECT_EQ(load(1, buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "from the test module");
    EXPECT_EQ(LoadString(lib, 1, buffer, sizeof buffer), 20);
    // The program's own string 1 is another one.
    EXPECT_EQ(LoadString(win::ThisModule(), 1, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Hello");
    FreeLibrary(lib);
}

TEST(Resources, LoadStringConvertsAndTruncates) {
    HINSTANCE self = win::ThisModule();
    ASSERT_NE(self, nullptr);
    // A null name stands for the program itself.
    EXPECT_EQ(self, GetModuleHandle(nullptr));
    char buffer[80];
    // The count is in 1252 bytes, one for each character: the accented letter and the euro sign
    // count once, which gives 14.
    EXPECT_EQ(LoadString(self, 2, buffer, sizeof buffer), 14);
    EXPECT_STREQ(buffer, "Caf\xE9 costs \x80 5");
    // String tables are stored in blocks of 16 ids, so 17 is entry 1 of the second block and tests
    // the step from one block to the next.
    EXPECT_EQ(LoadString(self, 17, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "second block");

    // The size includes the closing zero: 11 holds all ten digits, 10 cuts the last one, and 1
    // leaves only the zero.
    struct Case {
        int size;
        int answer;
        const char* text;
    } cases[] = {{64, 10, "0123456789"},
                 {11, 10, "0123456789"},
                 {10, 9, "012345678"},
                 {5, 4, "0123"},
                 {1, 0, ""}};
    for (const auto& c : cases) {
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(LoadString(self, 100, buffer, c.size), c.answer) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        // The largest size is 64 and the buffer has 80 bytes, so this index stays inside it.
        EXPECT_EQ(buffer[c.size], 'Z') << c.size; // nothing past the buffer
    }
    // Old text is put in first to show that a missing string empties the buffer instead of leaving
    // it as it was.
    std::strcpy(buffer, "old");
    EXPECT_EQ(LoadString(self, 3, buffer, sizeof buffer), 0); // absent
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(self, 99999, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadString(self, 1, nullptr, 10), 0);
}

TEST(Resources, FindResourceByOrdinalAndByName) {
    HINSTANCE self = win::ThisModule();
    // Names and types can be given as ordinals, as "#" with decimal digits, or as text in which
    // case does not matter. "#10" with "#5" is the same dialog as ordinal 10 with RT_DIALOG. After
    // "#" there must be digits and nothing else, so "#55x" and "#" find nothing.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        bool found;
    } cases[] = {
        {MAKEINTRESOURCE(10), RT_DIALOG, true},
        {"#10", RT_DIALOG, true},
        {"#10", "#5", true},
        {MAKEINTRESOURCE(11), RT_DIALOG, false},
        {"mydata", RT_RCDATA, true},
        {"MyData", "#10", true},
        {"MYDATA", RT_DIALOG, false},
        {MAKEINTRESOURCE(5500), "MSGGROUP", true},
        {"#5500", "msggroup", true},
        {"#55x", "MSGGROUP", false},
        {"#", "MSGGROUP", false},
    };
    for (const auto& c : cases) {
        HRSRC r = FindResource(self, c.name, c.type);
        // An ordinal is a small number in a pointer's place and must not be read as text, so the
        // message tells the two apart first.
        EXPECT_EQ(r != nullptr, c.found)
            << (IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<std::uintptr_t>(c.name))
                                       : std::string(c.name));
    }

    HRSRC data = FindResource(self, "MYDATA", RT_RCDATA);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(self, data), 4u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(self, data)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "ab\x01\x02", 4), 0);
    // A resource is found only through the module that holds it.
    EXPECT_EQ(LoadResource(reinterpret_cast<HINSTANCE>(0x1000), data), nullptr);

    HRSRC group = FindResource(self, MAKEINTRESOURCE(5500), "MSGGROUP");
    ASSERT_NE(group, nullptr);
    const auto* g = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
    ASSERT_GE(SizeofResource(self, group), 4u);
    EXPECT_EQ(g[0] | (g[1] << 8), 10); // WORD index, then the UTF-16 text
    // UTF-16 is stored low byte first, so byte 2 is the first letter and byte 3 its zero half.
    EXPECT_EQ(g[2], 'C');
}

TEST(Resources, DialogTemplatesParseWithTheirItems) {
    HINSTANCE self = win::ThisModule();
    HRSRC r = FindResource(self, MAKEINTRESOURCE(10), RT_DIALOG);
    ASSERT_NE(r, nullptr);
    const void* bytes = LockResource(LoadResource(self, r));
    // The size goes along with the bytes as the bound for the parser; the damaged templates tested
    // below rely on it.
    const win::DialogTemplate d = win::ParseDialogTemplate(bytes, SizeofResource(self, r));
    EXPECT_FALSE(d.extended);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    EXPECT_EQ(d.cx, 200);
    EXPECT_EQ(d.cy, 100);
    EXPECT_EQ(d.caption, "Caf\xE9 settings");
    EXPECT_TRUE(d.hasFont);
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "DejaVu Sans");
    EXPECT_TRUE(d.menu.isNone());
    ASSERT_EQ(d.items.size(), 5u);

    // Atom 0 marks a row whose class is given by name, so className is compared instead. An empty
    // title is not compared at all. Id 0xFFFF is -1 in 16 bits, the usual id of static texts.
    struct Item {
        DWORD id;
        WORD atom;
        const char* className;
        const char* title;
        SHORT x, y, cx, cy;
    } expected[] = {
        {1, win::kButtonAtom, "", "OK", 10, 80, 50, 14},
        {101, win::kEditAtom, "", "", 10, 10, 100, 12},
        {0xFFFF, win::kStaticAtom, "", "Name:", 1, 2, 30, 8},
        {102, 0, "SomeClass", "x", 1, 2, 3, 4},
        {103, win::kListBoxAtom, "", "", 5, 30, 60, 40},
    };
    // The ASSERT on the item count above keeps this index inside the five expected rows.
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const auto& item = d.items[i];
        const auto& e = expected[i];
        EXPECT_EQ(item.id, e.id) << i;
        if (e.atom) {
            EXPECT_TRUE(item.windowClass.isOrdinal()) << i;
            EXPECT_EQ(item.windowClass.ordinal, e.atom) << i;
        } else {
            EXPECT_EQ(item.windowClass.text, e.className) << i;
        }
        if (*e.title) {
            EXPECT_EQ(item.title.text, e.title) << i;
        }
        EXPECT_EQ(item.x, e.x) << i;
        EXPECT_EQ(item.y, e.y) << i;
        EXPECT_EQ(item.cx, e.cx) << i;
        EXPECT_EQ(item.cy, e.cy) << i;
        EXPECT_TRUE(item.style & 0x40000000) << i; // WS_CHILD
    }
    // The low four bits of a button's style hold its kind; the bits above are flags.
    EXPECT_EQ(d.items[0].style & 0xF, 1u); // BS_DEFPUSHBUTTON
    EXPECT_TRUE(d.items[1].style & 0x80);  // ES_AUTOHSCROLL

    HRSRC ex = FindResource(self, MAKEINTRESOURCE(20), RT_DIALOG);
    ASSERT_NE(ex, nullptr);
    const win::DialogTemplate e =
        win::ParseDialogTemplate(LockResource(LoadResource(self, ex)), SizeofResource(self, ex));
    EXPECT_TRUE(e.extended);
    EXPECT_EQ(e.exStyle, 0x80u); // WS_EX_TOOLWINDOW
    EXPECT_EQ(e.pointSize, 9);
    EXPECT_EQ(e.weight, 700);
    EXPECT_TRUE(e.italic);
    ASSERT_EQ(e.items.size(), 1u);
    // 70000 does not fit in 16 bits, so this shows that the extended form's 32-bit ids are read
    // whole.
    EXPECT_EQ(e.items[0].id, 70000u);
    EXPECT_EQ(e.items[0].helpId, 77u);
    EXPECT_EQ(e.items[0].exStyle, 0x200u);
    EXPECT_TRUE(e.items[0].windowClass.isOrdinal()); // "Button" by name
    // A system class written by name is turned into its atom, so code that uses the template need
    // only compare ordinals.
    EXPECT_EQ(e.items[0].windowClass.ordinal, win::kButtonAtom);
}

TEST(Resources, DamagedDialogTemplateIsAnError) {
    HINSTANCE self = win::ThisModule();
    HRSRC r = FindResource(self, MAKEINTRESOURCE(10), RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(self, r)));
    const std::size_t size = SizeofResource(self, r);
    // Every cut short of the end leaves an item or a text unfinished.
    for (std::size_t cut = 0; cut < size; ++cut) {
        // The copy ends exactly at the cut, so a read past it leaves the allocation instead of
        // quietly finding the rest of the resource.
        std::vector<BYTE> copy(bytes, bytes + cut);
        EXPECT_THROW(win::ParseDialogTemplate(copy.data(), copy.size()), win::DialogTemplateError)
            << cut;
    }
    EXPECT_THROW(win::ParseDialogTemplate(nullptr, 10), win::DialogTemplateError);
}

TEST(Resources, DamagedImageIsRefusedWithoutReadingPastIt) {
    const std::string image = testkit::ReadFileBytes(ZV_KERNEL_TEST_RES);
    const win::ResourceImage whole(image.data(), image.size());
    EXPECT_GE(whole.entries().size(), 6u);
    for (std::size_t cut = 1; cut < image.size(); ++cut) {
        std::vector<char> copy(image.begin(), image.begin() + static_cast<long>(cut));
        // A cut between two entries leaves a shorter image that is still well formed, and a cut
        // elsewhere throws. Both are accepted, as long as the part never shows as many entries as
        // the whole.
        try {
            const win::ResourceImage part(copy.data(), copy.size());
            EXPECT_LT(part.entries().size(), whole.entries().size()) << cut;
        } catch (const win::ResourceImageError&) {
        }
    }
    // A header size that runs past the end.
    std::string bad = image;
    // The leading empty entry takes 32 bytes and the next one starts with a 4-byte data size, so
    // offset 36 is the low byte of its header size.
    bad[36] = '\x7F';
    EXPECT_THROW(win::ResourceImage(bad.data(), bad.size()), win::ResourceImageError);
}

// One entry of a compiled image: ordinal type and name, four data bytes.
std::string ImageEntry(WORD type, WORD name, WORD language) {
    std::string e;
    const auto dword = [&e](DWORD v) {
        // Written low byte first by shifting, so the result does not depend on the byte order of
        // the machine.
        for (int i = 0; i < 4; ++i)
            e += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto word = [&e](WORD v) {
        e += static_cast<char>(v & 0xFF);
        e += static_cast<char>(v >> 8);
    };
    dword(type == 0 ? 0 : 4);
    dword(32);
    // 0xFFFF says that an ordinal follows where a text could stand.
    word(0xFFFF), word(type), word(0xFFFF), word(name);
    dword(0), word(0x30), word(language), dword(0), dword(0);
    if (type != 0)
        e += "data";
    return e;
}

TEST(Resources, AResourceDefinedTwiceRefusesTheImage) {
    const std::string head = ImageEntry(0, 0, 0);
    // Type, name and language together identify a resource; entries that differ in one of them may
    // stand side by side.
    const struct {
        std::string image;
        bool refused;
        const char* what;
    } cases[] = {
        {head + ImageEntry(10, 229, 0x409) + ImageEntry(10, 230, 0x409), false, "two names"},
        {head + ImageEntry(10, 229, 0x409) + ImageEntry(11, 229, 0x409), false, "two types"},
        {head + ImageEntry(10, 229, 0x409) + ImageEntry(10, 229, 0x407), false, "two languages"},
        {head + ImageEntry(10, 229, 0x409) + ImageEntry(10, 229, 0x409), true, "one resource twice"},
    };
    for (const auto& c : cases) {
        if (c.refused) {
            EXPECT_THROW(win::ResourceImage(c.image.data(), c.image.size()),
                         win::ResourceImageError)
                << c.what;
        } else {
            // The answer is 2 and not 3 because the opening empty entry is not counted.
            EXPECT_EQ(win::ResourceImage(c.image.data(), c.image.size()).entries().size(), 2u)
                << c.what;
        }
    }
}

} // namespace
