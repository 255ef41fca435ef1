// The font registry: fonts shared by their references, the default font,
// identifiers, copies and moves; the stored forms of the registry, the
// reference and the registered font through the object stream; and what is
// drawn for a face the machine lacks.
#include <gtest/gtest.h>

#include "foundation/persist/font_registry.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/tests/stream_bytes.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/win/gdi.h"

#include <memory>
#include <string>

using namespace persisttest;

namespace {

const cFont kArial10Bold(cString("Arial"), 10, kFontBold);
const cFont kTimes8(cString("Times New Roman"), 8, 0);

class FontRegistryTest : public ::testing::Test {
protected:
    // Runs before each test, since a stream can only make objects of classes that are already
    // registered.
    void SetUp() override { FontRegistryStartup(); }
};

// A registered font's data: version, face name, size, style.
std::string FontData(const std::string& face, WORD size, WORD style) {
    // The length prefix counts the characters alone, with no terminator. For "Arial" the data
    // takes 1 + 4 + 5 + 2 + 2 = 14 bytes.
    return Bytes({1}) + Le32(static_cast<DWORD>(face.size())) + face + Le16(size) + Le16(style);
}

// The `true` says that the object's data follows; a record with `false` only names an object by
// its index.
std::string FontRecord(DWORD index, const std::string& face, WORD size, WORD style) {
    return Record(kClassIdRegisteredFont, index, true, FontData(face, size, style));
}

TEST_F(FontRegistryTest, ReferencesToOneFontShareAnEntry) {
    cFontRegistry registry;
    // Held by pointer so that the test can end each reference at a chosen moment and watch the use
    // count.
    auto first = std::make_unique<cFontRef>(&registry, kArial10Bold);
    // The face differs from the first only in letter case, which must not lead to a second entry.
    // The entry keeps the spelling it was made with, as the check for "Arial" below shows.
    auto second = std::make_unique<cFontRef>(&registry, cFont(cString("ARIAL"), 10, kFontBold));
    ASSERT_EQ(registry.Count(), 1u);
    cFontEntry* entry = registry.EntryOf(first->GetKey());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(second->GetKey(), first->GetKey());
    EXPECT_EQ(entry->mUseCount, 2);
    EXPECT_EQ(first->GetFont()->GetFace().Str(), "Arial");

    first.reset();
    // The entry may still be looked at here because `second` keeps it in the registry. After the
    // last reference goes, `entry` must not be used, so the end of the test asks only for the
    // count.
    EXPECT_EQ(entry->mUseCount, 1);
    // A copy counts one more use; assigning the default font lets go of it.
    auto copy = std::make_unique<cFontRef>(*second);
    EXPECT_EQ(entry->mUseCount, 2);
    copy->SetFont(DefaultRegistryFont());
    EXPECT_EQ(entry->mUseCount, 1);
    second.reset();
    EXPECT_EQ(registry.Count(), 0u); // removed with its font
}

// A font equal to the default is not filed as an entry: the reference takes the reserved key
// instead. The colour is treated differently in the two directions, kept on the way to the default
// font and reset on the way back to an entry.
TEST_F(FontRegistryTest, TheDefaultFontHoldsNoIdentifier) {
    cFontRegistry registry;
    cFontRef ref(&registry, kTimes8);
    ref.SetColor(0x000000FF);
    // Arial 12 without style is the registry's default font, so this assignment gives up the Times
    // entry.
    ref.SetFont(cFont(cString("Arial"), 12, 0));
    EXPECT_EQ(ref.GetKey(), kDefaultFontKey);
    EXPECT_EQ(ref.GetColor(), 0x000000FFu); // kept
    EXPECT_EQ(registry.Count(), 0u);        // Times went with its last use; no entry added
    EXPECT_EQ(ref.GetFont(), registry.GetDefaultFont());
    EXPECT_EQ(ref.GetFont()->GetSize(), 12);

    // An entry's font brings the entry's colour, the default one.
    ref.SetFont(kTimes8);
    EXPECT_EQ(ref.GetColor(), kColorWindowText);
    EXPECT_EQ(cFontRef(&registry).GetColor(), kColorWindowText);
}

TEST_F(FontRegistryTest, IdentifiersAreNotReused) {
    cFontRegistry registry;
    auto ref = std::make_unique<cFontRef>(&registry, kArial10Bold);
    EXPECT_EQ(ref->GetKey(), 0u);
    ref.reset();
    EXPECT_EQ(registry.Count(), 0u);
    cFontRef next(&registry, kTimes8);
    // The registry is empty again, yet identifier 0 is not handed out a second time; otherwise a
    // key still remembered somewhere could come to mean another font.
    EXPECT_EQ(next.GetKey(), 1u);
    EXPECT_EQ(registry.GetNextIdentifier(), 2u);
}

TEST_F(FontRegistryTest, CopiesAndMoves) {
    // The registries go after their references.
    cFontRegistry source;
    cFontRegistry other;
    // A default unlike the built-in Arial 12 makes it visible below whose default font a copy or a
    // moved reference uses.
    source.SetDefaultFont(kTimes8);
    // The two references get identifiers 0 and 1, which the checks on the copy rely on.
    cFontRef a(&source, kArial10Bold);
    cFontRef b(&source, cFont(cString("Courier New"), 9, kFontItalic));
    {
        const cFontRegistry copy(source);
        // The source's Times default is not copied: the copy starts with Arial 12, although it
        // takes the entries and the next identifier.
        EXPECT_EQ(copy.GetDefaultFont()->GetFace().Str(), "Arial");
        EXPECT_EQ(copy.GetDefaultFont()->GetSize(), 12);
        EXPECT_EQ(copy.GetDefaultFont()->GetStyle(), 0);
        EXPECT_EQ(copy.GetNextIdentifier(), source.GetNextIdentifier());
        ASSERT_EQ(copy.Count(), 2u);
        // The second pair must carry identifier 1 as in the source, so that a key means the same
        // font in both registries.
        EXPECT_EQ(static_cast<const cFontEntry*>(copy.PairAt(1).key)->GetIdentifier(), 1u);
        EXPECT_EQ(copy.FontOf(1)->GetFace().Str(), "Courier New");
        EXPECT_EQ(copy.EntryOf(0)->mUseCount, 0); // counted anew
    }

    // A reference to the default font means the other registry's default.
    cFontRef plain(&source);
    EXPECT_EQ(plain.GetFont()->GetFace().Str(), "Times New Roman");
    // No entry is involved, so only the registry changes; the key stays and the drawn face turns
    // from Times New Roman to Arial.
    plain.SetRegistry(&other);
    EXPECT_EQ(plain.GetFont()->GetFace().Str(), "Arial");
    EXPECT_EQ(plain.GetKey(), kDefaultFontKey);

    // A reference with a font takes it along (and keeps its colour).
    a.SetColor(0x00FF0000);
    a.SetRegistry(&other);
    EXPECT_EQ(a.GetRegistry(), &other);
    EXPECT_EQ(a.GetFont()->CompareFont(kArial10Bold), 0);
    EXPECT_EQ(a.GetColor(), 0x00FF0000u);
    // The target registry gets an entry with one use, while Arial's entry in the source loses its
    // only use and is removed.
    EXPECT_EQ(other.EntryOf(a.GetKey())->mUseCount, 1);
    EXPECT_EQ(source.Count(), 1u); // only Courier is left in the source
}

TEST_F(FontRegistryTest, ARegisteredFontsBytes) {
    const cRegisteredFont font(cFont(cString("Arial"), 12, kFontItalic));
    const std::string written = Written([&](cObjectStream& s) { s.WriteObject(&font, true); });
    // The bytes are spelled out so that the test fixes the layout itself and does not lean on
    // FontData: length 5 in four bytes, the face, size 12 as 0C 00, italic as 02 00.
    EXPECT_EQ(Hex(written), Hex(Record(kClassIdRegisteredFont, 1, true,
                                       Bytes({0x01, 0x05, 0x00, 0x00, 0x00, 'A', 'r', 'i', 'a', 'l',
                                              0x0C, 0x00, 0x02, 0x00}))));
    auto read = ReadOne<cRegisteredFont>(written);
    ASSERT_TRUE(read.object) << read.error;
    EXPECT_EQ(read.object->CompareFont(font), 0);
    EXPECT_EQ(read.object->GetFace().Str(), "Arial");
}

TEST_F(FontRegistryTest, ARegistryAndItsReferencesThroughOneStream) {
    cFontRegistry registry;
    cFontRef bold(&registry, kArial10Bold);
    cFontRef times(&registry, kTimes8);
    // A copy shares the Times entry and raises its use count to 2. The colour set next belongs to
    // the reference, so it does not split the entry.
    cFontRef timesToo(times);
    timesToo.SetColor(0x00123456);
    const cFontRef plain(&registry);

    const std::string written = Written([&](cObjectStream& s) {
        // The registry goes first, so its data is written here and both references merely point
        // back to index 1. The indices run on through nested objects: registry 1, its fonts 2 to
        // 4, the references 5 and 6.
        s.WriteObject(&registry, true);
        s.WriteObject(&timesToo, true);
        s.WriteObject(&plain, true);
    });
    // The count is written as 0 and filled in after the entries.
    const std::string registryData =
        Bytes({1}) + Le32(2) + Le32(2) + FontRecord(2, "Arial", 10, kFontBold) + Le32(0) + Le16(1) +
        FontRecord(3, "Times New Roman", 8, 0) + Le32(1) + Le16(2) + FontRecord(4, "Arial", 12, 0);
    // A reference to the registry already written, with no data of its own.
    const std::string registryRef = Record(kClassIdFontRegistry, 1, false);
    const std::string expected =
        Record(kClassIdFontRegistry, 1, true, registryData) +
        Record(kClassIdFontRef, 5, true, Bytes({2}) + Le32(1) + Le32(0x00123456) + registryRef) +
        Record(kClassIdFontRef, 6, true,
               Bytes({2}) + Le32(kDefaultFontKey) + Le32(kColorWindowText) + registryRef);
    EXPECT_EQ(Hex(written), Hex(expected));

    cMemoryStream bytes = cMemoryStream::FromBytes(written);
    cObjectStream stream(&bytes);
    // Declared before the references, so it is destroyed after them; a reference needs its
    // registry when it lets go of its font.
    std::unique_ptr<cFontRegistry> readRegistry;
    std::unique_ptr<cFontRef> readTimes;
    std::unique_ptr<cFontRef> readPlain;
    // Objects have to be read in the order they were written, because the references name an index
    // that the registry's record defines.
    stream.ReadObject(readRegistry);
    stream.ReadObject(readTimes);
    stream.ReadObject(readPlain);
    stream.FinishReading();
    ASSERT_TRUE(readRegistry && readTimes && readPlain);
    // Pointer equality shows that the stream joined the reference to the registry it had just
    // read, not to a second copy.
    EXPECT_EQ(readTimes->GetRegistry(), readRegistry.get());
    EXPECT_EQ(readTimes->GetColor(), 0x00123456u);
    EXPECT_EQ(readTimes->GetFont()->GetFace().Str(), "Times New Roman");
    EXPECT_EQ(readPlain->GetFont(), readRegistry->GetDefaultFont());
    // The counts are the registry's own record: reading counted nothing.
    EXPECT_EQ(readRegistry->EntryOf(1)->mUseCount, 2);
    EXPECT_EQ(readRegistry->GetNextIdentifier(), 2u);
    readTimes.reset();
    // One use remains from the stored count of 2, so the entry survives although no reference read
    // here uses it any more.
    EXPECT_EQ(readRegistry->EntryOf(1)->mUseCount, 1);
    readPlain.reset();
}

TEST_F(FontRegistryTest, AVersion1ReferenceHasTheDefaultColour) {
    // One entry, Arial 10 with style 1 under identifier 0, and a null record where the default
    // font would stand.
    const std::string registry =
        Record(kClassIdFontRegistry, 1, true,
               Bytes({1}) + Le32(1) + Le32(1) + FontRecord(2, "Arial", 10, 1) + Le32(0) + Le16(1) +
                   kNullRecord);
    struct Case {
        const char* name;
        std::string data;
        DWORD color;
    };
    // The two cases differ by the colour field, which version 1 lacks. Both name identifier 0 and
    // point back to the registry at index 1.
    const Case cases[] = {
        {"version 1", Bytes({1}) + Le32(0) + Record(kClassIdFontRegistry, 1, false),
         kColorWindowText},
        {"version 2",
         Bytes({2}) + Le32(0) + Le32(0x00ABCDEF) + Record(kClassIdFontRegistry, 1, false),
         0x00ABCDEF},
    };
    for (const Case& c : cases) {
        // The reference has index 3, as the registry and its font have taken 1 and 2.
        cMemoryStream bytes =
            cMemoryStream::FromBytes(registry + Record(kClassIdFontRef, 3, true, c.data));
        cObjectStream stream(&bytes);
        std::unique_ptr<cFontRegistry> readRegistry;
        std::unique_ptr<cFontRef> ref;
        stream.ReadObject(readRegistry);
        stream.ReadObject(ref);
        ASSERT_TRUE(ref) << c.name;
        EXPECT_EQ(ref->GetColor(), c.color) << c.name;
        EXPECT_EQ(ref->GetFont()->CompareFont(kArial10Bold), 0) << c.name;
        // A registry stored without a default font still draws something.
        EXPECT_EQ(readRegistry->GetDefaultFont(), nullptr);
        EXPECT_EQ(cFontRef(readRegistry.get()).CreateFont()->GetFace().Str(), "Arial");
        ref.reset();
    }
}

TEST_F(FontRegistryTest, DamagedRegistriesAreRefused) {
    const std::string arial = FontRecord(2, "Arial", 10, 1);
    // The next identifier and the count are passed separately from the entries, so that a case can
    // make them contradict what follows.
    auto registry = [](DWORD next, DWORD count, const std::string& entries) {
        return Record(kClassIdFontRegistry, 1, true,
                      Bytes({1}) + Le32(next) + Le32(count) + entries + kNullRecord);
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case is meant to break one rule. With next identifier 1, an entry numbered 1 is too
    // high; the default key is refused even when the next identifier is 0xFFFFFFFF; and in the
    // duplicate case both entries carry 3, which is below 5, so only the repetition is wrong.
    const Case cases[] = {
        {"a count beyond the bytes", registry(5, 1000, arial + Le32(0) + Le16(1)), "more than"},
        {"an entry without its font",
         registry(5, 1, kNullRecord + Le32(0) + Le16(1) + std::string(20, '\0')), "no font"},
        {"an identifier not below the next", registry(1, 1, arial + Le32(1) + Le16(1)),
         "not below"},
        {"the default key as an identifier",
         registry(0xFFFFFFFF, 1, arial + Le32(kDefaultFontKey) + Le16(1)), "not below"},
        {"an identifier twice",
         registry(5, 2,
                  arial + Le32(3) + Le16(1) + FontRecord(3, "Times", 8, 0) + Le32(3) + Le16(1)),
         "twice"},
        {"a face name past the end",
         registry(5, 1,
                  Record(kClassIdRegisteredFont, 2, true,
                         Bytes({1}) + Le32(0x7FFFFFFF) + "Arial" + Le16(10) + Le16(0)) +
                      Le32(0) + Le16(1)),
         "face name"},
        {"a font of another class in an entry",
         registry(5, 1,
                  Record(kClassIdFontRef, 2, true, Bytes({2}) + Le32(0) + Le32(0) + kNullRecord) +
                      Le32(0) + Le16(1)),
         "another class"},
    };
    for (const Case& c : cases) {
        auto read = ReadOne<cFontRegistry>(c.bytes);
        EXPECT_FALSE(read.object) << c.name;
        // Looking for a piece of the reason makes sure that the case was refused for its own fault
        // and not for some other one.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

// The name a font carries and the face GDI draws it with are separate matters: the first must
// survive unchanged, the second is replaced.
TEST_F(FontRegistryTest, AStoredFaceTheMachineLacksIsKeptAndDrawnWithThePinnedFace) {
    cFontRegistry registry;
    cFontRef ref(&registry, cFont(cString("Zapf Humanist"), 10, 0));
    const std::unique_ptr<cFont> font = ref.CreateFont();
    EXPECT_EQ(font->GetFace().Str(), "Zapf Humanist");
    const std::unique_ptr<cFont> arial = cFontRef(&registry).CreateFont();
    EXPECT_EQ(arial->GetFace().Str(), "Arial");
    // Arial goes through the same check as the unknown face, because here it is drawn with the
    // pinned face too.
    for (const cFont* f : {font.get(), arial.get()}) {
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        HGDIOBJ old = SelectObject(dc, f->GetObjectHandle());
        char face[LF_FACESIZE] = {};
        // Asks the device context for the face that was really selected, which can differ from the
        // name the font was created with.
        GetTextFace(dc, LF_FACESIZE, face);
        EXPECT_STREQ(face, "DejaVu Sans") << f->GetFace().Str();
        // The font must leave the device context before that is deleted, and before the font
        // itself is destroyed at the end of the test.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // The stored form keeps the name as it was given.
    const std::string written = Written([&](cObjectStream& s) { s.WriteObject(&registry, true); });
    EXPECT_NE(written.find("Zapf Humanist"), std::string::npos);
}

} // namespace
