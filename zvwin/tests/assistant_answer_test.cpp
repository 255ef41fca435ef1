// Query-assistant answers carried out by the running program: answers that
// show records do so in add/edit mode, from whichever mode is current;
// the operations not built yet say so in the status bar; the stored
// scripts are counted.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "massops/massupdate/mass_update_doc_mgr.h"

#include "query/add_edit_doc_mgr.h"
#include "query/ret_sort_doc.h"
#include "query/retrieve_mgr.h"
#include "query/spec_answer.h"
#include "query/spec_record.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_document.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/form_services.h"
#include "layout/model/display_field.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// An answer record: the head with its action code, then the items added.
struct AnswerBlock {
    std::vector<BYTE> bytes = std::vector<BYTE>(kSpecHeadSize, 0);

    explicit AnswerBlock(WORD action) { Put(kSpecActionOffset, action); }
    AnswerBlock& Item(WORD n, std::vector<BYTE> body) {
        Put(2u * (n - 1u), static_cast<WORD>(bytes.size() + 1));
        bytes.push_back(static_cast<BYTE>(n));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    void Put(std::size_t at, WORD value) {
        bytes[at] = static_cast<BYTE>(value & 0xFF);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
    }
};

class AssistantAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
        programtest::Probe("add '" + mFile + "'",
                           "Ann\\tOslo\\nBob\\tRiga\\nCy\\tOslo\\nDi\\tLima\\nEd\\tOslo\\n");
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }

    // The program started on the database, in add/edit mode.
    cDatabaseDoc* Open() {
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        EXPECT_TRUE(mProgram->Start());
        testkit::Pump();
        return dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    }
    cAddEditDocMgr* AddEdit(cDatabaseDoc& database) {
        return database.GetCurrentMode() == kModeAddEdit
                   ? dynamic_cast<cAddEditDocMgr*>(database.GetModeDocument())
                   : nullptr;
    }

    // Item 1 choosing the records whose City is `city`, in the engine's
    // stored form after the item's number.
    std::vector<BYTE> CityIs(cDatabaseDoc& database, const char* city) {
        cDbSession* session = database.GetSession();
        cDbRetrieveSpec spec(session);
        EXPECT_EQ(spec.PutFieldText(session->GetDatabase()->FindField("City"), city), 0);
        return ItemBody(session, spec);
    }
    // Item 4 giving a record's Name and City.
    std::vector<BYTE> Values(cDatabaseDoc& database, const char* name, const char* city) {
        cDbSession* session = database.GetSession();
        cDbStoredKind4 values(session);
        EXPECT_EQ(values.PutFieldText(session->GetDatabase()->FindField("Name"), name), 0);
        EXPECT_EQ(values.PutFieldText(session->GetDatabase()->FindField("City"), city), 0);
        return ItemBody(session, values);
    }
    static std::vector<BYTE> ItemBody(cDbSession* session, cDbStoredObject& spec) {
        cDbItemData body(session);
        cDbStoredItemStream writer(body, session);
        spec.Write(writer);
        const std::string bytes = body.GetStream().Bytes();
        return std::vector<BYTE>(bytes.begin() + 1, bytes.end());
    }
    // Item 9 (the task's kind and second code, then a name) and item 7 (two
    // bytes, then the text).
    static std::vector<BYTE> Task(BYTE kind, BYTE second, const std::string& name = "") {
        std::vector<BYTE> body{kind, second};
        for (const char ch : name)
            body.push_back(static_cast<BYTE>(ch));
        body.push_back(0);
        return body;
    }
    static std::vector<BYTE> Text(const std::string& text) { return Task(0, 0, text); }

    // The answer carried out by `taker`, the queues drained after it.
    template <class Taker>
    static WORD Take(cDbSession* session, const AnswerBlock& block, Taker&& taker) {
        const cSpecRecord record(session, block.bytes.data(),
                                 static_cast<DWORD>(block.bytes.size()));
        const WORD result = taker(cSpecAnswer(record));
        testkit::Pump();
        return result;
    }
    // The answer given to the add/edit mode itself.
    WORD Notify(cAddEditDocMgr& mode, const AnswerBlock& block) {
        return Take(mode.GetContext(), block,
                    [&](const cSpecAnswer& answer) { return mode.TakeAnswer(answer); });
    }
    WORD CarryOut(cDatabaseDoc& database, const AnswerBlock& block) {
        return Take(database.GetSession(), block,
                    [&](const cSpecAnswer& answer) { return database.CarryOutAnswer(answer); });
    }
    std::string Status() {
        return mProgram->GetApplication()->GetStatusBar()->GetMessage().Buffer();
    }
    DWORD Total(cDatabaseDoc& database) {
        DWORD total = 0;
        EXPECT_EQ(DbGetDatabaseTotal(database.GetSession()->GetSessionNumber(), &total), 0);
        return total;
    }
    std::string FirstName(cAddEditDocMgr& mode) {
        cString text;
        mode.GetWorkDocument()->GetFieldText(mode.GetContext()->GetDatabase()->FindField("Name"),
                                             text);
        return text.Buffer();
    }
    // The view that shows the records.
    static cAddEditDocument& Records(cAddEditDocMgr& mode) {
        return *mode.GetWorkDocument()->GetActiveView();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(AssistantAnswers, ShowingAnswersInAddEditModeShowTheMatchingRecords) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    struct Case {
        const char* name;
        WORD action;
        bool marked;
    };
    for (const Case c : {Case{"find (3)", 3, false}, Case{"a marked delete only shows", 7, true}}) {
        SCOPED_TRACE(c.name);
        AnswerBlock block(c.action);
        block.Item(kSpecItemRetrieve, CityIs(*database, "Oslo"));
        if (c.marked)
            block.Item(kSpecItemMark, {});
        EXPECT_EQ(CarryOut(*database, block), 1);
        cAddEditDocMgr* mode = AddEdit(*database);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 3);
        EXPECT_EQ(FirstName(*mode), "Ann");
        EXPECT_EQ(mode->GetWorkDocument()->PositionText().Str(), "Record: 1 of 3");
        // The next answer starts from every record again.
        ASSERT_EQ(Records(*mode).DoCommand(kCmdShowAllRecords, 0, 0, 0), 1);
    }
    EXPECT_EQ(Total(*database), 5u) << "the marked delete answer deleted nothing";
}

