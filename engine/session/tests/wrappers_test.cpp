// The wrappers of the session, the database object, the handle holders and
// the record sets over the engine's attribute, program, text, table and
// output calls, on a real database: each answers what its engine call
// answers, a failure as a cEngineError, and those whose work comes later
// answer the engine's own status for it, never success.

#include "engine/session/db_record_set.h"
#include "engine/session/tests/engine_fixture.h"

#include <cstring>
#include <filesystem>
#include <functional>

using enginetest::EngineFixture;

namespace {

// The fixture provides the open session, the field numbers mName and mAmount, AddPerson and a
// scratch directory. Db() dereferences the session's pointer without a check, so it needs a
// session that has its database object.
class Wrappers : public EngineFixture {
protected:
    cDbDatabase& Db() { return *mSession->GetDatabase(); }

    // The status a call throws, 0 when it returns.
    static WORD Thrown(const std::function<void()>& call) { return enginetest::ThrownStatus(call); }
};

// Copies the texts out in list order, so comparing the result with a vector checks count, order
// and content at once. Each element is read as a cString, so the list must hold nothing else.
std::vector<std::string> Texts(const cOrderedCollection& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.Count(); ++i)
        out.push_back(list.AtAs<cString>(i)->Str());
    return out;
}

} // namespace

TEST(EngineFlags, ThreeWordsPackAsTheEngineTakesThem) {
    struct Case {
        WORD a, b, c, packed;
    };
    // The first word sits in the low bits, the second adds 4 and the third adds 8: 1, 1, 1 gives 1
    // + 4 + 8 = 0x0D, and 2, 0, 1 gives 2 + 8 = 0x0A.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 1, 0x0D}, {0, 1, 0, 0x04}, {2, 0, 1, 0x0A}};
    for (const Case& c : cases)
        EXPECT_EQ(PackEngineFlags(c.a, c.b, c.c), c.packed) << c.a << c.b << c.c;
}

