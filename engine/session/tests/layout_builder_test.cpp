// The form builder's reading of character screens, over a real database for
// the fields: what each kind of entry makes and where (with the builder's
// own metrics: cells 8 units wide and 20 high), lines from box-drawing
// characters, labels linked to the field after them, and entries reaching
// outside the screen.

#include "engine/session/db_layout_builder.h"
#include "engine/session/engine_error.h"
#include "engine/session/tests/engine_fixture.h"

#include <sstream>
#include <string>
#include <vector>

using enginetest::EngineFixture;

namespace {

// Lays a screen out as a zeroed header of kScreenHeaderBytes, the entries back to back, and one
// 0xFF byte that ends the list. An empty list still gives header and end byte, which is a complete
// screen.
std::string Screen(const std::vector<std::string>& entries) {
    std::string bytes(kScreenHeaderBytes, '\0');
    for (const std::string& entry : entries)
        bytes += entry;
    bytes += '\xFF';
    return bytes;
}

// The head is three bytes: the row with its high bit set, the column and the length. Any negative
// length stands for the text's own size. The row has to stay below 0x7F, since 0x80 | 0x7F would
// be the 0xFF that ends a screen.
std::string TextRun(int row, int column, const std::string& text, int length = -1) {
    const int n = length < 0 ? static_cast<int>(text.size()) : length;
    std::string entry{static_cast<char>(0x80 | row), static_cast<char>(column),
                      static_cast<char>(n)};
    // The entry holds as many bytes as its length byte counts, unsigned.
    std::string body = text;
    // Cuts a longer text or fills a shorter one with the horizontal line character, so that the
    // body agrees with the length byte and the next entry starts where the reader expects it.
    body.resize(static_cast<unsigned char>(n), '\xC4');
    return entry + body;
}

// A label's first byte is 0, without the high bit that opens a text run. Its row, column and
// length sit at offsets 4, 5 and 9 of a ten-byte head, with the text right behind.
std::string Label(int row, int column, const std::string& text) {
    std::string entry(10, '\0');
    entry[4] = static_cast<char>(row);
    entry[5] = static_cast<char>(column);
    entry[9] = static_cast<char>(text.size());
    return entry + text;
}

// Differs from a label only in the high bit of the row byte at offset 4, and in the blanks that
// stand where a label has its text.
std::string FieldArea(int row, int column, int length) {
    std::string entry(10, '\0');
    entry[4] = static_cast<char>(0x80 | row);
    entry[5] = static_cast<char>(column);
    entry[9] = static_cast<char>(length);
    return entry + std::string(length, ' ');
}

// An 18-byte entry with 0x10 in front and no text behind it. Parts that share a group number
// become one field, so the group matters as much as the position.
std::string FieldPart(int row, int column, int length, int group) {
    std::string entry(18, '\0');
    entry[0] = 0x10;
    entry[2] = static_cast<char>(group);
    entry[3] = static_cast<char>(length);
    entry[4] = static_cast<char>(row);
    entry[5] = static_cast<char>(column);
    return entry;
}

// The plan, one object a line: its kind, frame, text, field and label.
std::string Describe(const cFormPlan& plan) {
    std::ostringstream out;
    for (const cFormPlanObject& o : plan.objects) {
        // Indexed by the value of the kind, so the names must stay in the order of the enumerators
        // of cFormPlanObject::Kind.
        static const char* const kKinds[] = {"text", "label", "field", "line"};
        out << kKinds[static_cast<int>(o.kind)] << " (" << o.frame.left << "," << o.frame.top << ","
            << o.frame.right << "," << o.frame.bottom << ")";
        if (o.kind == cFormPlanObject::Kind::Text || o.kind == cFormPlanObject::Kind::Label)
            out << " \"" << o.text.Str() << "\"";
        // The label is a position counted from 0, with -1 for a field that has none: "label 1"
        // below is the second label, "Two".
        if (o.kind == cFormPlanObject::Kind::Field)
            out << " #" << o.fieldId << " label " << o.label;
        out << "\n";
    }
    return out.str();
}

} // namespace

