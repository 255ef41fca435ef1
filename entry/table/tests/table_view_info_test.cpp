// The stored description of a table view: written with its fonts, colour
// and columns, read back through the class registry and written again to
// the same bytes; damaged column data is refused.

#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The two helpers work in memory alone, one from object to stored bytes and one from bytes to a
// new object, so a test can alter the bytes in between.
class TableViewInfo : public ::testing::Test {
protected:
    // Runs before each test, so one process running the whole fixture repeats these startups.
    void SetUp() override {
        ValueTypesStartup();
        FontRegistryStartup();
        TableViewStartup();
    }

    static std::string Written(const cPersistent& object) {
        cMemoryStream bytes;
        cObjectStream stream(&bytes);
        stream.WriteObject(&object, true);
        return bytes.Bytes();
    }

    template <class T> static std::unique_ptr<T> ReadBack(const std::string& data) {
        cMemoryStream bytes = cMemoryStream::FromBytes(data);
        cObjectStream stream(&bytes);
        std::unique_ptr<T> object;
        stream.ReadObject(object);
        stream.FinishReading();
        return object;
    }
};

TEST_F(TableViewInfo, ThreeColumnsComeBackByteForByte) {
    cTableViewInfo info;
    info.SetTextColor(0x000000FF);
    auto columns = std::make_unique<cColumnList>();
    // The ids are out of order and the last title is empty: the columns must come back in the
    // order they were added, and a title of no characters must survive.
    struct Column {
        WORD id;
        WORD width;
        const char* title;
    } given[] = {{3, 80, "Name"}, {1, 120, "Street and number"}, {7, 45, ""}};
    for (const Column& c : given)
        columns->Add(std::make_unique<cColumn>(c.id, c.width, 0, cString(c.title)));
    // Every column was built with start 0. This turns the starts into running sums of the widths,
    // 0, 80 and 200, which the loop below works out again for itself.
    columns->RecalcPositions();
    info.SetColumns(std::move(columns));

    const std::string bytes = Written(info);
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(static_cast<BYTE>(bytes[0]), kRecordStart);
    // Where char is signed, 0xF0 in a string reads as -16 and would not equal 240, hence the cast.
    EXPECT_EQ(static_cast<BYTE>(bytes[1]), 0xF0);
    EXPECT_EQ(static_cast<BYTE>(bytes[2]), 0x5E);

    auto back = ReadBack<cTableViewInfo>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTextColor(), 0x000000FFu);
    ASSERT_TRUE(back->GetColumns());
    ASSERT_EQ(back->GetColumns()->Count(), 3u);
    WORD start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const cColumn& c = *back->GetColumns()->ColumnAt(i);
        EXPECT_EQ(c.GetId(), given[i].id);
        EXPECT_EQ(c.GetWidth(), given[i].width);
        EXPECT_EQ(c.GetStart(), start);
        EXPECT_EQ(c.GetName().Str(), given[i].title);
        EXPECT_EQ(c.IsCustomised(), 1) << "a column read counts as customised";
        start = static_cast<WORD>(start + given[i].width);
    }
    ASSERT_TRUE(back->GetHeaderFont() && back->GetCellFont());
    EXPECT_EQ(back->GetHeaderFont()->GetRegistry(), back->GetFontRegistry());
    // Comparing all the bytes also covers stored values that no getter above looks at.
    EXPECT_EQ(Written(*back), bytes) << "written again to the same bytes";
}

TEST_F(TableViewInfo, ADescriptionWithoutColumnsAndTheColumnsStoredForm) {
    cTableViewInfo empty;
    EXPECT_EQ(empty.GetTextColor(), kTableTextColor);
    EXPECT_EQ(empty.GetColumns(), nullptr);
    // A null column list goes in and an empty one comes out, so the two cannot be told apart after
    // reading.
    auto back = ReadBack<cTableViewInfo>(Written(empty));
    ASSERT_TRUE(back->GetColumns());
    EXPECT_EQ(back->GetColumns()->Count(), 0u) << "no columns are stored as a count of 0";
    ASSERT_TRUE(back->GetCellFont()->GetFont());
    // The mask lets the style carry other bits besides bold.
    EXPECT_EQ(back->GetHeaderFont()->GetFont()->GetStyle() & kFontBold, kFontBold);

    // A column's data: version 1, id, width, start, attribute, title.
    const cColumn column(0x0102, 0x0304, 0x0506, cString("ab"));
    const std::string bytes = Written(column);
    // The data follows a header of 6 bytes, and words are stored low byte first: id 0x0102 appears
    // as 02 01. One version byte and four words make the 9 bytes. The explicit length is needed
    // because the literal holds zeros, where a plain C string would end.
    EXPECT_EQ(bytes.substr(6, 9), std::string("\x01\x02\x01\x04\x03\x06\x05\x00\x00", 9));
    auto read = ReadBack<cColumn>(bytes);
    EXPECT_EQ(read->GetName().Str(), "ab");
}

TEST_F(TableViewInfo, DamagedColumnsAreRefused) {
    cTableViewInfo info;
    auto columns = std::make_unique<cColumnList>();
    columns->Add(std::make_unique<cColumn>(1, 80, 0, cString("A")));
    info.SetColumns(std::move(columns));
    std::string bytes = Written(info);
    // The count of the column information: 1, at the start of its data.
    const std::size_t at = bytes.find(std::string("\xAE\xF0\x61", 3));
    // Must stop the test here: npos + 6 wraps round to 5, a valid index to the wrong byte.
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at + 6], 1);
    bytes[at + 9] = '\x7F';
    EXPECT_THROW(ReadBack<cTableViewInfo>(bytes), cStreamException);

    // A column of version 0 keeps what it had.
    cColumn column(5, 60, 0, cString("kept"));
    std::string old = Written(column);
    old[6] = 0;
    // Keeps the 6 header bytes and the version byte, drops all the fields and closes the record
    // with 0xAF. The id is then the new object's 0, not the 5 that was written.
    auto read = ReadBack<cColumn>(old.substr(0, 7) + std::string(1, '\xAF'));
    EXPECT_EQ(read->GetId(), 0);
    EXPECT_EQ(read->IsCustomised(), 0);
}

} // namespace