TEST_F(Wrappers, SessionTextsAndChoicesAnswerAsTheEngineKeepsThem) {
    // Both start as "x", so an empty answer proves that the call wrote it and did not leave the
    // argument alone.
    cString first("x"), second("x");
    mSession->Op1111(first, second);
    EXPECT_EQ(first.Str(), "");
    mSession->Op1112(cString("Price list"), cString("v1"));
    mSession->Op1111(first, second);
    EXPECT_EQ(first.Str(), "Price list");
    EXPECT_EQ(second.Str(), "v1");
    EXPECT_EQ(Thrown([&] { mSession->Op1112(cString(std::string(40, 'a')), cString()); }),
              DBERR_BADARGUMENT);

    // No restriction; one set keeps its mask and never answers its
    // password; the wrapper answers the engine's status for its caller to
    // tell, and sends nothing without a mask.
    cString text("x");
    // A start value other than 0 shows that the 0 read below was written by the call.
    DWORD mask = 7;
    mSession->Op1113(text, &mask);
    EXPECT_EQ(text.Str(), "");
    EXPECT_EQ(mask, 0u);
    // Op1114 returns its status, so it is compared directly and not through Thrown. The call with
    // a null mask also answers 0, and the read after it still finds the mask set before.
    const DWORD protect = 0x80000000u;
    EXPECT_EQ(mSession->Op1114(cString(""), &protect), DBERR_BADARGUMENT) << "no password";
    EXPECT_EQ(mSession->Op1114(cString("pw"), &protect), 0);
    EXPECT_EQ(mSession->Op1114(cString("pw"), nullptr), 0);
    mSession->Op1113(text, &mask);
    EXPECT_EQ(text.Str(), std::string(1, DB_RESTRICTIONKEPT));
    EXPECT_EQ(mask, protect);
    // The password was set as "pw" and is checked as "PW": the letter case makes no difference.
    EXPECT_EQ(mSession->CheckRestriction(cString("PW")), 0);

    // The engine's option; another value is thrown.
    EXPECT_EQ(mSession->GetOptions1124(), 0);
    EXPECT_EQ(mSession->SetOptions1125(2), 0);
    EXPECT_EQ(mSession->GetOptions1124(), 2);
    EXPECT_EQ(Thrown([&] { mSession->SetOptions1125(7); }), DBERR_BADARGUMENT);

    auto orders = mSession->Op1159();
    ASSERT_TRUE(orders);
    EXPECT_EQ(Texts(*orders), std::vector<std::string>{"Standard"});
    EXPECT_EQ(mSession->Op1216(), 1);
    // Op1217 takes 1, the number Op1216 has just answered, and refuses 2.
    mSession->Op1217(1);
    EXPECT_EQ(Thrown([&] { mSession->Op1217(2); }), DBERR_BADARGUMENT);

    EXPECT_EQ(mSession->Op1160(mAmount), 0);
    EXPECT_EQ(Thrown([&] { mSession->Op1160(99); }), DBERR_NOFIELD);

    // The status starts at 9, so that the 0 expected below has to come from the call. The count
    // consumed is the whole length of "Amount * 2", 10 characters with its two spaces.
    WORD status = 9, consumed = 0;
    EXPECT_EQ(mSession->QueryColumns("Amount * 2", &status).Str(), "Amount * 2");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mSession->QueryColumnsEx("Amount * 2", &consumed, nullptr).Str(), "Amount * 2");
    EXPECT_EQ(consumed, 10);

    // A program's number: none for no text, none while there is no language.
    EXPECT_EQ(mSession->Op1148(nullptr, 0), 0);
    EXPECT_EQ(mSession->Op1148("", 0), 0);
    EXPECT_EQ(mSession->Op1148("Amount + 1", 0), 0);

    // One buffer serves each output call in turn. A number is written without padding, while the
    // date text 3/4/2024 comes back with two digits for the day and the month.
    char buffer[32];
    mSession->Op1165(mAmount, 2.5, buffer, sizeof buffer, DBTYPE_NUMBER, 0, 0, 0, 0);
    EXPECT_STREQ(buffer, "2.5");
    mSession->Op1166(0, "3/4/2024", buffer, sizeof buffer, DBTYPE_DATE, 0, 0, 0, 0);
    EXPECT_STREQ(buffer, "03/04/2024");
    mSession->Op1165(0, 0, buffer, sizeof buffer, DBTYPE_NUMBER, 0, 0, 1, 0);
    EXPECT_STREQ(buffer, "0");
    // The seventh argument set to 1 asks for output that is answered with DBERR_NOTYET; in the
    // call before it, the eighth set to 1 still writes "0".
    EXPECT_EQ(
        Thrown([&] { mSession->Op1165(0, 1, buffer, sizeof buffer, DBTYPE_NUMBER, 0, 1, 0, 0); }),
        DBERR_NOTYET);
}

TEST_F(Wrappers, QueryColumnsGivesTheStatusBeforeItThrows) {
    // With the database closed the query must fail, which makes both ways of reporting visible:
    // the status pointer is filled first, then the exception leaves the call. The assignment to
    // text is therefore not reached, and it keeps its old value.
    mSession->CloseDatabase();
    WORD status = 0;
    cString text("kept?");
    EXPECT_EQ(Thrown([&] { text = mSession->QueryColumns("x", &status); }), DBERR_NODATABASE);
    EXPECT_EQ(status, DBERR_NODATABASE);
    EXPECT_EQ(text.Str(), "kept?");
}