// Answers that act on the records shown: a view action moves between them,
// a delete answer deletes the current one, an add answer adds a record with
// its values.
TEST_F(AssistantAnswers, AnswersMoveDeleteAndAddInTheRecordsShown) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cAddEditDocMgr* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);
    struct Move {
        const char* what;
        BYTE action;
        const char* shown;
    };
    const Move moves[] = {
        {"last", 2, "Ed"},       {"first", 1, "Ann"},    {"next", 4, "Bob"},
        {"next again", 4, "Cy"}, {"previous", 3, "Bob"},
    };
    for (const Move& m : moves) {
        AnswerBlock block(10);
        block.Item(kSpecItemTask, Task(m.action, 2));
        EXPECT_EQ(CarryOut(*database, block), 1) << m.what;
        EXPECT_EQ(FirstName(*mode), m.shown) << m.what;
    }

    std::vector<std::string> questions;
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            questions.push_back(box.text());
            box.press(IDYES);
        });
        EXPECT_EQ(Notify(*mode, AnswerBlock(7)), 0);
    }
    EXPECT_EQ(questions, std::vector<std::string>{"Do you want to delete this record?"});
    EXPECT_EQ(Total(*database), 4u);
    EXPECT_EQ(FirstName(*mode), "Ann") << "the record before the deleted one";

    AnswerBlock add(5);
    add.Item(kSpecItemKind4, Values(*database, "Zed", "Rome"));
    EXPECT_EQ(CarryOut(*database, add), 1);
    EXPECT_EQ(mode->GetWorkDocument()->GetCursor()->GetState(), entry::kNewRecord);
    EXPECT_EQ(FirstName(*mode), "Zed");
    EXPECT_EQ(mode->GetWorkDocument()->PositionText().Str(), "Record: 5 of 5");
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(programtest::Probe("dump '" + mFile + "'"),
              "Name\tCity\nAnn\tOslo\nCy\tOslo\nDi\tLima\nEd\tOslo\nZed\tRome\n");
}