TEST_F(EngineFixture, ScreensBecomeTextsLabelsFieldsAndLines) {
    struct Case {
        const char* what;
        std::string screen;
        std::string plan;
    };
    // Expected frames follow from left = 10 + 8 * column and top = 20 * row. "Title" at row 1,
    // column 2 starts at 26 and ends at 26 + 5 * 8 = 66. Lines run through the middle of a cell,
    // so the corner in column 7 gives x = 66 + 4 = 70 and y = 20 + 10 = 30. The right edge is 10 +
    // 80 * 8 = 650, which leaves two letters of a text at column 78.
    const Case cases[] = {
        {"an empty screen", Screen({}), ""},
        {"five letters, a corner and three line characters",
         Screen({TextRun(1, 2, "Title\xDA\xC4\xC4\xC4")}),
         "text (26,20,66,40) \"Title\"\n"
         "line (70,30,98,30)\n"
         "line (70,30,70,40)\n"},
        {"a cross joins the runs through it",
         Screen({TextRun(0, 1, "\xB3"), TextRun(1, 0, "\xC4\xC5\xC4"), TextRun(2, 1, "\xB3")}),
         "line (10,30,34,30)\n"
         "line (22,0,22,60)\n"},
        {"blanks between line characters make no text", Screen({TextRun(0, 0, "\xB3   \xB3 x")}),
         "text (50,0,66,20) \" x\"\n"
         "line (14,0,14,20)\n"
         "line (46,0,46,20)\n"},
        {"of two labels before a field only the second is linked",
         Screen({Label(2, 0, "One"), Label(3, 0, "Two"), FieldArea(3, 5, 10), FieldArea(4, 5, 3)}),
         "label (10,40,34,60) \"One\"\n"
         "label (10,60,34,80) \"Two\"\n"
         "field (50,60,130,80) #1 label 1\n"
         "field (50,80,74,100) #2 label -1\n"},
        {"field parts of one group span their rows",
         Screen({FieldPart(2, 10, 5, 7), FieldPart(3, 10, 5, 7), FieldPart(4, 10, 6, 7),
                 FieldPart(5, 10, 5, 8)}),
         "field (90,40,138,100) #1 label -1\n"
         "field (90,100,130,120) #2 label -1\n"},
        {"entries outside the screen are clipped to it",
         Screen({TextRun(25, 0, "Gone\xC4"), TextRun(20, 78, "ABCDE"), TextRun(0, 0, "", -2),
                 FieldArea(2, 75, 20), Label(3, 78, "Long")}),
         "text (634,400,650,420) \"AB\"\n"
         "field (610,40,650,60) #1 label -1\n"
         "label (634,60,650,80) \"Lo\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new builder for each case, because one builder goes on counting fields from screen to
        // screen and the plans here start at #1.
        cDbLayoutBuilder builder(mSession.get());
        cFormPlan plan;
        builder.ConvertScreen(reinterpret_cast<const BYTE*>(c.screen.data()), c.screen.size(), 0,
                              plan);
        EXPECT_EQ(Describe(plan), c.plan);
        EXPECT_TRUE(plan.noSideMargins) << "each frame holds its text in the font, no more";
    }
}

TEST_F(EngineFixture, ScreensStackAndStopAtTheirBytes) {
    cDbLayoutBuilder builder(mSession.get());
    // The second page starts 21 lines down; its fields go on from the first.
    cFormPlan plan;
    const std::string one = Screen({FieldArea(0, 0, 2)});
    const std::string two = Screen({TextRun(0, 0, "B"), FieldArea(1, 0, 2)});
    builder.ConvertScreen(reinterpret_cast<const BYTE*>(one.data()), one.size(), 0, plan);
    // Page 1 moves everything down by 21 * 20 = 420 units, so row 1 lands at 440.
    builder.ConvertScreen(reinterpret_cast<const BYTE*>(two.data()), two.size(), 1, plan);
    EXPECT_EQ(Describe(plan), "field (10,0,26,20) #1 label -1\n"
                              "text (10,420,18,440) \"B\"\n"
                              "field (10,440,26,460) #2 label -1\n");

    // An entry running past the bytes given ends the screen there; the
    // reader never looks past them.
    cDbLayoutBuilder cut(mSession.get());
    cFormPlan partial;
    std::string bytes = Screen({TextRun(0, 0, "Kept"), TextRun(1, 0, "Lost")});
    // Takes off the end byte and the last two letters of "Lost". Its length byte still says 4 with
    // two letters left, and the whole run is dropped rather than shortened.
    bytes.resize(bytes.size() - 3);
    cut.ConvertScreen(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), 0, partial);
    EXPECT_EQ(Describe(partial), "text (10,0,42,20) \"Kept\"\n");

    // A field area beyond the database's fields ends the conversion.
    cDbLayoutBuilder over(mSession.get());
    cFormPlan more;
    // The fixture's database has two fields, Name and Amount, so the third area finds none left.
    const std::string three = Screen({FieldArea(0, 0, 2), FieldArea(1, 0, 2), FieldArea(2, 0, 2)});
    EXPECT_THROW(
        over.ConvertScreen(reinterpret_cast<const BYTE*>(three.data()), three.size(), 0, more),
        cEngineError);
}
