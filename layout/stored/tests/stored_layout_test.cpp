// A layout's stored form: the bytes of the list and its objects, every
// class read back as itself, coordinates in the stored length form, and
// damaged layouts refused with nothing kept.

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/text_shape.h"
#include "layout/stored/layout_dump.h"
#include "layout/stored/stored_layout.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/registered_font.h"
#include "foundation/persist/tests/stream_bytes.h"
#include "foundation/units/tests/units_at.h"

#include "platform/ostrel/stream_exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace persisttest;

namespace {

// Files the layout's classes before each test, since the reader needs them to rebuild objects. The
// setup runs again for every test in the same program, so it relies on repeated calls being
// harmless.
class StoredLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { StartStoredLayoutClasses(); }
};

// The record of a plain graphic object as the base writes it.
std::string GraphicData(const std::string& next, const std::string& prev, DWORD listIndex,
                        const cRect& stored, WORD flags) {
    // The neighbours arrive as finished record bytes, so a caller can pass a reference or the null
    // record. The owner is a reference to the list's index, without data. The frame's four sides
    // follow the attribute values, 4 bytes each in stored lengths.
    return Bytes({1, 1, 1}) + next + prev + Record(kClassIdGraphicList, listIndex, false) +
           Le32(0x01000008) + Le16(1000) + Le16(1) + Le32(0x01000000) + Le16(2) +
           Le32(static_cast<DWORD>(stored.left)) + Le32(static_cast<DWORD>(stored.top)) +
           Le32(static_cast<DWORD>(stored.right)) + Le32(static_cast<DWORD>(stored.bottom)) +
           Le16(flags);
}

std::string FontRecord(DWORD index) {
    const cRegisteredFont font(DefaultRegistryFont());
    std::string data;
    // The font's own data, as its Write gives it inside its record.
    const std::string written = Written([&](cObjectStream& s) { s.WriteObject(&font, true); });
    // A font written alone carries the index of its own small stream, so only its data is reused:
    // the copy skips 6 bytes of record head, and its length of size - 7 also drops the one byte
    // that closes the record. The return wraps the data again under the index it has in the
    // layout.
    data = written.substr(6, written.size() - 7);
    return Record(kClassIdRegisteredFont, index, true, data);
}

// The seven 2-byte words that close an empty list's record, 14 bytes in all; the last is the next
// tab order, 1 in a new layout.
std::string ListWords(WORD nextTabOrder = 1) {
    return Le16(0) + Le16(1) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(nextTabOrder);
}

// Replaces the first `from` of the bytes by `to`.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so a pattern must be long enough to hit the intended
    // place. A pattern that is not found fails the test but lets it go on with the bytes
    // unchanged.
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << Hex(from);
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// An empty answer means that the bytes were accepted. Exceptions other than cStreamException are
// not caught and so fail the calling test.
std::string RefusalOf(const std::string& bytes) {
    try {
        ReadStoredLayout(bytes);
    } catch (const cStreamException& e) {
        return e.Reason();
    }
    return std::string();
}

} // namespace