// An add answer cut short adds nothing; a user without the right to change
// records is refused the record it would add.
TEST_F(AssistantAnswers, AnAddAnswerCutShortOrRefusedAddsNothing) {
    programtest::Probe("users '" + mFile + "' add ADMIN A", "secret\\n");
    programtest::Probe("--user ADMIN users '" + mFile + "' add CLERK 5", "secret\\ntiger\\n");
    struct Case {
        const char* what;
        const char* user;
        bool cut;
    };
    for (const Case c :
         {Case{"cut short", "ADMIN", true}, Case{"no right to add", "CLERK", false}}) {
        SCOPED_TRACE(c.what);
        programtest::LoginAs login(c.user, std::string(c.user) == "ADMIN" ? "secret" : "tiger");
        cDatabaseDoc* database = Open();
        ASSERT_NE(database, nullptr);
        cAddEditDocMgr* mode = AddEdit(*database);
        ASSERT_NE(mode, nullptr);
        std::vector<BYTE> values = Values(*database, "Zed", "Rome");
        if (c.cut)
            values.resize(values.size() - 3);
        AnswerBlock add(5);
        add.Item(kSpecItemKind4, values);
        Notify(*mode, add);
        EXPECT_EQ(mode->GetWorkDocument()->GetCursor()->GetState(), entry::kStoredRecord);
        EXPECT_EQ(FirstName(*mode), "Ann");
        EXPECT_FALSE(login.boxes.empty() && login.logins < 2) << "the refusal is told";
        programtest::CloseProgram(mProgram);
        EXPECT_EQ(programtest::Probe("--user ADMIN dump '" + mFile + "'", "secret\\n"),
                  "Name\tCity\nAnn\tOslo\nBob\tRiga\nCy\tOslo\nDi\tLima\nEd\tOslo\n");
    }
}

// A view action naming a form shows the records in it without reading them
// again: the record shown stays.
TEST_F(AssistantAnswers, AViewActionNamingAFormSelectsItWithoutReloading) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cAddEditDocMgr* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);
    cDbAppSession* session = database->GetSession();
    {
        cDbFormTask second(session);
        const WORD name = session->GetDatabase()->GetFieldIdByIndex(0);
        second.SetLayout(FormLayoutServices()->PlaceFieldsDefault({name}, {cString("Only")}));
        ASSERT_EQ(second.StoreEntry("Second", 0, 0), 0);
    }
    ASSERT_EQ(Records(*mode).GoToRecord(2), 0);
    const cRecordCursor* cursor = mode->GetWorkDocument()->GetCursor();
    AnswerBlock block(10);
    block.Item(kSpecItemText, Text("Second"));
    block.Item(kSpecItemTask, Task(0, 0));
    EXPECT_EQ(CarryOut(*database, block), 1);
    ASSERT_NE(database->GetFormTask(), nullptr);
    EXPECT_STREQ(database->GetFormTask()->GetRecord().name, "Second");
    EXPECT_EQ(mode->GetWorkDocument()->GetCursor(), cursor) << "the records were not read again";
    EXPECT_EQ(FirstName(*mode), "Cy");
}

TEST_F(AssistantAnswers, FromAnotherModeThatModeClosesAndAddEditModeShowsTheRecords) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->SwitchMode(kModeStructure), 1);
    testkit::Pump();
    AnswerBlock block(3);
    block.Item(kSpecItemRetrieve, CityIs(*database, "Riga"));
    EXPECT_EQ(CarryOut(*database, block), 1);
    cAddEditDocMgr* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 1);
    EXPECT_EQ(FirstName(*mode), "Bob");
    EXPECT_EQ(Status(), "Record: 1 of 1");
}

TEST_F(AssistantAnswers, AFailingEntryKeepsTheOldMode) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->SwitchMode(kModeStructure), 1);
    testkit::Pump();
    cModeDocument* before = database->GetModeDocument();
    // A retrieve item cut short: the add/edit document cannot take it.
    std::vector<BYTE> damaged = CityIs(*database, "Oslo");
    damaged.resize(damaged.size() - 3);
    AnswerBlock block(3);
    block.Item(kSpecItemRetrieve, damaged);
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        boxes.push_back(box.text());
        box.press(IDOK);
    });
    EXPECT_EQ(CarryOut(*database, block), 0);
    EXPECT_EQ(database->GetCurrentMode(), kModeStructure);
    EXPECT_EQ(database->GetModeDocument(), before);
    EXPECT_EQ(boxes.size(), 1u) << "the damage is reported once";
}

