// The query assistant on the real engine: its language data read from the
// bytes the build generates (and refused when damaged), questions typed and
// built from the offered choices on a database of customers, the answer
// blocks they give and the records those choose, refusals at the first word
// that fits nothing, Back and the start again, a stopped lookup, and the
// database closed under it.

#include "platform/dbeng/assistant_language.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using dbtest::RunTool;
using dbtest::Session;

namespace {

// Checks the question assistant at two levels: the reader of its language data gets good and
// altered bytes, and the Db calls are driven the way a front end drives them. The fixture fills a
// database through a command-line tool, opens a session on it and keeps the last state the
// assistant gave; helpers pick the next choice out of that state. A completed question yields a
// block of bytes, which is decoded into readable text and also turned into a record set, so a
// question is followed down to the records it chooses. Every step goes on from the one before, so
// tables of questions start again between rows.
std::string LanguageBytes() {
    std::ifstream in(ZV_ASSISTANT_LANGUAGE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- the language data -------------------------------------------------------------

// The real data with one change.
std::string Changed(std::size_t at, std::string_view bytes) {
    std::string data = LanguageBytes();
    // Overwrites as many bytes as it puts in, so everything after them keeps its offset. A zero
    // byte has to be passed as std::string(1, '\0'), since the literal "\0" would convert to an
    // empty view and change nothing.
    data.replace(at, bytes.size(), bytes);
    return data;
}

TEST(AssistantLanguage, TheGeneratedDataReadsWhole) {
    const std::string bytes = LanguageBytes();
    // A file that cannot be opened also reads as no bytes; stopping here names its path instead of
    // failing later with a puzzling parse error.
    ASSERT_FALSE(bytes.empty()) << ZV_ASSISTANT_LANGUAGE;
    const dbeng::assistant::Language language = dbeng::assistant::ReadLanguage(bytes);
    EXPECT_EQ(language.version, 1);
    EXPECT_EQ(language.edition, 1);
    EXPECT_EQ(language.starts.size(), 11u);
    EXPECT_EQ(language.starts.front().second.key, 'S');
    EXPECT_EQ(language.text(dbeng::assistant::Word::Starts), "starts with");
    EXPECT_EQ(language.typeName(DBTYPE_YESNO), "yes/no");
    // Pictures have no type name in the language data, and asking for it gives an empty text, not
    // an error.
    EXPECT_EQ(language.typeName(DBTYPE_PICTURE), "");
}

TEST(AssistantLanguage, DamagedDataIsRefusedNamingTheFault) {
    const std::string good = LanguageBytes();
    // The first entry: kind, name length 4, "show", key, text length 4, "show".
    ASSERT_EQ(good.substr(10, 2), std::string("\x01\x04", 2));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The offsets follow from the layout: the tag at 0, the form at 4, the version at 5, a byte
    // that must be 0 at 7, the entry count from 8. The first entry starts at 10 with its kind,
    // then the name length at 11, "show" at 12 to 15, the key at 16, the text length at 17 and the
    // text from 18.
    const Case cases[] = {
        {"another tag", Changed(0, "ZVAX"), "tag ZVAL"},
        {"another form", Changed(4, "\x02"), "form is not 1"},
        {"version 0", Changed(5, std::string(1, '\0')), "version and edition"},
        {"a head byte not 0", Changed(7, "\x01"), "not 0"},
        {"cut inside the head", good.substr(0, 9), "ends before"},
        {"cut inside an entry", good.substr(0, 14), "ends inside"},
        {"a byte after the last entry", good + "x", "bytes follow"},
        {"an unknown kind", Changed(10, "\x09"), "no kind"},
        {"an unknown start name", Changed(12, "shxw"), "names no start"},
        {"a key character of 0", Changed(16, std::string(1, '\0')), "no key character"},
        {"a control character in a text", Changed(18, "\x07"), "control character"},
        {"an entry too few",
         [&] {
             std::string d = good;
             // With the count one lower, the reader stops before the last entry and finds that
             // entry's bytes left over, hence the same message as for an added byte.
             d[8] = static_cast<char>(static_cast<unsigned char>(d[8]) - 1);
             return d;
         }(),
         "bytes follow"},
        {"longer than the most read", good + std::string(dbeng::assistant::kMaxLanguageBytes, ' '),
         "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            dbeng::assistant::ReadLanguage(c.bytes);
            // Reached only when the damaged bytes were accepted. The failure is recorded without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const dbeng::assistant::LanguageError& e) {
            // Only a telling part of the message is compared. The overlong case ends in spaces
            // that would also count as bytes after the last entry, so it shows that the length is
            // tested first.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// ---- questions on a database of customers ------------------------------------------

// What one answer block says: the action, each field's criteria and sort
// level by label, the values, the task.
struct Reading {
    // Taken from the word at offset 22 of the block, after the index of items.
    int action = 0;
    std::string criteria; // "Label `criteria`, ..." in field order
    bool anyField = false;
    std::string sort;   // "Label A, ..."
    std::string values; // "Label `value`, ..."
    std::string task;   // "(kind, second, name)"
    bool mark = false;
    std::string form;
};

class Assistant : public ::testing::Test {
protected:
    // Builds the whole setting through real calls. The order of the steps matters: records exist
    // before the session opens the file, and the assistant starts last, once the fields and the
    // index are as the tests need them.
    void SetUp() override {
        ASSERT_EQ(RunTool(dir, {dbtest::Probe(), "create", db,
                                "Name:text,City:text,Office:text,Amount:money,Joined:date,"
                                "Paid:yesno"})
                      .exit,
                  0);
        // Tests refer to these records as 1 to 6 in this order. The first letters A to F are all
        // different, which is how records() tells them apart. Eve has no amount and Fay no city,
        // for the questions about empty fields, and Boston and Portland occur under both City and
        // Office to make a bare value ambiguous.
        ASSERT_EQ(RunTool(dir, {dbtest::Probe(), "add", db},
                          "Ada Smith\tBoston\tBoston\t120\t03/01/2021\tyes\n"
                          "Bob Stone\tSalem\tBoston\t80\t07/15/2020\tno\n"
                          "Cy Smythe\tBoston\tBoston\t45.50\t01/09/2022\tno\n"
                          "Dee Park\tPortland\tPortland\t300\t11/30/2020\tyes\n"
                          "Eve Lund\tSalem\tPortland\t\t05/05/2019\tno\n"
                          "Fay Moss\t\tPortland\t15\t02/02/2022\tyes\n")
                      .exit,
                  0);
        session = std::make_unique<Session>(db);
        ASSERT_EQ(session->open(), 0);
        // Ids are asked for by position and kept both ways, so no test has to assume which number
        // a field was given.
        for (WORD i = 0; i < 6; ++i) {
            WORD id = 0;
            ASSERT_EQ(DbGetFieldIdByIndex(n(), i, &id), 0);
            char label[DB_MAXLABEL + 1] = {};
            ASSERT_EQ(DbGetFieldLabel(n(), id, label), 0);
            labels[id] = label;
            ids[label] = id;
        }
        // The city is kept in the index file.
        DBFIELDFORMAT format{};
        // The present format is read first and only `indexed` changed, so that setting it does not
        // reset the rest.
        ASSERT_EQ(DbGetFieldFormat(n(), ids["City"], &format), 0);
        format.indexed = 1;
        ASSERT_EQ(DbSetFieldFormat(n(), ids["City"], &format), 0);
        ASSERT_EQ(start(), 0);
    }
    // Runs before the members are destroyed, so the assistant ends while the session may still be
    // open. It also runs after tests that ended the assistant themselves.
    void TearDown() override { DbAssistantEnd(0); }

    WORD n() const { return session->n(); }
    WORD start(WORD flag = 0) {
        // Kept in a member so that the pointer in the block stays valid after this function
        // returns.
        language = LanguageBytes();
        DBASSISTANTSTART block{};
        block.size = static_cast<WORD>(language.size());
        block.data = language.data();
        const WORD status = DbAssistantStart(0, &block, n(), flag);
        if (status == 0) {
            EXPECT_EQ(block.version, 1);
            EXPECT_EQ(block.edition, 1);
            // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a
            // function that returns one.
            EXPECT_EQ(DbAssistantSetLimits(0, DB_ASSISTANTLIMIT, 12), 0);
            // The first step opens the typed question, so every test begins in the state
            // DBASSIST_QUESTION with `state` filled.
            EXPECT_EQ(DbAssistantStep(0, &state, DBASSIST_FIRST, 0, ""), DBASSIST_QUESTION);
        }
        return status;
    }

    // A step; the state taken as the front end does (not for a refusal).
    SHORT step(SHORT choice, const std::string& text = "") {
        // The call writes into a local, so a refusal leaves `state` at the question as it was. Any
        // other code, a stop or an end included, replaces it.
        DBASSISTANTSTATE local{};
        const SHORT code = DbAssistantStep(0, &local, choice, 0, text.c_str());
        // For a refusal the count is the offset of the word that did not fit, from 0.
        if (code == DBASSIST_REFUSED)
            refusedAt = local.count;
        else
            state = local;
        return code;
    }
    SHORT ask(const std::string& question) { return step(DBASSIST_TYPED, question); }
    // Takes the choice labelled `label`; fails when none is.
    SHORT choose(const std::string& label) {
        // The count means different things in different states: it is the number of choices only
        // when there are labels, and for a complete question the length of the answer.
        for (SHORT i = 0; i < state.count && state.labels; ++i) {
            std::string shown = state.labels[i];
            // The starting words carry their key character in front, as in "Ffind", which is cut
            // off to compare with "find".
            if (state.keys)
                shown = shown.substr(1);
            // Choices are numbered from 1, so the label at index 0 is taken with choice 1.
            if (shown == label)
                return step(static_cast<SHORT>(i + 1));
        }
        ADD_FAILURE() << "no choice \"" << label << "\" among " << choices();
        return -1;
    }
    // Takes the default choice, as Done does.
    SHORT done() {
        // Without a default choice there is no step to take, and the engine is not called.
        if (state.defaultChoice == 0)
            return DBASSIST_COMPLETE;
        return step(static_cast<SHORT>(state.defaultChoice));
    }
    // Joins the labels as they stand, key characters included, so one comparison covers both their
    // text and their order.
    std::string choices() const {
        std::string out;
        for (SHORT i = 0; i < state.count && state.labels; ++i)
            out += (out.empty() ? "" : "|") + std::string(state.labels[i]);
        return out;
    }

    // The complete question's answer, and its code through `asks`.
    std::string answer(DBSTATUS* code = nullptr) {
        // Valid only after DBASSIST_COMPLETE, when the count gives the size of the buffer that
        // DbAssistantGetList fills.
        std::string block(static_cast<std::size_t>(state.count), '\0');
        const DBSTATUS status = DbAssistantGetList(0, block.data());
        if (code)
            *code = status;
        return block;
    }
    // Low byte first: the bytes 0x34 0x12 give 0x1234. The casts keep bytes from 0x80 up from
    // being extended as negative numbers.
    static unsigned Word16(const std::string& b, std::size_t at) {
        return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
    }
    // Item n from its index: the offset just after its number byte, or npos.
    static std::size_t Item(const std::string& b, unsigned n) {
        // The block begins with a table of 16-bit offsets, one for each item: item 1 at byte 0,
        // item 3 at 4, item 9 at 16. An offset of 0 says the item is absent.
        const unsigned index = Word16(b, 2 * (n - 1));
        if (index == 0)
            return std::string::npos;
        // The byte before the offset repeats the item's number, which catches an index that points
        // to the wrong place.
        EXPECT_EQ(static_cast<unsigned char>(b.at(index - 1)), n);
        return index;
    }
    dbeng::ObjectTexts Object(const std::string& b, std::size_t at, WORD ownerKind) {
        // The length passed is all that is left of the block, because the object's own length is
        // not known here.
        const auto* bytes = reinterpret_cast<const unsigned char*>(b.data()) + at;
        return dbeng::ReadObjectData(bytes, b.size() - at, ownerKind).texts;
    }
    Reading read(const std::string& b) {
        Reading r;
        r.action = static_cast<int>(Word16(b, 22));
        if (const std::size_t at = Item(b, 1); at != std::string::npos) {
            // The first byte of item 1 holds flags; bit 0x02 says that one matching field is
            // enough, as in a question joined by "or". The criteria follow right after it.
            r.anyField = (b[at] & 0x02) != 0;
            for (const auto& [field, text] : Object(b, at + 1, 8))
                r.criteria += (r.criteria.empty() ? "" : ", ") + labels[field] + " `" + text + "`";
        }
        if (std::size_t at = Item(b, 3); at != std::string::npos) {
            // Sort levels are a field id, a text and a zero byte each, and a field id of 0 ends
            // the list.
            while (const unsigned field = Word16(b, at)) {
                const std::string text = b.c_str() + at + 2;
                r.sort +=
                    (r.sort.empty() ? "" : ", ") + labels[static_cast<WORD>(field)] + " " + text;
                // Passes the two bytes of the id, the text and its closing zero: a level "A" takes
                // 4 bytes.
                at += 2 + text.size() + 1;
            }
        }
        if (const std::size_t at = Item(b, 4); at != std::string::npos)
            for (const auto& [field, text] : Object(b, at + 1, 11))
                r.values += (r.values.empty() ? "" : ", ") + labels[field] + " `" + text + "`";
        if (const std::size_t at = Item(b, 7); at != std::string::npos)
            r.form = b.c_str() + at + 2;
        r.mark = Item(b, 8) != std::string::npos;
        // Two single bytes and then a name ending in zero; "go to the last record" reads as (2, 2,
        // "").
        if (const std::size_t at = Item(b, 9); at != std::string::npos)
            r.task = "(" + std::to_string(static_cast<unsigned char>(b[at])) + ", " +
                     std::to_string(static_cast<unsigned char>(b[at + 1])) + ", \"" +
                     std::string(b.c_str() + at + 2) + "\")";
        return r;
    }
    // The names of the records the answer's items 1 and 3 choose, by their
    // first letters' record numbers 1 to 6.
    std::string records(const std::string& b) {
        // Starts with a flag byte of 0, which stays when the answer has no item 1. The criteria
        // are then empty and all records are chosen, as "sort by city then name" expects.
        std::string retrieve(1, '\0'), sort;
        if (const std::size_t at = Item(b, 1); at != std::string::npos) {
            // The flag byte is carried over, so that the record set joins the fields by "and" or
            // "or" just as the answer says.
            retrieve[0] = b[at];
            for (const auto& [field, text] : Object(b, at + 1, 8)) {
                dbeng::PutLe16(retrieve, field);
                retrieve += text;
                retrieve += '\0';
            }
        }
        // A field id of 0 closes the list, and it is needed even when no criteria were added.
        dbeng::PutLe16(retrieve, 0);
        if (std::size_t at = Item(b, 3); at != std::string::npos) {
            while (const unsigned field = Word16(b, at)) {
                const std::string text = b.c_str() + at + 2;
                dbeng::PutLe16(sort, field);
                sort += text;
                sort += '\0';
                at += 2 + text.size() + 1;
            }
        }
        dbeng::PutLe16(sort, 0);
        const dbtest::GlobalBytes r(retrieve), s(sort);
        WORD set = 0, rec = 0;
        EXPECT_EQ(DbOpenRecordSet(n(), r.data(), s.data(), &set), 0) << session->statusText();
        std::string out;
        // Any status but 0 ends the loop, the end of the set as well as a failure, so an error
        // shows up as records missing from the result.
        while (DbNextRecord(n(), set, &rec) == 0) {
            const std::string name = session->text(rec, ids["Name"]);
            out += (out.empty() ? "" : ", ") + std::string(1, "ABCDEFG"[name[0] - 'A']);
            // Each record handle is given back before the next is fetched, and the set itself is
            // closed after the loop.
            DbFreeHandle(n(), rec);
        }
        DbCloseRecordSet(n(), set);
        return out;
    }
    // Turns the letters into record numbers and leaves commas and spaces as they are: "D, B"
    // becomes "4, 2".
    static std::string Number(const std::string& letters) {
        std::string out;
        for (const char c : letters)
            out += c >= 'A' && c <= 'F' ? std::string(1, static_cast<char>('1' + (c - 'A')))
                                        : std::string(1, c);
        return out;
    }

    // Declared first because `db` is made from it. Members are destroyed in reverse order, so the
    // session is gone before the folder that holds its file.
    testkit::TempDir dir;
    std::string db = dir.file("Customers.zdb");
    std::unique_ptr<Session> session;
    std::map<WORD, std::string> labels;
    std::map<std::string, WORD> ids;
    std::string language;
    // The last state taken by step() or start(); choose(), done(), choices() and answer() all work
    // from it.
    DBASSISTANTSTATE state{};
    SHORT refusedAt = -1;
};

TEST_F(Assistant, TypedQuestionsGiveTheirAnswersAndRecords) {
    struct Case {
        const char* question;
        const char* pick; // the field chosen when several hold a bare value
        int action;
        const char* criteria;
        bool anyField;
        const char* sort;
        const char* records;
        const char* values = "";
        const char* task = "";
        bool mark = false;
        DBSTATUS code = 0;
    };
    // The expected records follow from the six rows. "Portland or amount under 50" gives 3 for its
    // 45.50 and 4, 5 and 6 for their office. The joined dates of 2020 leave Dee with 300 and Bob
    // with 80, so descending gives 4, 2. Sorted by city, Fay's empty one comes first.
    const Case cases[] = {
        {"show the customers in Salem", nullptr, 3, "City `Salem`", false, "", "2, 5"},
        {"show customers in Boston", "City", 3, "City `Boston`", false, "", "1, 3"},
        {"find records whose amount is over 100 sorted by name", nullptr, 3, "Amount `>100`", false,
         "Name A", "1, 4"},
        {"list customers whose city is Boston or Salem and paid is no", nullptr, 3,
         "City `Boston or Salem`, Paid `no`", false, "", "2, 3, 5"},
        {"show customers who joined between 1/1/2020 and 12/31/2020 sorted by amount "
         "descending",
         nullptr, 3, "Joined `1/1/2020..12/31/2020`", false, "Amount D", "4, 2"},
        {"show customers whose office is Portland or amount is under 50", nullptr, 3,
         "Office `Portland`, Amount `<50`", true, "", "3, 4, 5, 6"},
        {"sort by city then name", nullptr, 3, "", false, "City A, Name A", "6, 1, 3, 4, 2, 5"},
        {"go to the last record", nullptr, 10, "", false, "", "", "", "(2, 2, \"\")"},
        {"add a record with name Gil Fox and city Salem", nullptr, 5, "", false, "", "",
         "Name `Gil Fox`, City `Salem`"},
        {"delete this record", nullptr, 7, "", false, "", "", "", "", true},
        {"delete the customers whose paid is no", nullptr, 7, "Paid `no`", false, "", "2, 3, 5", "",
         "", false, DBASSIST_ASKS},
        {"change paid to yes for customers in Salem", nullptr, 6, "City `Salem`", false, "", "2, 5",
         "Paid `yes`", "", false, DBASSIST_ASKS},
        {"show customers whose name contains smi", nullptr, 3, "Name `*smi*`", false, "", "1"},
        {"show customers whose name starts with \"Cy\"", nullptr, 3, "Name `Cy*`", false, "", "3"},
        {"show customers whose city is empty", nullptr, 3, "City `=`", false, "", "6"},
        {"show customers whose amount is not empty sorted by amount", nullptr, 3, "Amount `<>`",
         false, "Amount A", "6, 3, 2, 1, 4"},
        {"show customers whose city is not Boston sorted by name", nullptr, 3, "City `not Boston`",
         false, "Name A", "2, 4, 5, 6"},
        {"show customers whose amount is at least 120", nullptr, 3, "Amount `>=120`", false, "",
         "1, 4"},
        {"show customers whose joined is before 1/1/2020", nullptr, 3, "Joined `<1/1/2020`", false,
         "", "5"},
        // A value the criteria language would read otherwise is quoted; the
        // text chooses only the record that holds it.
        {"show customers whose name is \"Bob or Stone\"", nullptr, 3, "Name `\"Bob or Stone\"`",
         false, "", ""},
        {"show customers whose name is \"'); DROP TABLE records; --\"", nullptr, 3,
         "Name `'); DROP TABLE records; --`", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Clears what the previous row typed; otherwise the next text would go on from that
        // question.
        ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
        SHORT code = ask(c.question);
        // Boston is held by both City and Office, so the assistant asks which field is meant
        // before it goes on.
        if (c.pick) {
            ASSERT_EQ(code, DBASSIST_CHOICES);
            EXPECT_EQ(choices(), "City|Office");
            EXPECT_EQ(state.fieldChoices, 1);
            code = choose(c.pick);
        }
        // The question could still be continued, so choices are offered, and "(end)" has to be the
        // default one that Done takes.
        if (code != DBASSIST_COMPLETE) {
            ASSERT_EQ(code, DBASSIST_CHOICES) << refusedAt;
            ASSERT_NE(state.defaultChoice, 0) << choices();
            EXPECT_EQ(std::string(state.labels[state.defaultChoice - 1]), "(end)");
            code = done();
        }
        ASSERT_EQ(code, DBASSIST_COMPLETE);
        EXPECT_EQ(state.position, 2);
        DBSTATUS asks = 0;
        const std::string block = answer(&asks);
        // Changing or deleting a set of records gives DBASSIST_ASKS along with a full answer,
        // whereas "delete this record" gives 0.
        EXPECT_EQ(asks, c.code);
        const Reading r = read(block);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.criteria, c.criteria);
        EXPECT_EQ(r.anyField, c.anyField);
        EXPECT_EQ(r.sort, c.sort);
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.task, c.task);
        EXPECT_EQ(r.mark, c.mark);
        // Only these answers choose records by criteria. "delete this record" carries a mark and
        // no criteria, so records() would list all six for it.
        if (c.action == 3 || c.action == 6 || (c.action == 7 && !c.mark)) {
            EXPECT_EQ(Number(records(block)), c.records);
        }
    }
    // Also holds after the add, change and delete questions: the answer only describes the action
    // and does not carry it out.
    EXPECT_EQ(session->count(), 6u) << "no question changed a record";
}

TEST_F(Assistant, AQuestionIsRefusedAtTheFirstWordThatFitsNothing) {
    struct Case {
        const char* question;
        SHORT at;
    };
    // Each number is the offset of the refused word from 0: "show customers in " is 18 characters
    // long, so Springfield is at 18. An open quote is refused where it begins, at 29. In the row
    // with "and" followed by "or" the refusal falls on the "or" at 57, and a field or a sorting
    // given twice is refused where it comes the second time.
    const Case cases[] = {
        {"show customers in Springfield", 18},
        {"show customers whose colour is red", 21},
        {"show customers whose amount is over ten", 36},
        {"fetch the customers", 0},
        {"show customers whose joined is 31/31/2020", 31},
        {"show customers whose amount is over 10 and amount is under 50", 43},
        {"show customers whose city is Boston and office is Boston or paid is no", 57},
        {"show customers whose name is \"Ada", 29},
        {"run the script Monthly", 15},
        {"go to the last page", 15},
        {"show customers whose paid contains y", 26},
        {"show customers sorted by name sorted by city", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
        const DBASSISTANTSTATE before = state;
        EXPECT_EQ(ask(c.question), DBASSIST_REFUSED);
        EXPECT_EQ(refusedAt, c.at);
        // Nothing else changed: the next step reads the question afresh.
        EXPECT_EQ(std::string(before.question), std::string(state.question));
        // No restart comes in between, so this also shows that a refused text was not kept as the
        // beginning of the question.
        EXPECT_EQ(ask("show customers in Salem"), DBASSIST_CHOICES);
    }
    // Past the longest question.
    ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
    std::string longQuestion = "show customers whose name is ";
    // Adds four characters a round and stops beyond the limit by at least 9, so that several whole
    // words lie past it.
    while (longQuestion.size() <= DB_MAXQUESTION + 8)
        longQuestion += "Ada ";
    EXPECT_EQ(ask(longQuestion), DBASSIST_REFUSED);
    // At the first word that ends past the longest question.
    EXPECT_GE(refusedAt, static_cast<SHORT>(DB_MAXQUESTION - 3));
    // A new word starts every four characters, and where the limit falls among them depends on its
    // value; the two bounds allow for that without fixing one offset.
    EXPECT_LE(refusedAt, static_cast<SHORT>(DB_MAXQUESTION + 1));
}

// Row 3 of the table, built from the lists alone: the starting words with
// their key characters, the records words, the fields, the comparisons.
TEST_F(Assistant, AQuestionBuiltFromTheListsGivesTheSameAnswer) {
    EXPECT_EQ(state.position, 1);
    EXPECT_EQ(state.count, 0);
    // Empty text at the start asks for the list of starting words instead of being refused.
    ASSERT_EQ(ask(""), DBASSIST_CHOICES);
    EXPECT_EQ(state.keys, 1);
    EXPECT_EQ(state.position, 0) << "Back returns to the typed question";
    EXPECT_EQ(std::string(state.labels[1]), "Ffind");
    ASSERT_EQ(choose("find"), DBASSIST_CHOICES);
    EXPECT_EQ(state.keys, 0);
    EXPECT_EQ(choices(), "records|Customers");
    ASSERT_EQ(choose("records"), DBASSIST_CHOICES);
    EXPECT_EQ(std::string(state.labels[state.defaultChoice - 1]), "(end)");
    ASSERT_EQ(choose("whose"), DBASSIST_CHOICES);
    EXPECT_EQ(state.fieldChoices, 1);
    EXPECT_EQ(choices(), "Name|City|Office|Amount|Joined|Paid");
    // The labels, seconds and canonicals run in parallel, so index 3 is Amount in each of them.
    EXPECT_EQ(std::string(state.seconds[3]), "money");
    EXPECT_EQ(std::string(state.canonicals[3]), "Amount");
    ASSERT_EQ(choose("Amount"), DBASSIST_CHOICES);
    EXPECT_EQ(state.fieldChoices, 0);
    // Amounts are typed and not listed, so choosing "is" on a money field asks for a number.
    ASSERT_EQ(choose("is"), DBASSIST_NUMBER);
    // Typed text goes on from "is": a comparison and its value.
    ASSERT_EQ(ask("over 100"), DBASSIST_CHOICES);
    // Chosen and typed words join into one question. The field stands in it by its label,
    // "Amount".
    EXPECT_EQ(std::string(state.question), "find records whose Amount is over 100");
    ASSERT_EQ(choose("sorted by"), DBASSIST_CHOICES);
    ASSERT_EQ(choose("Name"), DBASSIST_CHOICES);
    ASSERT_EQ(choose("(end)"), DBASSIST_COMPLETE);
    const std::string built = answer();
    const Reading r = read(built);
    EXPECT_EQ(r.criteria, "Amount `>100`");
    EXPECT_EQ(r.sort, "Name A");
    EXPECT_EQ(Number(records(built)), "1, 4");

    // The same typed at once gives the same bytes.
    ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
    ASSERT_EQ(ask("find records whose amount is over 100 sorted by name"), DBASSIST_CHOICES);
    ASSERT_EQ(done(), DBASSIST_COMPLETE);
    // The typed form writes "amount" and "name" in lower case and the built one uses the labels,
    // yet the blocks must be equal byte for byte.
    EXPECT_EQ(answer(), built);
}

TEST_F(Assistant, ValueListsHoldTheStoredValuesInTheCollation) {
    ASSERT_EQ(ask("show customers whose city is"), DBASSIST_CHOICES);
    // The words "not" and "empty" come before the values. Boston is stored three times but listed
    // once, and Fay's missing city adds no entry.
    EXPECT_EQ(choices(), "not|empty|Boston|Portland|Salem");
    ASSERT_EQ(choose("Portland"), DBASSIST_CHOICES);
    ASSERT_EQ(done(), DBASSIST_COMPLETE);
    EXPECT_EQ(read(answer()).criteria, "City `Portland`");
    // Over the limit, the value is typed.
    ASSERT_EQ(DbAssistantSetLimits(0, 2, 12), 0);
    ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
    EXPECT_EQ(ask("show customers whose city is"), DBASSIST_TEXT);
    ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
    EXPECT_EQ(ask("show customers whose paid is"), DBASSIST_CHOICES);
    // The limit does not touch a yes/no field, whose two answers are offered as before.
    EXPECT_EQ(choices(), "not|empty|yes|no");
}

TEST_F(Assistant, BackAndTheStartAgainGiveTheEarlierStatesExactly) {
    ASSERT_EQ(ask(""), DBASSIST_CHOICES);
    const std::string starts = choices();
    ASSERT_EQ(choose("show"), DBASSIST_CHOICES);
    const std::string records = choices();
    const std::string question = state.question;
    ASSERT_EQ(choose("records"), DBASSIST_CHOICES);
    ASSERT_EQ(choose("whose"), DBASSIST_CHOICES);
    // Two steps back undo "whose" and "records", in that order, and arrive at the list shown after
    // "show".
    ASSERT_EQ(step(DBASSIST_BACK), DBASSIST_CHOICES);
    ASSERT_EQ(step(DBASSIST_BACK), DBASSIST_CHOICES);
    EXPECT_EQ(choices(), records);
    EXPECT_EQ(std::string(state.question), question);
    EXPECT_EQ(state.dropped, 0);
    ASSERT_EQ(step(DBASSIST_BACK), DBASSIST_CHOICES);
    EXPECT_EQ(choices(), starts);
    // One step back from the starting words leads to the typed question, where the fixture began.
    ASSERT_EQ(step(DBASSIST_BACK), DBASSIST_QUESTION);
    EXPECT_EQ(state.position, 1);
    ASSERT_EQ(ask("show customers whose"), DBASSIST_CHOICES);
    // Unlike Back, a restart drops the whole question at once, from any depth.
    ASSERT_EQ(step(DBASSIST_RESTART), DBASSIST_QUESTION);
    EXPECT_EQ(std::string(state.question), "");
}

TEST_F(Assistant, AStoppedLookupChangesNothing) {
    ASSERT_EQ(ask("show customers whose name"), DBASSIST_CHOICES);
    const std::string question = state.question;
    const std::string offered = choices();
    // With 0 the first check for a stop already says yes; the count of checks is cleared so that
    // earlier calls do not matter. The value -1 further down turns this off again.
    dbtest::Log().abortAfterChecks = 0;
    dbtest::Log().checks = 0;
    // "is" lists the stored names: the user stops the lookup.
    DBASSISTANTSTATE local{};
    // Called directly and not through step(), which would put the stopped state into `state` and
    // leave nothing to compare.
    EXPECT_EQ(DbAssistantStep(0, &local, 1, 0, ""), DBASSIST_STOPPED);
    EXPECT_EQ(std::string(local.message), "The question was stopped; it stays as it was before.");
    dbtest::Log().abortAfterChecks = -1;
    EXPECT_EQ(std::string(state.question), question);
    EXPECT_EQ(choices(), offered);
    // The same choice now succeeds from the same state, so the stop left the question usable and
    // not merely unchanged to look at.
    EXPECT_EQ(step(1), DBASSIST_CHOICES) << "the value list, looked up again";
    EXPECT_EQ(choices().substr(0, 23), "not|empty|Ada Smith|Bob");
}

TEST_F(Assistant, ClosingTheDatabaseEndsTheAssistant) {
    ASSERT_EQ(ask("show customers"), DBASSIST_CHOICES);
    ASSERT_EQ(DbCloseDatabase(n()), 0);
    // Choice 1 would be valid with the database open; the code shows that closing it ended the
    // assistant without a call to DbAssistantEnd.
    EXPECT_EQ(step(1), DBASSIST_ENDED);
}

TEST_F(Assistant, DamagedLanguageDataDoesNotStart) {
    // The fixture has already started one, which must be gone for the last check to mean anything.
    DbAssistantEnd(0);
    std::string bytes = LanguageBytes();
    bytes[0] = 'X';
    DBASSISTANTSTART block{};
    block.size = static_cast<WORD>(bytes.size());
    block.data = bytes.data();
    EXPECT_EQ(DbAssistantStart(0, &block, n(), 0), DBERR_DAMAGEDOBJECT);
    // The message names the tag that was expected, so the reader's own explanation reaches the
    // session's status text.
    EXPECT_NE(session->statusText().find("ZVAL"), std::string::npos);
    DBASSISTANTSTATE local{};
    // A start that fails leaves no assistant behind, so a step is answered as if it had ended.
    EXPECT_EQ(DbAssistantStep(0, &local, 0, 0, ""), DBASSIST_ENDED);
}

TEST_F(Assistant, FieldsAreOfferedInTheCollationsOrderWithFlagOne) {
    DbAssistantEnd(0);
    // Flag 0, which the other tests use, offers the fields in the order they were created: Name,
    // City, Office, Amount, Joined, Paid.
    ASSERT_EQ(start(1), 0);
    ASSERT_EQ(ask("show customers whose"), DBASSIST_CHOICES);
    EXPECT_EQ(choices(), "Amount|City|Joined|Name|Office|Paid");
    WORD id = 0;
    // The lookup by text passes over spaces at the ends and differences of case.
    EXPECT_EQ(DbFindFieldByText(n(), "  joined ", &id), 0);
    EXPECT_EQ(id, ids["Joined"]);
    EXPECT_EQ(DbFindFieldByText(n(), "colour", &id), DBERR_NOFIELD);
}

} // namespace

namespace {

// The table through dbprobe ask: each state, then the answer's items by
// label and the records; a refusal's place and exit 1; the same run again
// prints the same bytes.
TEST_F(Assistant, DbprobeAskPrintsTheStatesTheAnswerAndTheRecords) {
    DbAssistantEnd(0);
    // Closes the fixture's own session before the tool opens the same database file.
    session.reset();
    // The arguments are taken by value because the tool's path, the command and the database are
    // put in front of them. The name hides the fixture's ask() within this test.
    auto ask = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {dbtest::Probe(), "ask", db});
        return RunTool(dir, args);
    };
    // The argument after the question is a choice by number; here 1 takes City from the two fields
    // offered.
    const dbtest::ToolResult boston = ask({"show customers in Boston", "1"});
    ASSERT_EQ(boston.exit, 0) << boston.err;
    EXPECT_NE(boston.out.find("More than one field holds Boston. Which one do you mean?\n"
                              "question: show customers in Boston\n"
                              "  1 City (text)\n"
                              "  2 Office (text)\n"),
              std::string::npos)
        << boston.out;
    const std::string tail = "action 3\ncriteria City: Boston\nrecords 2\nAda Smith\t";
    EXPECT_NE(boston.out.find(tail), std::string::npos) << boston.out;
    EXPECT_EQ(ask({"show customers in Boston", "1"}).out, boston.out);

    const dbtest::ToolResult change = ask({"change paid to yes for customers in Salem"});
    ASSERT_EQ(change.exit, 0) << change.err;
    EXPECT_NE(change.out.find("action 6 (asks first)\ncriteria City: Salem\nvalue Paid: yes\n"
                              "records 2\nBob Stone\t"),
              std::string::npos)
        << change.out;

    // The question from the lists again, by numbers: empty text opens the starting words, then 2
    // is "find", 1 "records", 1 "whose", 4 Amount and 1 "is". An argument beginning with = is
    // typed text; 4 is then "sorted by" and 1 Name.
    const dbtest::ToolResult built = ask({"", "2", "1", "1", "4", "1", "=over 100", "4", "1"});
    ASSERT_EQ(built.exit, 0) << built.err;
    EXPECT_NE(built.out.find("criteria Amount: >100\nsort Name A\nrecords 2\nAda Smith\t"),
              std::string::npos)
        << built.out;

    const dbtest::ToolResult refused = ask({"show customers whose amount is over ten"});
    EXPECT_EQ(refused.exit, 1);
    // The same offset as in the table of refusals: "show customers whose amount is over " is 36
    // characters long.
    EXPECT_NE(refused.out.find("refused at 36\n"), std::string::npos) << refused.out;
}

} // namespace