TEST_F(Wrappers, FieldAttributesRoundTripThroughTheDatabaseObject) {
    cDbDatabase& db = Db();
    // The byte pair FF 01 stands for a line break in the stored text and is read back as CR LF.
    // The hex escape ends before "more" because m is no hex digit; a word starting with a to f
    // would be swallowed into the escape.
    db.SetFieldAttr1066(mName, "Help\xFF\x01more", 10, 10);
    cString help;
    db.GetFieldText560(mName, help);
    EXPECT_EQ(help.Str(), "Help\r\nmore");
    db.SetFieldAttr1068(mName, 2);
    EXPECT_EQ(db.GetFieldAttr1067(mName), 2);
    db.SetFieldAttr1073(mName, 1);
    EXPECT_EQ(db.GetFieldAttr1072(mName), 1);
    db.Op1156(1);
    EXPECT_EQ(db.Op1155(), 1);

    WORD status = 9;
    auto patterns = db.GetFieldSpec40(&status);
    EXPECT_EQ(status, 0);
    // The change is made in the list alone and reaches the database through PutFieldSpec40.
    // Reading a fresh list afterwards proves that it was stored, and that the other field's entry
    // stayed empty.
    ASSERT_EQ(patterns->PutFieldText(mAmount, "999.99"), 0);
    db.PutFieldSpec40(*patterns);
    patterns = db.GetFieldSpec40(nullptr);
    EXPECT_EQ(patterns->GetFieldText(mAmount).Str(), "999.99");
    EXPECT_EQ(patterns->GetFieldText(mName).Str(), "");

    // A check goes through the database object and comes back with its mark;
    // a text that is no criterion is refused naming the field.
    auto checks = db.GetFieldSpec24(nullptr);
    ASSERT_EQ(checks->PutFieldText(mAmount, "!>1"), 0);
    db.PutFieldSpec24(*checks);
    EXPECT_EQ(db.GetFieldSpec24(nullptr)->GetFieldText(mAmount).Str(), "!>1");
    ASSERT_EQ(checks->PutFieldText(mAmount, ">abc"), 0);
    // Written out as try and catch because Thrown gives the status alone, and the field number
    // carried by the exception is checked too. The ADD_FAILURE line is reached when nothing was
    // thrown.
    try {
        db.PutFieldSpec24(*checks);
        ADD_FAILURE() << "a check that is no criterion was taken";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_BADVALUE);
        EXPECT_EQ(e.GetRecordValue(), mAmount);
    }

    // Start values: a value of the field's type; another text is refused
    // naming the field.
    auto values = db.GetFieldSpec28(nullptr);
    EXPECT_EQ(values->GetCount(), 2);
    ASSERT_EQ(values->PutFieldText(mAmount, "5"), 0);
    EXPECT_EQ(Thrown([&] { db.PutFieldSpec28(*values); }), 0);
    EXPECT_EQ(db.GetFieldSpec28(nullptr)->GetFieldText(mAmount).Str(), "5");
    // The same kind of text that passes as a check is refused here, since a start value must be a
    // number for this field and not a criterion.
    ASSERT_EQ(values->PutFieldText(mAmount, ">1"), 0);
    try {
        db.PutFieldSpec28(*values);
        ADD_FAILURE() << "a text was taken";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_BADVALUE);
        EXPECT_EQ(e.GetRecordValue(), mAmount);
    }
    // FieldAttrOp1056 tells its verdict through the position and does not throw: 0 for a text it
    // takes, another number for one it refuses. The 9 shows that the first 0 was written, and the
    // 0 left by the second call shows that the last answer was.
    WORD position = 9;
    db.FieldAttrOp1056(mName, "", &position);
    EXPECT_EQ(position, 0);
    db.FieldAttrOp1056(mAmount, ">1", &position);
    EXPECT_EQ(position, 0);
    db.FieldAttrOp1056(mAmount, ">abc", &position);
    EXPECT_NE(position, 0);

    // The rest: refusals arrive as engine errors.
    auto record = mSession->NewRecordHandle();
    // A row with status 0 is a call that must return normally, so the table holds accepted calls
    // beside the refused ones. The calls capture by reference and run in the loop below, while db
    // and record still exist.
    struct Refusal {
        const char* what;
        std::function<void()> call;
        WORD status;
    };
    const Refusal refusals[] = {
        {"choice 4", [&] { db.SetFieldAttr1068(mName, 4); }, DBERR_BADARGUMENT},
        {"no such field", [&] { db.GetFieldAttr1067(99); }, DBERR_NOFIELD},
        {"help in a window", [&] { db.Op1156(1); }, 0},
        {"entry mode of a record", [&] { db.Op1132(*record, 1); }, 0},
        {"a call whose status is dropped", [&] { db.Op1097(); }, 0},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Thrown(r.call), r.status);
    }
}

