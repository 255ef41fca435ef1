/*
 * Checks loading texts, records, dialogs, accelerators and bitmaps out of resource libraries, and
 * how a failed load is told to the caller. A cResourceModule opens its library in the constructor,
 * and its load calls then look items up by number. Failures arrive as cResourceException with a
 * cause: the library is missing, the item is not there, or it is there but damaged. CauseOf turns
 * such a failure into a value the tests can compare. The first tests use the program's own
 * library, the fixture one with prepared good and damaged items.
 */
#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Reads 16 bits, low byte first: 64 00 gives 0x0064, or 100. The casts through unsigned char keep
// a byte such as 0xE9 from becoming negative and setting the high bits. The caller has to make
// sure that at + 1 is still inside the string.
WORD Word(const std::string& bytes, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(bytes[at]) |
                             (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The text of a zero-terminated field of the defaults record.
std::string Field(const std::string& bytes, std::size_t at, std::size_t size) {
    // A field filled to its last byte has no zero; find then gives npos and the whole field is
    // returned.
    const std::string field = bytes.substr(at, size);
    return field.substr(0, field.find('\0'));
}

// Runs load and returns the cause it failed with. Exceptions of other classes pass through to the
// test framework.
cResourceException::Cause CauseOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const cResourceException& e) {
        EXPECT_STRNE(e.what(), "");
        return e.GetCause();
    }
    // Reached only when load threw nothing. The test has failed by then, and the value below
    // merely satisfies the return type.
    ADD_FAILURE() << "no cResourceException";
    return cResourceException::Cause::LibraryMissing;
}

} // namespace

// The real resource library as the program loads it.
TEST(ResourceModule, LoadsTheResourceLibrarysTexts) {
    cResourceModule module(cString("ZVWinRes.dll"));
    EXPECT_EQ(module.LoadString(107).Str(), "zdb");
    EXPECT_EQ(module.LoadString(111).Str(), "zdx");
    // A group string is addressed by two numbers, the group and the entry in it. Below, 41 misses
    // within an existing group and 4511 misses the group itself.
    EXPECT_EQ(module.LoadGroupString(4510, 40).Str(), "Zevra Database (*.zdb)");
    EXPECT_EQ(module.LoadGroupString(5510, 1).Str(), "Zevra for Windows");

    // Three failed loads follow, and none may touch the target, so a caller's preset text
    // survives.
    cString target("unchanged");
    EXPECT_EQ(CauseOf([&] { module.LoadGroupString(4510, 41, target); }),
              cResourceException::Cause::NotFound);
    EXPECT_EQ(CauseOf([&] { module.LoadGroupString(4511, 40, target); }),
              cResourceException::Cause::NotFound);
    EXPECT_EQ(CauseOf([&] { module.LoadString(9, target); }), cResourceException::Cause::NotFound);
    EXPECT_EQ(target.Str(), "unchanged");
}

TEST(ResourceModule, LoadsThePreferenceDefaultsRecord) {
    cResourceModule module(cString("ZVWinRes.dll"));
    const std::string record = module.LoadCustom(MAKEINTRESOURCE(100), 40000);
    // An ASSERT, because the reads below use fixed offsets up to 588 + 32 = 620 and need the full
    // record.
    ASSERT_EQ(record.size(), 620u);
    EXPECT_EQ(Field(record, 0, 32), "");             // NetworkID
    EXPECT_EQ(Word(record, 32), 0);                  // MaximizeOnStartup
    EXPECT_EQ(Word(record, 34), 1);                  // ShowStatusBar
    EXPECT_EQ(Word(record, 36), 0);                  // FieldSortOrder
    EXPECT_EQ(Field(record, 44, 256), "Arial,10,0"); // DefaultFont
    EXPECT_EQ(Field(record, 300, 256), "");          // DefaultPath
    EXPECT_EQ(Field(record, 556, 32), "");           // DefaultUserID
    EXPECT_EQ(Field(record, 588, 32), "");           // DefaultPassword: none built in
    // Only the font text stands after offset 44; zeros to the end.
    EXPECT_EQ(record.find_first_not_of('\0', 54), std::string::npos);
}

TEST(ResourceModule, LoadsTheProgressDialogTemplate) {
    cResourceModule module(cString("ZVWinRes.dll"));
    for (UINT id : {31652u, 31653u, 31654u, 31655u}) {
        const win::DialogTemplate dialog = module.LoadDialogTemplate(id);
        EXPECT_FALSE(dialog.caption.empty()) << id;
        // Both pointers point into dialog.items, so they are good only while this round's dialog
        // lives.
        const win::DialogItemTemplate* thermometer = nullptr;
        const win::DialogItemTemplate* cancel = nullptr;
        for (const auto& item : dialog.items) {
            if (item.id == 100u)
                thermometer = &item;
            if (item.id == 3u)
                cancel = &item;
        }
        ASSERT_NE(thermometer, nullptr) << id;
        EXPECT_EQ(thermometer->windowClass.text, "cThermometer");
        ASSERT_NE(cancel, nullptr) << id;
        // Standard controls name their class by number, others by text, so the two fields are
        // checked differently.
        EXPECT_EQ(cancel->windowClass.ordinal, win::kButtonAtom);
        EXPECT_EQ(cancel->title.text, "Cancel");
    }
    EXPECT_EQ(CauseOf([&] { module.LoadDialogTemplate(65001); }),
              cResourceException::Cause::NotFound);
}

