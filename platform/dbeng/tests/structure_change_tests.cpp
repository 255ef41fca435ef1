// One structure change as one transaction: what DbFieldAttrOp1094 opens,
// DbBeginDesignChange keeps, and a failure, a Cancel or the session's end
// undoes whole, on the real engine in a temporary directory.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dbtest::Log;
using dbtest::Session;

namespace {

// The labels and types of the fields in database order, as "Name:16 ...".
std::string Dictionary(Session& s) {
    WORD count = 0;
    DbGetFieldCount(s.n(), &count);
    std::string out;
    for (WORD i = 0; i < count; ++i) {
        WORD id = 0, info = 0;
        char label[80] = {};
        DbGetFieldIdByIndex(s.n(), i, &id);
        DbGetFieldLabel(s.n(), id, label);
        DbGetFieldInfo(s.n(), id, &info);
        out += (out.empty() ? "" : " ") + std::string(label) + ":" + std::to_string(info);
    }
    return out;
}

WORD Rename(Session& s, WORD id, const char* label) {
    WORD list = 0;
    WORD st = DbGetFieldSpec20(s.n(), &list);
    if (!st)
        st = DbPutFieldText(s.n(), list, id, label, static_cast<WORD>(std::string(label).size()));
    if (!st)
        st = DbPutFieldSpec20(s.n(), list);
    DbFreeHandle(s.n(), list);
    return st;
}

class StructureChange : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = dbtest::CallbackLog{};
        ASSERT_EQ(DbCreateDatabase(s->n()), 0);
        a = s->addField("A", DBTYPE_TEXT);
        b = s->addField("B", DBTYPE_TEXT);
        d = s->addField("D", DBTYPE_TEXT);
        for (const char* value : {"1", "2", "abc"})
            ASSERT_EQ(s->addRecord({{a, "a"}, {b, "b"}, {d, value}}), 0);
        before = Dictionary(*s);
    }
    // Renames A, deletes B, adds C and changes D to `type` inside one
    // change; answers the status of the type change.
    WORD CombinedChange(WORD type) {
        EXPECT_EQ(DbFieldAttrOp1094(s->n()), 0) << s->statusText();
        EXPECT_EQ(Rename(*s, a, "A2"), 0) << s->statusText();
        EXPECT_EQ(DbFieldAttrOp1096(s->n(), b), 0) << s->statusText();
        WORD c = s->addField("C", DBTYPE_TEXT);
        EXPECT_NE(c, 0);
        DBFIELDFORMAT number{};
        number.type = type;
        number.decimals = -1;
        return DbSetFieldFormat(s->n(), d, &number);
    }

    testkit::TempDir dir;
    std::string file = dir.file("change.zdb");
    std::unique_ptr<Session> s = std::make_unique<Session>(file);
    WORD a = 0, b = 0, d = 0;
    std::string before;
};

TEST_F(StructureChange, AFailingStepUndoesTheWholeChange) {
    EXPECT_EQ(CombinedChange(DBTYPE_NUMBER), DBERR_CONVERSION); // "abc" is no number
    EXPECT_EQ(Dictionary(*s), before);
    EXPECT_EQ(DbBeginDesignChange(s->n()), 0); // nothing left to commit
    s = std::make_unique<Session>(file);
    ASSERT_EQ(s->open(), 0);
    EXPECT_EQ(Dictionary(*s), before);
    EXPECT_EQ(s->count(), 3u);
}

TEST_F(StructureChange, TheCommitKeepsEveryStep) {
    ASSERT_EQ(CombinedChange(DBTYPE_KEYWORD), 0) << s->statusText();
    ASSERT_EQ(DbBeginDesignChange(s->n()), 0);
    s = std::make_unique<Session>(file);
    ASSERT_EQ(s->open(), 0);
    EXPECT_EQ(Dictionary(*s), "A2:16 D:32 C:16");
}

TEST_F(StructureChange, TheSessionsEndBeforeTheCommitUndoesIt) {
    ASSERT_EQ(DbFieldAttrOp1094(s->n()), 0);
    ASSERT_EQ(Rename(*s, a, "Renamed"), 0);
    ASSERT_NE(s->addField("New", DBTYPE_DATE), 0);
    s = std::make_unique<Session>(file);
    ASSERT_EQ(s->open(), 0);
    EXPECT_EQ(Dictionary(*s), before);
}

TEST_F(StructureChange, ACancelledTypeChangeUndoesTheStepsBeforeIt) {
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(s->addRecord({{a, "x"}, {b, "y"}, {d, std::to_string(i)}}), 0);
    ASSERT_EQ(DbFieldAttrOp1094(s->n()), 0);
    ASSERT_EQ(Rename(*s, a, "Renamed"), 0);
    Log().abortAfterChecks = 0;
    // Deleting B goes through every record and is stopped part-way.
    EXPECT_EQ(DbFieldAttrOp1096(s->n(), b), DBERR_USERABORT);
    Log().abortAfterChecks = -1;
    EXPECT_EQ(Dictionary(*s), before);
    EXPECT_EQ(s->count(), 303u);
}

TEST_F(StructureChange, CallsOutsideAChangeCommitAlone) {
    ASSERT_EQ(Rename(*s, a, "Alone"), 0);
    DBFIELDFORMAT number{};
    number.type = DBTYPE_NUMBER;
    EXPECT_EQ(DbSetFieldFormat(s->n(), d, &number), DBERR_CONVERSION);
    s = std::make_unique<Session>(file);
    ASSERT_EQ(s->open(), 0);
    EXPECT_EQ(Dictionary(*s), "Alone:16 B:16 D:16");
}

TEST_F(StructureChange, ABulkUpdateAndAChangeDoNotMix) {
    ASSERT_EQ(DbBeginBulkUpdate(s->n()), 0);
    EXPECT_EQ(DbFieldAttrOp1094(s->n()), DBERR_BADARGUMENT);
    ASSERT_EQ(DbEndBulkUpdate(s->n()), 0);
    ASSERT_EQ(DbFieldAttrOp1094(s->n()), 0);
    EXPECT_EQ(DbFieldAttrOp1094(s->n()), 0); // already open: nothing more
    ASSERT_EQ(DbBeginDesignChange(s->n()), 0);
}

} // namespace
