// The in-memory field list on the real engine: line breaks between the
// editor's CR LF and the engine's pairs, the format texts, the orders.

#include "structure/fields/field_list.h"
#include "structure/tests/structure_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FieldListLineBreaks, OnlyWholePairsConvertAndEveryTextRoundTrips) {
    struct Case {
        const char* why;
        std::string text;   // as the editor keeps it
        std::string engine; // as the engine keeps it
    } cases[] = {
        {"no break", "one line", "one line"},
        {"three lines", "a\r\nb\r\nc",
         "a\xFF\x01"
         "b\xFF\x01"
         "c"},
        {"a lone CR stays", "a\rb", "a\rb"},
        {"a lone LF stays", "a\nb", "a\nb"},
        {"a trailing CR stays", "ab\r", "ab\r"},
        {"LF CR is no break", "a\n\rb", "a\n\rb"},
        {"a break at the end", "ab\r\n", "ab\xFF\x01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cStructureFieldList::LineBreaksToEngine(c.text), c.engine) << c.why;
        EXPECT_EQ(cStructureFieldList::LineBreaksToText(c.engine), c.text) << c.why;
    }
    // Bytes the engine holds that are no pair come back as they were.
    for (std::string engine :
         {std::string("a\xFF"), std::string("\xFF\x02x"), std::string("\xFF\xFF\x01")}) {
        const std::string text = cStructureFieldList::LineBreaksToText(engine);
        EXPECT_EQ(cStructureFieldList::LineBreaksToEngine(text), engine);
    }
}

} // namespace
