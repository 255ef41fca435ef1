// The masked-edit buffer: typing, moving, deleting and setting a formatted
// text under a template.
#include "controls/edit/mask_edit_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using B = cMaskEditBuffer;

// `kind` decides which of the other fields `RunStep` reads; `a` serves as command, column or start
// of a range, and unused fields stay empty or 0.
struct Step {
    enum Kind { Type, Command, Click, DeleteColumns, SetText } kind;
    std::string text; // Type, SetText
    WORD a = 0;       // Command, Click, DeleteColumns (start)
    WORD b = 0;       // DeleteColumns (end)
};

Step Type(std::string text) {
    return {Step::Type, std::move(text)};
}
Step Cmd(WORD command) {
    return {Step::Command, {}, command};
}
Step Click(WORD column) {
    return {Step::Click, {}, column};
}
Step Delete(WORD start, WORD end) {
    return {Step::DeleteColumns, {}, start, end};
}
Step Set(std::string text) {
    return {Step::SetText, std::move(text)};
}

// `data` is only what stands in the placeholders, `cursor` is an index into those places rather
// than a column, and `shown` is the data merged with the template's fixed text.
struct Case {
    const char* what;
    const char* mask;
    std::vector<Step> steps;
    const char* data;
    WORD cursor;
    const char* shown;
};

void RunStep(B& buffer, const Step& step) {
    switch (step.kind) {
    case Step::Type:
        // Characters and commands go through the same `Execute`. The cast keeps a char above 0x7F
        // from widening as a negative number into the high values that the cases use for commands,
        // such as 0x8009.
        for (char c : step.text)
            buffer.Execute(static_cast<unsigned char>(c));
        break;
    case Step::Command:
        buffer.Execute(step.a);
        break;
    case Step::Click:
        buffer.GoToColumn(step.a);
        break;
    case Step::DeleteColumns:
        buffer.DeleteColumns(step.a, step.b);
        break;
    case Step::SetText:
        // `SetData` takes the text as shown, fixed characters included; once `Reset` has run, the
        // data holds the digits alone and the cursor is back at 0.
        ASSERT_TRUE(buffer.SetData(step.text));
        buffer.Reset();
        break;
    }
}

constexpr const char* kPhone = "(999) 999-9999";

