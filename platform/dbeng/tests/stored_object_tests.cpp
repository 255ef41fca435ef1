// Stored objects on the real engine: the handles that carry one text per
// field id, and the calls whose work comes with a later part of the program.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using dbtest::Log;
using dbtest::Session;

namespace {

class StoredObjects : public dbtest::SmallDatabase {
protected:
    void SetUp() override {
        SmallDatabase::SetUp();
        ASSERT_EQ(DbCreateHandle(s.n(), &object, DBHANDLE_OBJECT), 0);
    }
    void TearDown() override { DbFreeHandle(s.n(), object); }
    // The field's text of the object through a buffer of `size` bytes.
    std::string Text(WORD field, WORD size = 64) {
        std::string buffer(size, '\x7F');
        WORD st = DbGetFieldText(s.n(), object, field, buffer.data(), size);
        if (st)
            return "<status " + std::to_string(st) + ">";
        WORD length = 0;
        EXPECT_EQ(DbListItem(s.n(), object, field, &length), 0);
        return buffer.substr(0, length);
    }

    WORD object = 0;
};

TEST_F(StoredObjects, TextsAreKeptAsBytesPerFieldId) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a criterion", "Boston"},
        {"a sort entry: level 1, ascending, with its zero bytes", std::string("\x01\x00"
                                                                              "A\x00",
                                                                              4)},
        {"the line-break pair", std::string("a\xFF\x01"
                                            "b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(
            DbPutFieldText(s.n(), object, qty, c.text.data(), static_cast<WORD>(c.text.size())), 0);
        EXPECT_EQ(Text(qty), c.text);
        EXPECT_EQ(Text(name), "") << "another field keeps no text";
    }
    // A sort entry read into the 32-byte buffer of the sort order.
    const std::string entry("\x02\x00"
                            "D\x00",
                            4);
    ASSERT_EQ(DbPutFieldText(s.n(), object, name, entry.data(), 4), 0);
    char buffer[32] = {};
    ASSERT_EQ(DbGetFieldText(s.n(), object, name, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 'D');
    // An empty text takes the field's text away.
    ASSERT_EQ(DbPutFieldText(s.n(), object, name, "", 0), 0);
    EXPECT_EQ(Text(name), "");
}

TEST_F(StoredObjects, CountAndItemsFollowTheDictionary) {
    EXPECT_EQ(DbListCount(s.n(), object), 2);
    ASSERT_EQ(DbPutFieldText(s.n(), object, name, "abc", 3), 0);
    WORD length = 9;
    ASSERT_EQ(DbListItem(s.n(), object, name, &length), 0);
    EXPECT_EQ(length, 3);
    ASSERT_EQ(DbListItem(s.n(), object, qty, &length), 0);
    EXPECT_EQ(length, 0);
    // A field added later counts and takes a text; one deleted takes its
    // text with it.
    const WORD city = s.addField("City", DBTYPE_TEXT);
    EXPECT_EQ(DbListCount(s.n(), object), 3);
    ASSERT_EQ(DbPutFieldText(s.n(), object, city, "x", 1), 0);
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), name), 0);
    EXPECT_EQ(DbListCount(s.n(), object), 2);
    EXPECT_EQ(DbListItem(s.n(), object, name, &length), DBERR_NOFIELD);
    EXPECT_EQ(Text(city), "x");
}

TEST_F(StoredObjects, RefusalsChangeNothing) {
    ASSERT_EQ(DbPutFieldText(s.n(), object, name, "kept", 4), 0);
    const std::string tooLong(DB_MAXOBJECTTEXT + 1, 'x');
    struct Case {
        const char* what;
        WORD field;
        const char* text;
        WORD length;
        WORD status;
    } cases[] = {
        {"a field the database lacks", 999, "x", 1, DBERR_NOFIELD},
        {"a text over the limit", name, tooLong.c_str(), DB_MAXOBJECTTEXT + 1, DBERR_BADARGUMENT},
        {"no text with a length", name, nullptr, 3, DBERR_BADARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DbPutFieldText(s.n(), object, c.field, c.text, c.length), c.status);
        EXPECT_EQ(Text(name), "kept");
    }
    // A value longer than the buffer is reported, not passed over.
    EXPECT_EQ(Text(name, 3), "<status " + std::to_string(DBERR_BUFFERTOOSMALL) + ">");
    // The list calls of the structure take only a list of their own kind.
    EXPECT_EQ(DbPutFieldSpec20(s.n(), object), DBERR_BADHANDLE);
    EXPECT_EQ(DbPutFieldSpec40(s.n(), object), DBERR_BADHANDLE);
    // A record is no stored object, and no other kind is made.
    EXPECT_EQ(DbAddRecord(s.n(), object), DBERR_BADHANDLE);
    WORD other = 0;
    EXPECT_EQ(DbCreateHandle(s.n(), &other, 2), DBERR_BADARGUMENT);
}

TEST_F(StoredObjects, WorkOfLaterPartsAnswersAStatusOfItsOwn) {
    WORD position = 9;
    EXPECT_EQ(DbCheckProgram(s.n(), "  ", 2, &position), 0);
    EXPECT_EQ(position, 0);
    // A field's hidden byte is 0 until databases have users.
    BYTE hidden = 9;
    EXPECT_EQ(DbGetAttr1116(s.n(), name, &hidden), 0);
    EXPECT_EQ(hidden, 0);
}

} // namespace