// The expected bytes are put together by hand, apart from the font's data, so an error that writer
// and reader share cannot hide. Even an empty list stores its two end objects: the list is record
// 1, the ends are 2 and 3, and the font is 4.
TEST_F(StoredLayoutTest, TheEmptyLayoutsBytes) {
    cGraphicList layout(nullptr);
    // The first end refers to record 3 before that record is stored, so the reader must keep the
    // reference waiting until the second end arrives.
    const std::string head =
        Record(kClassIdGraphicObject, 2, true,
               GraphicData(Record(kClassIdGraphicObject, 3, false), kNullRecord, 1, {}, 0x0100));
    const std::string tail =
        Record(kClassIdGraphicObject, 3, true,
               GraphicData(kNullRecord, Record(kClassIdGraphicObject, 2, false), 1, {}, 0x0100));
    const std::string expected =
        Record(kClassIdGraphicList, 1, true,
               Bytes({1, 1}) + head + tail + Le32(0) + FontRecord(4) + ListWords());
    EXPECT_EQ(Hex(WriteStoredLayout(layout)), Hex(expected));

    const std::unique_ptr<cGraphicList> read = ReadStoredLayout(expected);
    EXPECT_TRUE(read->IsEmpty());
    EXPECT_EQ(read->GetView(), nullptr);
    EXPECT_EQ(read->GetHandlesShown(), 1);
    EXPECT_EQ(read->GetNextTabOrder(), 1);
    EXPECT_EQ(read->GetGridSettings(), cGridSettings{});
    ASSERT_NE(read->GetDefaultFont(), nullptr);
    EXPECT_EQ(read->GetDefaultFont()->CompareFont(DefaultRegistryFont()), 0);
}

// Handles shown and next tab order are set away from the 1 that an empty layout has, so a word
// lost on the way would show. Writing again must give the same bytes.
TEST_F(StoredLayoutTest, StoredWordsSurviveAReadAndAWrite) {
    cGraphicList layout(nullptr);
    layout.SetHandlesShown(0);
    layout.SetNextTabOrder(9);
    layout.SetShowSlideMarkers(1);
    layout.SetOnRecordEntryValue(4);
    const std::string first = WriteStoredLayout(layout);
    const std::unique_ptr<cGraphicList> read = ReadStoredLayout(first);
    EXPECT_EQ(read->GetHandlesShown(), 0);
    EXPECT_EQ(read->GetNextTabOrder(), 9);
    EXPECT_EQ(read->GetShowSlideMarkers(), 1);
    EXPECT_EQ(read->GetOnRecordEntryValue(), 4);
    EXPECT_EQ(Hex(WriteStoredLayout(*read)), Hex(first));
}

// At 96 dpi the left edge 10 is stored as 10 * 32 = 320. At 120 dpi it is first scaled to 10 * 96
// / 120 = 8 and stored as 8 * 32 = 256; the right edge 110 becomes 88 and then 2816. The sides are
// multiples of 5, so this scaling leaves no fraction and the frame reads back exactly.
TEST_F(StoredLayoutTest, CoordinatesInTheStoredLengthForm) {
    struct Case {
        int dpi;
        cRect stored;
    };
    // 32 layout units to a pixel of a 96-pixel display; other displays are
    // scaled to 96 pixels first.
    const Case cases[] = {
        {96, {320, 640, 3520, 2240}},
        {120, {256, 512, 2816, 1792}},
    };
    for (const Case& c : cases) {
        // Lives through the write and the read of this pass, so that both convert at the same dpi.
        foundationtest::UnitsAt units(c.dpi);
        cGraphicList layout(nullptr);
        layout.Append(std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(),
                                                   cRect{10, 20, 110, 70}));
        const std::string bytes = WriteStoredLayout(layout);
        const std::string frame =
            Le32(static_cast<DWORD>(c.stored.left)) + Le32(static_cast<DWORD>(c.stored.top)) +
            Le32(static_cast<DWORD>(c.stored.right)) + Le32(static_cast<DWORD>(c.stored.bottom));
        EXPECT_NE(bytes.find(frame), std::string::npos) << c.dpi;
        const std::unique_ptr<cGraphicList> read = ReadStoredLayout(bytes);
        EXPECT_EQ(read->First()->GetFrameRect(), (cRect{10, 20, 110, 70})) << c.dpi;
    }
}