TEST(ResourceModule, MissingLibraryIsAClearFailure) {
    // The constructor itself throws, so a module object that exists has its library.
    EXPECT_EQ(CauseOf([] { cResourceModule module(cString("NoSuchLibrary.dll")); }),
              cResourceException::Cause::LibraryMissing);
    // The naming rule looks in the program's directory only.
    EXPECT_EQ(CauseOf([] { cResourceModule module(cString("/tmp/../etc/passwd")); }),
              cResourceException::Cause::LibraryMissing);
}

// The framework builds a new fixture object for each test, so the library is opened anew and no
// test sees another's module.
class TestResources : public ::testing::Test {
protected:
    cResourceModule mModule{cString("OstrelTestRes.dll")};
};

TEST_F(TestResources, ConvertsTextsToCodePage1252) {
    EXPECT_EQ(mModule.LoadString(1).Str(), "caf\xE9 \x80");
    EXPECT_EQ(mModule.LoadGroupString(6002, 2).Str(), "na\xEFve \x80");
    // An empty text is there, and empty.
    EXPECT_EQ(mModule.LoadGroupString(6002, 1).Str(), "");
}

TEST_F(TestResources, DamagedMessageGroupsAreRefused) {
    // Entry 1 loads although entry 2 of the same group is damaged: damage fails the entry asked
    // for, not the whole group.
    EXPECT_EQ(mModule.LoadGroupString(6000, 1).Str(), "Whole");
    EXPECT_EQ(CauseOf([&] { mModule.LoadGroupString(6000, 2); }),
              cResourceException::Cause::Damaged);
    EXPECT_EQ(mModule.LoadGroupString(6001, 1).Str(), "Fine");
    EXPECT_EQ(CauseOf([&] { mModule.LoadGroupString(6001, 2); }),
              cResourceException::Cause::Damaged);
    // 70000 does not fit in 16 bits and would wrap to 4464; it has to be reported as not found
    // instead of being shortened.
    EXPECT_EQ(CauseOf([&] { mModule.LoadGroupString(6000, 70000); }),
              cResourceException::Cause::NotFound);
}

TEST_F(TestResources, LoadsAcceleratorTablesAsTheWindowLayersTables) {
    HACCEL table = mModule.LoadAccelerators(7);
    ASSERT_NE(table, nullptr);
    ACCEL entries[4] = {};
    // There is room for four entries, so the result 3 shows that the table holds no extra one.
    ASSERT_EQ(CopyAcceleratorTable(table, entries, 4), 3);
    EXPECT_EQ(entries[0].fVirt, 0);
    EXPECT_EQ(entries[0].key, 3); // "^C" is the control character
    EXPECT_EQ(entries[0].cmd, 100);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(entries[1].key, 65);
    EXPECT_EQ(entries[1].cmd, 101);
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FALT); // end mark dropped
    EXPECT_EQ(entries[2].key, 112);
    // The table belongs to the caller, who has to destroy it.
    DestroyAcceleratorTable(table);

    EXPECT_EQ(CauseOf([&] { mModule.LoadAccelerators(9); }), cResourceException::Cause::NotFound);
    // Table 9 is absent while table 10 is present but unusable, and the two causes are kept apart.
    EXPECT_EQ(CauseOf([&] { mModule.LoadAccelerators(10); }), cResourceException::Cause::Damaged);
}

TEST_F(TestResources, GivesBitmapBits) {
    const cDibData dib = mModule.LoadBitmap(5);
    EXPECT_EQ(dib.width, 3);
    EXPECT_EQ(dib.height, 2);
    EXPECT_EQ(dib.bitCount, 24);
    // A row of 3 pixels at 3 bytes takes 9 bytes, padded to 12; two rows make 24, after a header
    // of 40.
    ASSERT_EQ(dib.bytes.size(), 40u + 24u); // header and two padded rows, no file header
    // Pixels are stored blue, green, red, so this one is red. The length is needed because the
    // literal starts with a zero byte.
    EXPECT_EQ(dib.bytes.substr(40, 3), std::string("\x00\x00\xFF", 3));
}

TEST_F(TestResources, CustomResourceBytesAreUnchanged) {
    const cResourceData data(mModule, MAKEINTRESOURCE(300), 8);
    ASSERT_EQ(data.Size(), 8u);
    EXPECT_EQ(std::string(data.Bytes()), std::string("\x01\x00\x41\x00\x64\x00\x00\x00", 8));
    EXPECT_EQ(CauseOf([&] { cResourceData missing(mModule, MAKEINTRESOURCE(300), 9); }),
              cResourceException::Cause::NotFound);
    // 65536 + 8 cut to 16 bits would be 8, which exists, so a number too large must not find that
    // resource.
    EXPECT_EQ(CauseOf([&] { cResourceData wrapped(mModule, MAKEINTRESOURCE(300), 65536 + 8); }),
              cResourceException::Cause::NotFound);
}

TEST_F(TestResources, ParsesDialogTemplatesWithTheirItems) {
    const win::DialogTemplate dialog = mModule.LoadDialogTemplate(200);
    EXPECT_EQ(dialog.caption, "Test");
    EXPECT_EQ(dialog.x, 10);
    EXPECT_EQ(dialog.y, 20);
    EXPECT_EQ(dialog.cx, 120);
    EXPECT_EQ(dialog.cy, 50);
    // An ASSERT, because the items are indexed up to 2 below.
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].id, 10u);
    EXPECT_EQ(dialog.items[0].title.text, "Label");
    EXPECT_EQ(dialog.items[0].windowClass.ordinal, win::kStaticAtom);
    EXPECT_EQ(dialog.items[1].id, 11u);
    EXPECT_EQ(dialog.items[1].windowClass.ordinal, win::kEditAtom);
    EXPECT_EQ(dialog.items[2].windowClass.text, "cThermometer");
    EXPECT_EQ(dialog.faceName, "DejaVu Sans");
}