TEST_F(AssistantAnswers, AnswersNotBuiltYetSaySoInTheStatusBar) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    struct Case {
        const char* name;
        WORD action;
        std::vector<BYTE> task; // item 9, empty for none
        const char* status;
    };
    const std::vector<BYTE> none;
    const Case cases[] = {
        {"a report", 1, none, "Reports are not available in this version yet."},
        {"a columnar report", 11, none, "Reports are not available in this version yet."},
        {"a stored report",
         12,
         {0x15, 0, 'R', 0},
         "Reports are not available in this version yet."},
        // Nested scripts run; this one is not stored.
        {"a nested script", 12, {0x19, 0, 'S', 0}, "There is no script named S."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mProgram->GetApplication()->ShowStatusText(cString(""));
        AnswerBlock block(c.action);
        if (!c.task.empty())
            block.Item(kSpecItemTask, c.task);
        EXPECT_EQ(CarryOut(*database, block), 0);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(database->GetCurrentMode(), kModeAddEdit);
    }
    EXPECT_EQ(Total(*database), 5u);
}

// A mass delete answer opens mass delete on its criteria and deletes the
// records they select after the question; No deletes nothing.
TEST_F(AssistantAnswers, AMassDeleteAnswerDeletesItsRecordsAfterTheQuestion) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    struct Case {
        const char* name;
        int answer;
        DWORD left;
    };
    for (const Case c : {Case{"No", IDNO, 5}, Case{"Yes", IDYES, 2}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(c.answer);
        });
        AnswerBlock block(7);
        block.Item(kSpecItemRetrieve, CityIs(*database, "Oslo"));
        EXPECT_EQ(CarryOut(*database, block), 1);
        EXPECT_EQ(database->GetCurrentMode(), kModeMassDelete);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "3 records match the retrieve spec. Do you want to delete them?");
        EXPECT_EQ(Total(*database), c.left);
    }
    EXPECT_EQ(Status(), "3 records deleted.");
}

// An answer of records to update: its update programs, criteria and sort
// make a new task under the default name, which runs at once after its
// question; the records it does not choose stay as they were.
TEST_F(AssistantAnswers, AMassUpdateAnswerRunsItsOwnProgramsOnItsRecords) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cDbSession* session = database->GetSession();
    const WORD name = session->GetDatabase()->FindField("Name");
    std::vector<BYTE> programs;
    {
        cDbStoredKind4 update(session);
        ASSERT_EQ(update.PutFieldText(name, "\"Zed\""), 0);
        programs = ItemBody(session, update);
    }
    const std::vector<BYTE> byName = {static_cast<BYTE>(name), 0, 'D', 0, 0, 0};
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(IDNO);
        });
        AnswerBlock block(6);
        block.Item(kSpecItemRetrieve, CityIs(*database, "Oslo"))
            .Item(kSpecItemSort, byName)
            .Item(kSpecItemKind4, programs);
        EXPECT_EQ(CarryOut(*database, block), 1);
    }
    ASSERT_EQ(database->GetCurrentMode(), kModeMassUpdate);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "3 records match the retrieve spec. Do you want to confirm the update of "
                        "each one? (No updates them all.)");
    EXPECT_EQ(Status(), "3 records updated.");
    auto* mode = dynamic_cast<cMassUpdateDocMgr*>(database->GetModeDocument());
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->GetTask()->GetRecord().name, "Untitled");
    EXPECT_EQ(mode->GetTask()->GetSortSpec().GetSortAscending(name), 0) << "the answer's sort";
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(programtest::Probe("dump '" + mFile + "'"),
              "Name\tCity\nZed\tOslo\nBob\tRiga\nZed\tOslo\nDi\tLima\nZed\tOslo\n");
}