TEST_F(Wrappers, ProgramSpecWritesItsAnswersEvenWhenItFails) {
    cDbDatabase& db = Db();
    db.RecordOp1082(2, 3);
    WORD a = 0, b = 0, status = 9;
    auto list = db.GetProgramSpec(&a, &b, &status);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(status, 0);
    // Cleared so that the 2 must come from the second getter, which also has to accept a null
    // pointer for the word that is not wanted.
    a = b = 0;
    db.GetProgramSpecWords(&a, nullptr);
    EXPECT_EQ(a, 2);

    // Each output starts with a value that success must replace: the numbers with 9, the handle
    // with an object and the message with "x".
    WORD result = 9, field = 9, position = 9;
    auto made = std::make_unique<cDbHandle>();
    cString message("x");
    EXPECT_EQ(db.PutProgramSpec(*list, 0, result, &field, &position, 4, 5, &made, &message), 0);
    EXPECT_EQ(result, DBPROGRAM_ACCEPTED);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(message.Str(), "");
    EXPECT_EQ(db.RecordOp1081First(), 4);
    EXPECT_EQ(db.RecordOp1081Second(), 5);

    // An assignment without its value. The text has 10 characters, so the position 11 expected
    // below is one past its end, where the value is missing.
    ASSERT_EQ(list->PutFieldText(mAmount, "Amount := "), 0);
    made = std::make_unique<cDbHandle>();
    message = "kept";
    // The outputs are checked after the throw: result, field and position are filled and the
    // handle is emptied, while the message keeps its text. The words 6 and 7 are not taken over,
    // so RecordOp1081First still answers the 4 of the accepted call.
    EXPECT_EQ(Thrown([&] {
                  db.PutProgramSpecEx(*list, 0, result, &field, &position, 77, 88, 6, 7, &made,
                                      &message);
              }),
              DBERR_BADPROGRAM);
    EXPECT_EQ(result, DBPROGRAM_NOTTAKEN);
    EXPECT_EQ(field, mAmount);
    EXPECT_EQ(position, 11);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(message.Str(), "kept");
    EXPECT_EQ(db.RecordOp1081First(), 4);

    position = 9;
    db.CheckProgram(cString(""), 3, &position);
    EXPECT_EQ(position, 0);
    db.CheckProgram(cString("Amount + 1"), 3, &position);
    EXPECT_EQ(position, 0);
    // The text has 8 characters and the operand is missing after them, hence position 9. The call
    // before left 0 there, so the 9 is this call's own answer.
    db.CheckProgram(cString("Amount +"), 3, &position);
    EXPECT_EQ(position, 9);
}

TEST_F(Wrappers, StructureTableGoesThroughBlocksOfData) {
    cDbDatabase& db = Db();
    EXPECT_EQ(db.StructureOp1076(), nullptr);

    // Saved as the table dialog saves it: a new record's handle filled with
    // the bytes, then taken as the table.
    const std::string row("Code\0Name\0\0\0Note\0", 17);
    cDbHandle saved(mSession.get(), cDbHandle::kKindRecord);
    // The size is passed explicitly because the block contains zero bytes: 5 for Code, 5 for Name,
    // 2 lone zeros and 5 for Note make 17. Measured as a C string it would end after Code.
    DbSetData(mSession->GetSessionNumber(), saved.GetHandle(), row.data(),
              static_cast<DWORD>(row.size()));
    db.StructureOp1077(saved);

    auto table = db.StructureOp1076();
    ASSERT_NE(table, nullptr);
    // Lock and Unlock are paired around the reading, which is what lets the lock count checked
    // further down be 0.
    ASSERT_EQ(table->Lock(), 0);
    DWORD size = 0;
    WORD status = 9;
    const void* data = table->GetData(&size, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), row);
    EXPECT_EQ(table->Unlock(), 0);

    // A copy of a block is a block.
    auto copy = mSession->NewRecordHandle();
    copy->CopyValuesFrom(*table);
    EXPECT_EQ(std::string(static_cast<const char*>(copy->GetData(&size)), size), row);
    // Copying must give back whatever lock it takes on either block.
    EXPECT_EQ(table->GetLockCount(), 0);
    EXPECT_EQ(copy->GetLockCount(), 0);
    // A record of values has no block to give, and a stored record takes none.
    auto record = mSession->NewRecordHandle();
    EXPECT_EQ(Thrown([&] { record->GetData(); }), DBERR_BADHANDLE);
    AddPerson("Ann", "1");
    auto stored = mSession->OpenAllRecords()->GotoRecord(0);
    // The refused copy must leave the stored record as it was, with its value intact and no lock
    // held.
    EXPECT_EQ(Thrown([&] { stored->CopyValuesFrom(*table); }), DBERR_BADHANDLE);
    EXPECT_EQ(stored->GetFieldText(mName).Str(), "Ann");
    EXPECT_EQ(stored->GetLockCount(), 0);
}