TEST(MaskEditBuffer, CasesOfTypingMovingAndDeleting) {
    // The cursor stops at the last placeholder, so ten digits leave it at 9. Typing inserts there
    // and pushes the last character out: under "!99", 1 and 2 fill both places, then 3 goes in at
    // index 1 and the 2 drops off, giving "13". Likewise 1234 with a 9 typed at index 1 becomes
    // 1923. Under $ a space counts as data, so Right may add one, but not from the last place.
    const Case cases[] = {
        {"ten digits fill the phone template",
         kPhone,
         {Type("5551234567")},
         "5551234567",
         9,
         "(555) 123-4567"},
        {"the shown text set back gives the digits and the first placeholder",
         kPhone,
         {Type("5551234567"), Set("(555) 123-4567")},
         "5551234567",
         0,
         "(555) 123-4567"},
        {"a letter is refused under digits",
         kPhone,
         {Type("55"), Type("A")},
         "55",
         2,
         "(55 )    -    "},
        {"a space is refused as the first character", kPhone, {Type(" ")}, "", 0, "(   )    -    "},
        {"Right at the end of the data does not move under digits",
         kPhone,
         {Type("555"), Cmd(B::kRight)},
         "555",
         3,
         "(555)    -    "},
        {"Right at the end of the data pads it under $",
         "$$$$$",
         {Type("555"), Cmd(B::kRight)},
         "555 ",
         4,
         "555  "},
        {"Right never passes the last placeholder",
         "$$$$",
         {Type("555"), Cmd(B::kRight)},
         "555",
         3,
         "555 "},
        {"a full field drops its last character",
         "9999",
         {Type("1234"), Cmd(B::kHome), Cmd(B::kRight), Type("9")},
         "1923",
         2,
         "1923"},
        {"Backspace at the first placeholder does nothing",
         "9999",
         {Type("12"), Cmd(B::kHome), Cmd(B::kBackspace)},
         "12",
         0,
         "12  "},
        {"Backspace removes the character before the cursor",
         "9999",
         {Type("123"), Cmd(B::kBackspace)},
         "12",
         2,
         "12  "},
        {"Delete at the end of the data does nothing",
         "9999",
         {Type("12"), Cmd(B::kDelete)},
         "12",
         2,
         "12  "},
        {"Delete removes the character under the cursor",
         "9999",
         {Type("123"), Cmd(B::kHome), Cmd(B::kDelete)},
         "23",
         0,
         "23  "},
        {"an escaped nine is fixed text before three digits",
         "\\9999",
         {Type("123")},
         "123",
         2,
         "9123"},
        {"a leading ! is dropped", "!99", {Type("123")}, "13", 1, "13"},
        {"a click after the data lands right after it",
         kPhone,
         {Type("555"), Click(12)},
         "555",
         3,
         "(555)    -    "},
        {"a click on the data lands on its placeholder",
         kPhone,
         {Type("5551"), Click(2)},
         "5551",
         1,
         "(555) 1  -    "},
        {"End goes after the last character",
         kPhone,
         {Type("5551"), Cmd(B::kHome), Cmd(B::kEnd)},
         "5551",
         4,
         "(555) 1  -    "},
        {"a selection behind an escape deletes the characters shown in it",
         "A\\@99-99",
         {Type("1234"), Delete(2, 4)},
         "34",
         0,
         "A@34-  "},
        {"Clear empties the data", "9999", {Type("12"), Cmd(B::kClear)}, "", 0, "    "},
        {"Clear to end cuts the data at the cursor",
         "9999",
         {Type("123"), Cmd(B::kLeft), Cmd(B::kLeft), Cmd(B::kClearToEnd)},
         "1",
         1,
         "1   "},
        {"an unknown command changes nothing",
         "9999",
         {Type("12"), Cmd(0x8009), Cmd(0x8100)},
         "12",
         2,
         "12  "},
        {"letters go under @ as typed", "@@-99", {Type("aB12")}, "aB12", 3, "aB-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B buffer;
        ASSERT_TRUE(buffer.SetTemplate(c.mask));
        buffer.Rebuild();
        for (const Step& step : c.steps)
            RunStep(buffer, step);
        EXPECT_EQ(buffer.GetData(), c.data);
        EXPECT_EQ(buffer.GetCursor(), c.cursor);
        EXPECT_EQ(buffer.GetShownText(), c.shown);
        // The caret column counts from 1 and `ShownColumn` from 0: ten digits in the phone
        // template leave the cursor at 9, which is shown in column 13, so the caret column is 14.
        EXPECT_EQ(buffer.GetCaretColumn(), buffer.ShownColumn(buffer.GetCursor()) + 1);
    }
}

TEST(MaskEditBuffer, FormattedTextsFitOrNot) {
    struct FitCase {
        const char* mask;
        const char* text;
        bool fits;
        const char* data;
    };
    // A shorter text fits as far as it goes, and blanks after the last digit are dropped, but a
    // blank between digits, as in "12 4", does not fit. Under $ blanks are data, so "a b " keeps
    // its last one. A backslash at the end of a mask has nothing to escape and stands for itself.
    const FitCase cases[] = {
        {kPhone, "(555) 123-4567", true, "5551234567"},
        {kPhone, "(555)    -    ", true, "555"},
        {kPhone, "(555", true, "555"},
        {kPhone, "555-1234", false, "555-1234"},
        {"9999", "12AB", false, "12AB"},
        {"9999", "12 4", false, "12 4"},
        {"9999", "12345", false, "12345"},
        {"$$$$", "a b ", true, "a b "},
        {"\\9999", "9123", true, "123"},
        {"\\9999", "8123", false, "8123"},
        {"99\\", "12\\", true, "12"},
        {"aB-99", "ab-12", false, "ab-12"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.text);
        std::string out;
        // `ExtractData` returns 0 for a fit and 1 otherwise; on a misfit `out` still receives the
        // text, whole and unchanged.
        EXPECT_EQ(B::ExtractData(out, c.text, c.mask), c.fits ? 0 : 1);
        EXPECT_EQ(out, c.data);
    }
}

TEST(MaskEditBuffer, KeepsItsLimits) {
    B buffer;
    ASSERT_TRUE(buffer.SetTemplate("99"));
    EXPECT_FALSE(buffer.SetTemplate(std::string(80, '9'))) << "80 characters are one too many";
    EXPECT_EQ(buffer.GetTemplate(), "99") << "a refused template keeps the one before";
    EXPECT_TRUE(buffer.SetTemplate("!" + std::string(79, '9'))) << "the ! does not count";
    EXPECT_EQ(buffer.PlaceholderCount(), 79);

    EXPECT_FALSE(buffer.SetData(std::string(256, '1')));
    // This limit stands apart from the template's: 255 characters are accepted though the template
    // has only 79 placeholders.
    EXPECT_TRUE(buffer.SetData(std::string(255, '1')));

    // However long the typing, the data never outgrows the placeholders.
    ASSERT_TRUE(buffer.SetTemplate("999"));
    // Empties the 255 characters set above, so that only the typed sevens count.
    buffer.SetData("");
    buffer.Rebuild();
    for (int i = 0; i < 10; ++i)
        buffer.Execute('7');
    EXPECT_EQ(buffer.GetData(), "777");
}

TEST(MaskEditBuffer, ShownColumnsAndTemplatePositionsDifferByEscapes) {
    B buffer;
    // The template is eight characters long and the shown text seven, since the backslash at index
    // 1 is not shown. The first placeholder is therefore at template index 3 but in shown column
    // 2, and the columns after it are one behind their index too.
    ASSERT_TRUE(buffer.SetTemplate("A\\@99-99"));
    buffer.Rebuild();
    EXPECT_EQ(buffer.GetShownText(), "A@  -  ");
    EXPECT_EQ(buffer.TemplateIndex(0), 3);
    EXPECT_EQ(buffer.ShownColumn(0), 2);
    EXPECT_EQ(buffer.TemplatePosition(2), 3);
    EXPECT_EQ(buffer.TemplatePosition(6), 7);
    EXPECT_EQ(buffer.TemplatePosition(7), 8) << "past the end: the template's length";
    // `PlaceholdersBefore` takes a template index, not a column: before index 6 lie the
    // placeholders at 3 and 4. 200 is taken as index 7, with 3, 4 and 6 before it.
    EXPECT_EQ(buffer.PlaceholdersBefore(6), 2);
    EXPECT_EQ(buffer.PlaceholdersBefore(200), 3) << "past the end counts as the last index";
}

} // namespace