TEST_F(AssistantAnswers, AnAnswerNamingAStoredRetrieveSpecRunsIt) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cDbSession* session = database->GetSession();
    const WORD city = session->GetDatabase()->FindField("City");
    cDbRetrieveTask stored(session);
    ASSERT_EQ(stored.GetRetrieveSpec().PutFieldText(city, "Oslo"), 0);
    ASSERT_EQ(stored.StoreEntry("In Oslo", 0, 0), 0);
    auto named = [](const std::string& name) {
        // The task's kind, a second code, then the name and its zero.
        const std::string item = std::string("\x08", 1) + '\0' + name + '\0';
        return std::vector<BYTE>(item.begin(), item.end());
    };
    auto* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);

    // A name in any letter case finds the stored search: it is run and is
    // the search in force, in the search document under its name.
    EXPECT_EQ(CarryOut(*database, AnswerBlock(12).Item(kSpecItemTask, named("in oslo"))), 1);
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 3);
    EXPECT_EQ(std::string(database->GetRetrieveSpec()->GetFieldText(city).Buffer()), "Oslo");
    EXPECT_EQ(std::string(mode->GetSpecDocument()->GetSpecName().Buffer()), "In Oslo");
    EXPECT_EQ(mode->InSpecPhase(), 0);

    // A name not stored is said; the records stay.
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(IDOK);
        });
        EXPECT_EQ(CarryOut(*database, AnswerBlock(12).Item(kSpecItemTask, named("Nowhere"))), 0);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Nowhere"), std::string::npos) << boxes[0];
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 3);

    // An answer finding records makes its search the one in force:
    // the search form shows it.
    EXPECT_EQ(
        CarryOut(*database, AnswerBlock(3).Item(kSpecItemRetrieve, CityIs(*database, "Riga"))), 1);
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 1);
    EXPECT_EQ(std::string(database->GetRetrieveSpec()->GetFieldText(city).Buffer()), "Riga");
    EXPECT_EQ(mode->DoCommand(kCmdShowRetrieveSpec, 0, 0, 0), 1);
    cRetSortDoc& spec = *mode->GetSpecDocument();
    cString shown;
    spec.GetFieldValueText(city, shown);
    EXPECT_EQ(std::string(shown.Buffer()), "Riga");
    EXPECT_EQ(std::string(spec.GetSpecName().Buffer()), "Untitled");

    // A stored search changed on the form is offered for saving before an
    // answer replaces it: Cancel keeps it and the records.
    EXPECT_EQ(CarryOut(*database, AnswerBlock(12).Item(kSpecItemTask, named("In Oslo"))), 1);
    ASSERT_EQ(spec.StoreFieldText(city, cString("Lima")), 0);
    boxes.clear();
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(IDCANCEL);
        });
        EXPECT_EQ(
            CarryOut(*database, AnswerBlock(3).Item(kSpecItemRetrieve, CityIs(*database, "Riga"))),
            0);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"The retrieve spec In Oslo has changed. Save it "
                                               "first?"}));
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 3);
    EXPECT_EQ(std::string(spec.GetSpecName().Buffer()), "In Oslo");
}

// Stored search criteria that the engine refuses only as it opens the
// records (they cannot be read; another program stored them), run by an
// answer: the refusal is told once, the sort and the criteria in force are
// dropped, and every record is shown in its stored order.
TEST_F(AssistantAnswers, StoredCriteriaRefusedAsTheRecordsOpenFallBackToAllRecords) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cDbSession* session = database->GetSession();
    const WORD name = session->GetDatabase()->FindField("Name");
    const WORD city = session->GetDatabase()->FindField("City");
    cDbRetrieveTask stored(session);
    ASSERT_EQ(stored.GetRetrieveSpec().PutFieldText(city, "\"Os"), 0);
    ASSERT_EQ(stored.StoreEntry("Broken", 0, 0), 0);
    auto* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);
    // A sort in force, names descending.
    mode->GetOwnerSortSpec()->PutSortEntry(name, 1, false);
    database->GetSortSpec()->PutSortEntry(name, 1, false);

    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(IDOK);
        });
        EXPECT_EQ(CarryOut(*database, AnswerBlock(12).Item(kSpecItemTask, Task(8, 0, "Broken"))),
                  1);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("City"), std::string::npos) << boxes[0];
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 5);
    EXPECT_EQ(FirstName(*mode), "Ann");
    EXPECT_EQ(std::string(database->GetRetrieveSpec()->GetFieldText(city).Buffer()), "");
    EXPECT_EQ(database->GetSortSpec()->GetFieldText(name).Length(), 0u);

    // Nothing of them is tried again: the sort dialog's next order is taken
    // over every record without a word.
    boxes.clear();
    {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            boxes.push_back(box.text());
            box.press(box.kind() == testkit::Modal::Kind::MessageBox ? IDOK : 2);
        });
        EXPECT_EQ(mode->DoCommand(kCmdSortSpec, 0, 0, 0), 1);
    }
    EXPECT_EQ(boxes.size(), 1u) << "the sort dialog alone";
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 5);
}