TEST_F(Wrappers, RecordValuesForOutput) {
    AddPerson("Ann", "1234.5");
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(0);
    char buffer[32];
    record->Op1164(mAmount, buffer, sizeof buffer, DBTYPE_NUMBER, 0, 0, 0, 0);
    EXPECT_STREQ(buffer, "1234.5");
    // The fifth argument selects the number's form: with 0 the value is written as 1234.5, with 3
    // it gets two decimals, 1234.50.
    record->Op1164(mAmount, buffer, sizeof buffer, DBTYPE_NUMBER, 3, 0, 0, 0);
    EXPECT_STREQ(buffer, "1234.50");
    record->Op1167(record->GetHandle(), buffer, sizeof buffer, mName);
    EXPECT_STREQ(buffer, "Ann");
    EXPECT_EQ(
        Thrown([&] { record->Op1164(mName, buffer, sizeof buffer, DBTYPE_NUMBER, 0, 0, 0, 0); }),
        DBERR_BADARGUMENT);
    // A size of 4 cannot hold "1234.5", which needs 7 bytes with its closing zero; the call
    // refuses and does not cut the number short.
    EXPECT_EQ(Thrown([&] { record->Op1164(mAmount, buffer, 4, DBTYPE_NUMBER, 0, 0, 0, 0); }),
              DBERR_BUFFERTOOSMALL);
}

TEST_F(Wrappers, CallsWhoseWorkComesLaterThrowTheirOwnStatus) {
    AddPerson("Ann", "1");
    auto set = mSession->OpenAllRecords();
    auto shared = set->GotoRecord(0);
    // The kind is what turns this otherwise ordinary stored record into one whose UpdateRecord
    // answers DBERR_NOTYET.
    shared->SetKind(24);
    cDbRecordSet overNothing(mSession.get(), 0);
    // Filled beforehand so that the last check can show that the refused call wrote nothing into
    // it.
    char buffer[16] = "kept";
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a shared stored object written", [&] { shared->UpdateRecord(); }},
        {"a record set's text", [&] { set->Op1136ToString(); }},
        {"into a buffer", [&] { set->Op1136ToBuffer(buffer, sizeof buffer); }},
        {"for a set made over handle 0", [&] { overNothing.Op1136ToString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Thrown(c.call), DBERR_NOTYET);
    }
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(Wrappers, ACreateThatCannotFinishGivesUpTheDatabase) {
    // A session whose database object cannot be made.
    class Failing : public cDbSession {
    public:
        using cDbSession::cDbSession;
        // CreateDatabase calls this while it is still at work, so the throw stops it partway and
        // it has to undo what it did.
        std::unique_ptr<cDbDatabase> MakeDatabase() override {
            throw cEngineError(GetSessionNumber(), DBERR_NOMEMORY);
        }
    };
    const std::string file = mDir.file("failing.zdb");
    {
        // The inner scope destroys the failed session before the file is looked for.
        Failing session(file.c_str());
        EXPECT_EQ(Thrown([&] { session.CreateDatabase(); }), DBERR_NOMEMORY);
        EXPECT_FALSE(session.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // Creating under the same name again shows that the failed attempt left nothing behind that
    // stands in the way.
    cDbSession again(file.c_str());
    again.CreateDatabase();
    EXPECT_TRUE(std::filesystem::exists(file));
    again.CloseDatabase();
}