TEST_F(StoredLayoutTest, EveryClassReadsBackAsItself) {
    cGraphicList layout(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    auto group = std::make_unique<cGroupShape>(&layout, a, cRect{0, 0, 100, 100});
    group->GetMembers()->Append(std::make_unique<cRectShape>(nullptr, a, cRect{0, 0, 50, 50}));
    // The line is given from right to left, yet its frame comes out ordered: (60, 20) to (10, 50)
    // gives (10, 20, 60, 50).
    group->GetMembers()->Append(
        std::make_unique<cLineShape>(nullptr, a, cPoint{60, 20}, cPoint{10, 50}));
    group->SetOwner(&layout);
    layout.Append(std::make_unique<cGraphicObject>(&layout, a));
    layout.Append(std::move(group));
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{1, 2, 3, 4}));
    layout.Append(std::make_unique<cRoundRectShape>(&layout, a, cRect{5, 6, 7, 8}));
    layout.Append(std::make_unique<cEllipseShape>(&layout, a, cRect{9, 10, 11, 12}));
    layout.Append(std::make_unique<cLineShape>(&layout, a, cPoint{100, 10}, cPoint{0, 10}));

    const std::string bytes = WriteStoredLayout(layout);
    const std::unique_ptr<cGraphicList> read = ReadStoredLayout(bytes);
    // The first comparison shows that nothing printed was lost in the read; the literal text then
    // fixes the class IDs, types and numbers, which two equally wrong dumps would let through.
    EXPECT_EQ(DumpLayout(*read), DumpLayout(layout));
    EXPECT_EQ(DumpLayout(*read),
              "1 cGraphicObject 0xFC16 type 14 frame (0, 0, 0, 0) flags 0x0100\n"
              "2 cGroupShape 0xFC15 type 13 frame (0, 0, 100, 100) flags 0x0100\n"
              "3   cRectShape 0xFC14 type 0 frame (0, 0, 50, 50) flags 0x0100\n"
              "4   cLineShape 0xFC11 type 3 frame (10, 20, 60, 50) flags 0x0100\n"
              "5 cRectShape 0xFC14 type 0 frame (1, 2, 3, 4) flags 0x0100\n"
              "6 cRoundRectShape 0xFC13 type 1 frame (5, 6, 7, 8) flags 0x0100\n"
              "7 cEllipseShape 0xFC12 type 2 frame (9, 10, 11, 12) flags 0x0100\n"
              "8 cLineShape 0xFC11 type 3 frame (0, 10, 100, 10) flags 0x0100\n");
    // The objects are the reading list's, a group's members too.
    auto* readGroup = dynamic_cast<cGroupShape*>(read->First()->NextObject());
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->GetOwner(), read.get());
    EXPECT_EQ(readGroup->GetMembers()->First()->GetOwner(), read.get());
    auto* line = dynamic_cast<cLineShape*>(read->Last());
    ASSERT_NE(line, nullptr);
    // The frame (0, 10, 100, 10) is the same for either direction, so only the two points show
    // that the line still runs from right to left.
    EXPECT_EQ(line->GetStartPoint(), (cPoint{100, 10}));
    EXPECT_EQ(line->GetEndPoint(), (cPoint{0, 10}));
    EXPECT_EQ(Hex(WriteStoredLayout(*read)), Hex(bytes));
}

