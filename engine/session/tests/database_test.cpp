// The database object: the field dictionary and the structure operations,
// over a real database made through them.

#include "engine/session/tests/engine_fixture.h"

#include <functional>

using enginetest::AddField;
using enginetest::CleanupLog;
using enginetest::EngineFixture;

TEST(EngineText, ComparesFoldingOnlyAToZ) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The accented pair 0xC9 and 0xE9 differs by 0x20, just as 'A' and 'a' do, and so do '[' and
    // '{'. A comparison that merely ignored that bit would wrongly call them equal.
    const Case cases[] = {
        {"Name", "name", true},
        {"NAME", "name", true},
        {"Name", "Names", false},
        {"", "", true},
        {"\xC9t\xE9", "\xE9t\xE9", false}, // accented letters must match exactly
        {"\xC9t\xE9", "\xC9T\xE9", true},
        {"a[b", "a{b", false}, // '[' and '{' are not letters
        {"Zip 1", "zIP 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EngineTextEqual(c.a, c.b), c.equal);
        // The answer must not depend on the order of the two texts.
        EXPECT_EQ(EngineTextEqual(c.b, c.a), c.equal);
    }
}

TEST_F(EngineFixture, ReadsTheFieldDictionaryInDatabaseOrder) {
    cDbDatabase& db = *mSession->GetDatabase();
    // The fixture already has Name and Amount, so this becomes the third field, at index 2.
    const WORD date = AddField(db, "Born", DBTYPE_DATE);
    ASSERT_EQ(db.GetFieldCount(), 3);
    EXPECT_EQ(db.GetFieldIdByIndex(0), mName);
    EXPECT_EQ(db.GetFieldIdByIndex(1), mAmount);
    EXPECT_EQ(db.GetFieldIdByIndex(2), date);
    // The low byte of the info word holds the field's type.
    EXPECT_EQ(db.GetFieldInfo(mAmount) & 0xFF, DBTYPE_NUMBER);
    EXPECT_EQ(db.GetFieldLabelString(date).Str(), "Born");
    cString label;
    EXPECT_EQ(db.GetFieldLabelText(mName, label), 0);
    EXPECT_EQ(label.Str(), "Name");
    EXPECT_EQ(db.FieldExists(mName), 1);
    EXPECT_EQ(db.FieldExists(999), 0);
    EXPECT_EQ(db.GetAttr1116(mName), 0);
    // The answer is the room left for further fields, here the maximum less the three present.
    EXPECT_EQ(db.Op1163(), DB_MAXFIELDS - 3);

    struct Case {
        WORD mask;
        std::vector<std::string> labels;
    };
    // The mask combines type bits: 0 selects no field, 0xFFFF all three, and the labels keep
    // database order whatever the mask.
    const Case cases[] = {{0, {}},
                          {DBTYPE_TEXT, {"Name"}},
                          {DBTYPE_NUMBER | DBTYPE_DATE, {"Amount", "Born"}},
                          {0xFFFF, {"Name", "Amount", "Born"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto list = db.ListFieldLabels(c.mask);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < list->Count(); ++i)
            got.push_back(list->AtAs<cString>(i)->Str());
        EXPECT_EQ(got, c.labels);
    }
}

TEST_F(EngineFixture, FindsFieldsByLabel) {
    cDbDatabase& db = *mSession->GetDatabase();
    const WORD accented = AddField(db, "\xC9tat", DBTYPE_TEXT);
    struct Case {
        const char* name;
        WORD id;
    };
    // 0 is the answer for no match. The lookup folds A to Z only, so "\xC9TAT" finds the accented
    // field while "\xE9tat" does not, and a mere beginning such as "Nam" is no match.
    const Case cases[] = {{"Name", mName},
                          {"AMOUNT", mAmount},
                          {"amount", mAmount},
                          {"\xC9TAT", accented},
                          {"\xE9tat", 0},
                          {"Nam", 0},
                          {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db.FindField(c.name), c.id);
    }
}

TEST_F(EngineFixture, StructureOperationsChangeTheFields) {
    cDbDatabase& db = *mSession->GetDatabase();
    // A name already in use is refused by the engine, returned here.
    EXPECT_EQ(db.FieldAttrOp1064(nullptr, 0, "NAME"), DBERR_DUPFIELDNAME);
    // The name is only checked, no field is added: after Amount is deleted below, the count is 1,
    // the two fixture fields less one.
    EXPECT_EQ(db.FieldAttrOp1064(nullptr, 0, "City"), 0);
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    WORD id = 0;
    // The same duplicate name that came back as a status above is thrown by this call.
    EXPECT_THROW(db.GetFieldList("Name", &format, &id), cEngineError);

    // Formats.
    DBFIELDFORMAT amount{};
    // The format is read first and changed in one member, so the others are written back as they
    // were.
    db.GetFieldFormat(mAmount, &amount);
    amount.decimals = 2;
    db.SetFieldFormat(mAmount, &amount);
    DBFIELDFORMAT back{};
    db.GetFieldFormat(mAmount, &back);
    EXPECT_EQ(back.decimals, 2);
    EXPECT_EQ(db.GetFieldFormatByte8(mName), 0);

    // Renaming through the label list.
    WORD status = 0xFFFF;
    auto labels = db.GetFieldSpec20(&status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(labels->PutFieldText(mName, "Full name"), 0);
    // The new label is put into the list first; this call hands the list to the database. The
    // field keeps its id under the new name.
    db.PutFieldSpec20(*labels);
    labels.reset();
    EXPECT_EQ(db.FindField("full name"), mName);

    // Deleting a field.
    EXPECT_EQ(db.FieldAttrOp1096(mAmount), 0);
    EXPECT_EQ(db.GetFieldCount(), 1);
    EXPECT_EQ(db.FieldExists(mAmount), 0);
    // Deleting a field that is gone answers a non-zero status and does not throw.
    EXPECT_NE(db.FieldAttrOp1096(mAmount), 0);
    EXPECT_TRUE(CleanupLog::Calls().empty());
}

TEST_F(EngineFixture, GetFieldListReturnsNoRoomForFurtherFields) {
    cDbDatabase& db = *mSession->GetDatabase();
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    WORD status = 0;
    // Starts at the current count, so with two fields the new names run from "F2" up and none
    // repeats. The loop ends at the first refusal, which the status check below would report.
    for (int i = db.GetFieldCount(); i < DB_MAXFIELDS && status == 0; ++i) {
        WORD id = 0;
        status = db.GetFieldList(("F" + std::to_string(i)).c_str(), &format, &id);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(db.Op1163(), 0);
    WORD id = 0xABCD;
    // A full database is answered with a status, unlike a duplicate name, which this call throws.
    // The caller's id keeps its earlier value.
    EXPECT_EQ(db.GetFieldList("One too many", &format, &id), DBERR_TOOMANYFIELDS);
    EXPECT_EQ(id, 0xABCD);
    EXPECT_EQ(db.GetFieldCount(), DB_MAXFIELDS);
}

TEST_F(EngineFixture, FailingFieldCallsThrowEngineErrors) {
    cDbDatabase& db = *mSession->GetDatabase();
    struct Case {
        const char* what;
        std::function<void()> call;
        WORD status;
    };
    DBFIELDFORMAT format{};
    char label[kFieldLabelBuffer];
    // The calls are wrapped in functions so that each runs inside the try block below. 999 is an
    // id no field has; index 2 is the first past the fixture's two fields.
    const Case cases[] = {
        {"info", [&] { db.GetFieldInfo(999); }, DBERR_NOFIELD},
        {"label", [&] { db.GetFieldLabel(999, label); }, DBERR_NOFIELD},
        {"index", [&] { db.GetFieldIdByIndex(2); }, DBERR_NOFIELD},
        {"format", [&] { db.GetFieldFormat(999, &format); }, DBERR_NOFIELD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Without this, a call that returned normally would pass the test unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const cEngineError& e) {
            EXPECT_EQ(e.GetStatus(), c.status);
        }
    }
}