TEST_F(AssistantAnswers, StoredScriptsAreCountedAndTheCommandsNotBuiltSaySo) {
    const std::string body = mDir.file("script.bin");
    std::ofstream(body) << "find";
    for (const char* name : {"Weekly", "Monthly"})
        programtest::Probe("store '" + mFile + "' " + std::to_string(kItemKindScript) + " " + name +
                           " '" + body + "'");
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->GetScriptsAvailable(), 2);

    struct Case {
        WORD command;
        const char* status;
    };
    const Case cases[] = {
        {kCmdPrintReport, "Printing a stored report is not available in this version yet."},
        // Form design's command alone: not the database's.
        {kCmdAttachScript, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        mProgram->GetApplication()->ShowStatusText(cString(""));
        EXPECT_EQ(database->DoCommand(c.command, 0, 0, 0), c.status ? 1 : 0);
        EXPECT_EQ(Status(), c.status ? c.status : "");
    }
}

} // namespace

// A view action on the fields or naming a record or field by its kind and
// second code, from Bob with City being edited; the codes that name no
// action, and a column item cut short, change nothing (the damage
// reported).
TEST_F(AssistantAnswers, ViewActionsMoveBetweenFieldsOrDoNothing) {
    cDatabaseDoc* database = Open();
    ASSERT_NE(database, nullptr);
    cAddEditDocMgr* mode = AddEdit(*database);
    ASSERT_NE(mode, nullptr);
    const WORD name = mode->GetContext()->GetDatabase()->FindField("Name");
    const WORD city = mode->GetContext()->GetDatabase()->FindField("City");
    // Item 2: one column over `field`, with its text and no letters.
    auto column = [](WORD field) {
        return std::vector<BYTE>{
            static_cast<BYTE>(field & 0xFF), static_cast<BYTE>(field >> 8), 'c', 0, 0, 0, 0};
    };
    struct Case {
        const char* what;
        BYTE action;
        BYTE second;
        std::vector<BYTE> columns; // item 2, empty for none
        WORD edited;               // the field edited afterwards
        const char* status;        // null: the status bar untouched
        std::size_t boxes;
    };
    const std::vector<BYTE> none;
    const Case cases[] = {
        {"first field", 1, 1, none, name, nullptr, 0},
        {"last field", 2, 1, none, city, nullptr, 0},
        {"previous field", 3, 1, none, name, nullptr, 0},
        {"next field, wrapping", 4, 1, none, name, nullptr, 0},
        {"the field of the first column", 5, 0, column(name), name, nullptr, 0},
        {"a column over a field the form lacks", 5, 0, column(77), city, nullptr, 0},
        {"no column", 5, 0, none, city, nullptr, 0},
        {"a column cut short", 5, 0, {static_cast<BYTE>(name)}, city, nullptr, 1},
        {"a record the answer does not number", 6, 0, none, city, "There are no more records.", 0},
        {"kind 7", 7, 2, none, city, nullptr, 0},
        {"second code 3", 1, 3, none, city, nullptr, 0},
        {"second code 0", 4, 0, none, city, nullptr, 0},
        {"a negative kind", 0xFF, 1, none, city, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Records(*mode).GoToRecord(1), 0);
        ASSERT_TRUE(Records(*mode).GetEditPanorama()->SelectFieldById(city));
        mProgram->GetApplication()->ShowStatusText(cString(""));
        AnswerBlock block(10);
        if (!c.columns.empty())
            block.Item(kSpecItemColumns, c.columns);
        block.Item(kSpecItemTask, Task(c.action, c.second));
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& box) {
                boxes.push_back(box.text());
                box.press(IDOK);
            });
            EXPECT_EQ(CarryOut(*database, block), 1);
        }
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(FirstName(*mode), "Bob");
        cDisplayField* edited = Records(*mode).GetEditPanorama()->GetEditedField();
        EXPECT_EQ(edited ? edited->GetFieldId() : WORD{0}, c.edited);
        EXPECT_EQ(Status(), c.status ? c.status : "");
    }
}