TEST_F(StoredLayoutTest, ALayoutOfEveryKindOfObject) {
    cGraphicList layout(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    auto field = std::make_unique<cDisplayField>(&layout, a, cRect{150, 10, 300, 30}, 3);
    field->SetTabOrder(2);
    auto label = std::make_unique<cTextShape>(&layout, a, cRect{40, 10, 145, 30}, cString("Name:"));
    // The link copies the field's identity, here 3/0/0, so it can be made before either object
    // joins the layout. The label is appended before its field, which makes the dump look ahead:
    // label 8 names field 14.
    label->LinkToField(field.get());
    auto picture = std::make_unique<cMetafileShape>(&layout, a, cRect{0, 100, 50, 150});
    auto bitmap = std::make_unique<cBitmapShape>(&layout, a, cRect{60, 100, 66, 103});
    bitmap->SetBitmap(std::make_unique<cPersistentBitmap>(6, 3));
    auto button = std::make_unique<cButtonShape>(&layout, a, cRect{100, 100, 180, 125});
    const cString script("Print \"all\"");
    button->SetAttachment(&script);
    auto group = std::make_unique<cGroupShape>(&layout, a, cRect{0, 200, 40, 240});
    group->GetMembers()->Append(std::make_unique<cRectShape>(nullptr, a, cRect{0, 200, 40, 240}));
    group->SetOwner(&layout);

    layout.Append(std::make_unique<cGraphicObject>(&layout, a));
    layout.Append(std::move(group));
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{1, 2, 3, 4}));
    layout.Append(std::make_unique<cRoundRectShape>(&layout, a, cRect{5, 6, 7, 8}));
    layout.Append(std::make_unique<cEllipseShape>(&layout, a, cRect{9, 10, 11, 12}));
    layout.Append(std::make_unique<cLineShape>(&layout, a, cPoint{0, 10}, cPoint{100, 10}));
    layout.Append(std::move(label));
    layout.Append(std::move(picture));
    layout.Append(std::make_unique<cButtonShape>(&layout, a, cRect{200, 100, 280, 125}));
    layout.Append(std::move(button));
    // Made without a text, this one still prints an empty text, while the button without a script
    // above prints none.
    layout.Append(std::make_unique<cDisplayText>(&layout, a, cRect{0, 50, 100, 70}));
    layout.Append(
        std::make_unique<cDisplayText>(&layout, a, cRect{0, 70, 100, 90}, cString("Page \x01")));
    layout.Append(std::move(field));
    layout.Append(std::move(bitmap));

    const std::string bytes = WriteStoredLayout(layout);
    const std::unique_ptr<cGraphicList> read = ReadStoredLayout(bytes);
    // Every object comes back as its own class and type: the field label
    // stays a field label, not a display text; missing pictures and scripts
    // (and the field's missing program texts) stay missing.
    EXPECT_EQ(DumpLayout(*read),
              "1 cGraphicObject 0xFC16 type 14 frame (0, 0, 0, 0) flags 0x0100\n"
              "2 cGroupShape 0xFC15 type 13 frame (0, 200, 40, 240) flags 0x0100\n"
              "3   cRectShape 0xFC14 type 0 frame (0, 200, 40, 240) flags 0x0100\n"
              "4 cRectShape 0xFC14 type 0 frame (1, 2, 3, 4) flags 0x0100\n"
              "5 cRoundRectShape 0xFC13 type 1 frame (5, 6, 7, 8) flags 0x0100\n"
              "6 cEllipseShape 0xFC12 type 2 frame (9, 10, 11, 12) flags 0x0100\n"
              "7 cLineShape 0xFC11 type 3 frame (0, 10, 100, 10) flags 0x0100\n"
              "8 cTextShape 0xFC0D type 11 frame (40, 10, 145, 30) flags 0x0100 text \"Name:\" "
              "label of 14\n"
              "9 cMetafileShape 0xFC0C type 10 frame (0, 100, 50, 150) flags 0x0100 picture none\n"
              "10 cButtonShape 0xFC0B type 12 frame (200, 100, 280, 125) flags 0x0100 script none\n"
              "11 cButtonShape 0xFC0B type 12 frame (100, 100, 180, 125) flags 0x0100 script "
              "\"Print \\\"all\\\"\"\n"
              "12 cDisplayText 0xFC0A type 6 frame (0, 50, 100, 70) flags 0x0100 text \"\"\n"
              "13 cDisplayText 0xFC0A type 6 frame (0, 70, 100, 90) flags 0x0100 text "
              "\"Page \\x01\"\n"
              "14 cDisplayField 0xFC09 type 8 frame (150, 10, 300, 30) flags 0x0100 field 3/0/0 "
              "tab 2\n"
              "15 cBitmapShape 0xFC08 type 7 frame (60, 100, 66, 103) flags 0x0100 bitmap\n");
    // Equal bytes also cover what the dump leaves out, such as the drawing attributes.
    EXPECT_EQ(Hex(WriteStoredLayout(*read)), Hex(bytes));
}

TEST_F(StoredLayoutTest, DamagedLayoutsAreRefused) {
    cGraphicList layout(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{1, 2, 3, 4}));
    const std::string good = WriteStoredLayout(layout);
    const std::string ownerRef = Record(kClassIdGraphicList, 1, false);
    // The bytes a rectangle's record begins with: 0xAE, then the class ID 0xFC14, high byte first.
    // The index is left out, so the pattern fits a rectangle of any index.
    const std::string rectHead = Bytes({0xAE, 0xFC, 0x14});

    cGraphicList two(nullptr);
    two.Append(std::make_unique<cRectShape>(&two, a, cRect{1, 2, 3, 4}));
    two.Append(std::make_unique<cRectShape>(&two, a, cRect{5, 6, 7, 8}));

    // Groups nested one deeper than a layout may hold.
    cGraphicList deep(nullptr);
    std::unique_ptr<cGraphicObject> inner = std::make_unique<cRectShape>(nullptr, a, cRect{});
    // Built from the inside out: each pass puts what exists so far into a new group. Counting from
    // 0 up to and including kMaxGroupNesting makes kMaxGroupNesting + 1 groups around the
    // rectangle.
    for (int level = 0; level <= kMaxGroupNesting; ++level) {
        auto group = std::make_unique<cGroupShape>(nullptr, a, cRect{});
        group->GetMembers()->Append(std::move(inner));
        inner = std::move(group);
    }
    deep.Append(std::move(inner));

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cutting 9 bytes takes the list's closing byte and 8 of the 14 bytes of its last words. The
    // changed reference calls index 1 a rectangle although it is the list. The 5000 replaces the
    // count 1 that stands right before the first rectangle. Renumbering the second rectangle from
    // 5 to 3 reuses an index that an earlier record holds.
    const Case cases[] = {
        {"a truncated record", good.substr(0, good.size() - 9), "ends inside a record"},
        {"a wrong class behind a reference",
         Patched(good, ownerRef, Record(kClassIdRectShape, 1, false)), "two classes"},
        {"a count larger than the bytes", Patched(good, Le32(1) + rectHead, Le32(5000) + rectHead),
         "more objects than the data"},
        {"a class a layout may not hold", Patched(good, rectHead, Bytes({0xAE, 0xFC, 0x17})),
         "does not belong here"},
        {"a value class a layout may not hold",
         Patched(good, Bytes({0xAE, 0xF8, 0x26}), Bytes({0xAE, 0xF8, 0x30})),
         "does not belong here"},
        {"an object stored twice",
         Patched(WriteStoredLayout(two), Record(kClassIdRectShape, 5, true).substr(0, 6),
                 Record(kClassIdRectShape, 3, true).substr(0, 6)),
         "stored twice"},
        {"groups nested too deeply", WriteStoredLayout(deep), "nested too deeply"},
        {"not a layout at all", Written([](cObjectStream& s) {
             // Layouts do contain fonts, so this class passes the filter; it is refused because
             // the outermost record must be a graphic list, hence a different reason than for a
             // foreign class.
             cRegisteredFont font(DefaultRegistryFont());
             s.WriteObject(&font, true);
         }),
         "another class"},
        {"no bytes", std::string(), "ends inside a record"},
    };
    for (const Case& c : cases) {
        const std::string reason = RefusalOf(c.bytes);
        // With position 0, rfind can match only at the start, so this tests for the prefix.
        EXPECT_EQ(reason.rfind("the layout is damaged: ", 0), 0u) << c.name << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
    // The bytes that the patches start from must read without complaint, or the refusals above
    // would prove nothing about the patches.
    EXPECT_EQ(RefusalOf(good), "");
}
