// The database document on real files: creating, changing, closing and
// opening again; the messages of the ways an open fails (no database, a
// missing index file, a database another process holds); a cancelled index
// rebuild; and dbprobe's message for a status.
#include "engine/document/database_doc.h"
#include "engine/document/status_message.h"
#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"

#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/preferences.h"
#include "foundation/core/status_dialog.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/tests/records_tree.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Swaps the extension instead of adding one: the index file has the database's stem and directory.
std::string IndexFileOf(const std::string& file) {
    return std::filesystem::path(file).replace_extension(DB_INDEX_EXTENSION).string();
}

// Looks the text up in the program's resources, so expected messages follow the library's wording
// instead of repeating it here.
std::string Text(long group, long index) {
    return AppResourceModule().LoadGroupString(group, index).Str();
}

// The ids the engine gives the shop's fields. They stay 0 until the structure editor has run, so
// they are read after CreateNew and not before.
struct Fields {
    WORD name = 0, amount = 0, price = 0, born = 0, member = 0;
};

// Adds one field and returns the id the engine writes back. The format is zeroed first, so members
// not set here go in as 0. A refused field is recorded as a failure but does not stop the caller.
WORD AddField(cDbDatabase& db, const char* label, WORD type, BYTE indexed = 0) {
    DBFIELDFORMAT format{};
    format.type = type;
    format.decimals = -1;
    format.indexed = indexed;
    WORD id = 0;
    EXPECT_EQ(db.GetFieldList(label, &format, &id), 0);
    return id;
}

// The structure editor's part in a test, registered as its own part would
// register it: the fields of a small shop.
class ShopEditor {
public:
    // The callback holds `this` and fills `fields` when CreateNew runs it, so the editor has to
    // outlive the creation. The destructor takes the callback out of the registry again.
    // Registry() goes through the current application, so a ProgramApp must exist first. The
    // answer 1 lets the creation go on; 0 makes it give up, as the unfinished editor's test shows.
    ShopEditor() {
        Registry().SetStructureEditorStart([this](cDatabaseDoc&, cDbAppSession& session) -> WORD {
            cDbDatabase& db = *session.GetDatabase();
            fields.name = AddField(db, "Name", DBTYPE_TEXT, 1);
            fields.amount = AddField(db, "Amount", DBTYPE_NUMBER);
            fields.price = AddField(db, "Price", DBTYPE_MONEY);
            fields.born = AddField(db, "Born", DBTYPE_DATE);
            fields.member = AddField(db, "Member", DBTYPE_YESNO);
            return 1;
        });
    }
    ~ShopEditor() { Registry().SetStructureEditorStart(nullptr); }
    static cFrontEndRegistry& Registry() { return cVantorApp::Current()->GetRegistry(); }
    Fields fields;
};

using Row = std::vector<std::string>;

// Walks the records from the first, position 0, until a record handle comes back empty, and takes
// the five fields in the order name, amount, price, born, member. The expected rows in the tests
// rely on that order. An exception from the engine passes through to the caller.
std::vector<Row> DisplayRows(cDbAppSession& session, const Fields& f) {
    std::vector<Row> rows;
    auto set = session.OpenAllRecords();
    for (auto record = set->GotoRecord(0); record; record = set->NextRecord()) {
        Row row;
        for (WORD id : {f.name, f.amount, f.price, f.born, f.member}) {
            cString text;
            EXPECT_EQ(record->GetFieldDisplayTextInto(id, text), 0);
            row.push_back(text.Str());
        }
        rows.push_back(row);
    }
    return rows;
}

// Each test gets a new application and a new directory. The directory is declared first and so
// goes last, after the application; documents are locals of the test bodies and go before both.
class DocumentOpen : public ::testing::Test {
protected:
    void SetUp() override { mProgram = std::make_unique<doctest::ProgramApp>(); }

    // A database of three people made through the document and closed.
    std::string MakeShop(Fields* fieldsOut = nullptr) {
        const std::string file = mDir.file("shop.zdb");
        // Declared before the document, so the document goes first and the callback's target is
        // still there while the document lives.
        ShopEditor editor;
        cDatabaseDoc doc(nullptr);
        const cString name(file);
        EXPECT_EQ(doc.CreateNew(&name), 1);
        // Only the name is filled in; the other four fields stay as a new record has them. Each
        // handle ends with its round of the loop, so none is held when the document closes.
        for (const char* n : {"Ann", "Bob", "Cy"}) {
            auto record = doc.GetSession()->NewRecordHandle();
            EXPECT_EQ(record->PutFieldText(editor.fields.name, n), 0);
            record->AddRecord();
        }
        EXPECT_EQ(doc.Close(0, 1), 1);
        // The ids are copied out because the editor ends with this function. They stay good for
        // the closed file, and callers use them after opening it again.
        if (fieldsOut)
            *fieldsOut = editor.fields;
        return file;
    }

    testkit::TempDir mDir;
    std::unique_ptr<doctest::ProgramApp> mProgram;
};

} // namespace

TEST_F(DocumentOpen, NewDatabaseKeepsEveryValueThroughCloseAndOpen) {
    const std::string file = mDir.file("shop.zdb");
    const cString name(file);
    ShopEditor editor;
    // A reference, not a copy: the ids are still 0 here and are filled in when CreateNew runs the
    // editor.
    const Fields& f = editor.fields;
    std::vector<Row> before;
    {
        cDatabaseDoc doc(nullptr);
        ASSERT_EQ(doc.CreateNew(&name), 1);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(IndexFileOf(file)));
        EXPECT_EQ(doc.GetCurrentMode(), kModeAddEdit);
        EXPECT_EQ(doc.GetWindowTitle().Str(), file);
        ASSERT_NE(doc.GetRetrieveSpec(), nullptr);
        // The session is asked once more after Close, so this test relies on the session object
        // outliving that call.
        cDbAppSession& session = *doc.GetSession();
        const std::vector<Row> typed = {
            {"Ann Lee", "1234.5", "12.5", "3/4/1990", "Yes"},
            {"Bob Roe", "-7", "0", "12/31/1999", "No"},
            {"Cy Doe", "42", "99.99", "1/1/2000", "Yes"},
        };
        for (const Row& r : typed) {
            auto record = session.NewRecordHandle();
            // The index moves through the typed row in step with the ids, so the columns of
            // `typed` must stand in the same order as this list.
            int i = 0;
            for (WORD id : {f.name, f.amount, f.price, f.born, f.member})
                ASSERT_EQ(record->PutFieldText(id, r[i++].c_str()), 0);
            record->AddRecord();
        }
        // Change the second record, delete the third.
        auto set = session.OpenAllRecords();
        // Positions count from 0, so 1 is Bob's record and 2 is Cy's.
        auto second = set->GotoRecord(1);
        ASSERT_TRUE(second);
        // A stored record is locked, changed and then written with UpdateRecord, where a new one
        // goes in with AddRecord.
        ASSERT_EQ(second->Lock(), 0);
        // The byte C9 is beyond ASCII and checks that such text survives both the storing and the
        // opening again. The escape ends at the l, which is no hexadecimal digit.
        ASSERT_EQ(second->PutFieldText(f.name, "Bob \xC9lan"), 0);
        ASSERT_EQ(second->PutFieldText(f.amount, "8"), 0);
        ASSERT_EQ(second->UpdateRecord(), 0);
        auto third = set->GotoRecord(2);
        ASSERT_TRUE(third);
        ASSERT_EQ(third->DeleteRecord(), 0);
        // The holders go before the database closes, as a mode lets go of
        // its records before it ends.
        second.reset();
        third.reset();
        set.reset();
        // Read while the database is still open. The same rows are expected from a new document
        // later, which shows that the values come back from the file.
        before = DisplayRows(session, f);
        ASSERT_EQ(doc.Close(0, 1), 1);
        EXPECT_FALSE(session.IsOpen());
        EXPECT_EQ(doc.GetCurrentMode(), kModeNone);
        EXPECT_EQ(doc.GetRetrieveSpec(), nullptr);
    }
    // Three records were typed and one deleted.
    ASSERT_EQ(before.size(), 2u);
    // Each value in its type's display form, by the database's own settings.
    EXPECT_EQ(before[0], (Row{"Ann Lee", "1234.5", "$12.50", "03/04/1990", "Yes"}));
    // The changed record: amount 8 in place of -7, while the price typed as 0 and the date keep
    // their first values, shown in display form.
    EXPECT_EQ(before[1], (Row{"Bob \xC9lan", "8", "$0.00", "12/31/1999", "No"}));

    doctest::BoxRecorder boxes;
    cDatabaseDoc doc(nullptr);
    ASSERT_EQ(doc.Open(&name), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(doc.GetCurrentMode(), kModeAddEdit);
    // The ids were given at creation and are used here with a new session, so this also shows that
    // the fields keep their ids in the file.
    EXPECT_EQ(DisplayRows(*doc.GetSession(), f), before);
}

TEST_F(DocumentOpen, NullNamesAndAFileThatIsNoDatabaseOpenNothing) {
    cDatabaseDoc doc(nullptr);
    // A null name gives 0 from each of the three ways in, and the same document can still be used
    // for the next attempt.
    EXPECT_EQ(doc.Open(nullptr), 0);
    EXPECT_EQ(doc.CreateNew(nullptr), 0);
    EXPECT_EQ(doc.CreateEmpty(nullptr), 0);

    const std::string file = mDir.file("notes.zdb");
    // The stream is a temporary, so the text is written out and the file closed at the end of this
    // statement, before the document opens it.
    std::ofstream(file) << "Shopping: eggs, milk, bread.\n";
    doctest::BoxRecorder boxes;
    const cString name(file);
    EXPECT_EQ(doc.Open(&name), 0);
    EXPECT_EQ(doc.GetSession(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The engine's words follow the general message: what is wrong with it.
    EXPECT_EQ(boxes.boxes[0].text, Text(kErrorMessageGroup, kMsgEngineFailure) + "\n" + file +
                                       " is not a database of this program.");
    // The mask F0 picks the icon bits out of the box's style; the kind of buttons sits in the low
    // four bits and is not looked at here.
    EXPECT_EQ(boxes.boxes[0].style & 0xF0u, unsigned(MB_ICONSTOP));
    // The file is left as it was.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Shopping: eggs, milk, bread.");
}

TEST_F(DocumentOpen, CreatingOverAnExistingDatabaseIsRefusedAndKeepsIt) {
    Fields f;
    const std::string file = MakeShop(&f);
    doctest::BoxRecorder boxes;
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    // The editor of MakeShop has already left the registry, and with none registered a free name
    // can be created, as the retry in the next test shows. The 0 therefore comes from the file
    // that is already there.
    EXPECT_EQ(doc.CreateNew(&name), 0);
    EXPECT_EQ(doc.GetSession(), nullptr);
    EXPECT_EQ(boxes.boxes.size(), 1u); // reported once, not retried
    ASSERT_EQ(doc.Open(&name), 1);
    // The three records of the first database are still there, so the refused creation neither
    // emptied the file nor removed it as it does with one it began itself.
    EXPECT_EQ(DisplayRows(*doc.GetSession(), f).size(), 3u);
}

TEST_F(DocumentOpen, StructureEditorLeftUnfinishedLeavesNoSessionAndNoFile) {
    // An editor that answers 0 stands for a user who leaves without finishing the structure. It is
    // set on the registry directly, without the guard of ShopEditor, so the test has to take it
    // out itself.
    ShopEditor::Registry().SetStructureEditorStart(
        [](cDatabaseDoc&, cDbAppSession&) -> WORD { return 0; });
    cDatabaseDoc doc(nullptr);
    const cString name(mDir.file("empty.zdb"));
    EXPECT_EQ(doc.CreateNew(&name), 0);
    EXPECT_EQ(doc.GetSession(), nullptr);
    EXPECT_EQ(doc.GetCurrentMode(), kModeNone);
    // Taken out before the retry: left in place, it would answer 0 again and the second creation
    // would fail as well.
    ShopEditor::Registry().SetStructureEditorStart(nullptr);
    // The database it began is given up, so the name can be made again.
    EXPECT_FALSE(std::filesystem::exists(name.Str()));
    EXPECT_FALSE(std::filesystem::exists(IndexFileOf(name.Str())));
    doctest::BoxRecorder boxes;
    cDatabaseDoc retry(nullptr);
    // The same name works at once. Leftovers of the first attempt would have made this a creation
    // over an existing database, which is refused with a box.
    EXPECT_EQ(retry.CreateNew(&name), 1);
    EXPECT_TRUE(boxes.boxes.empty());

    // An import's empty database: shared objects, no mode.
    cDatabaseDoc target(nullptr);
    const cString other(mDir.file("import.zdb"));
    ASSERT_EQ(target.CreateEmpty(&other), 1);
    EXPECT_NE(target.GetRetrieveSpec(), nullptr);
    // CreateEmpty stops short of entering a mode, where CreateNew ends in add and edit mode.
    EXPECT_EQ(target.GetCurrentMode(), kModeNone);
}

TEST_F(DocumentOpen, MissingIndexFileIsRebuiltOnYes) {
    Fields f;
    const std::string file = MakeShop(&f);
    // MakeShop has closed the database, so nothing holds the index file when it is removed.
    std::filesystem::remove(IndexFileOf(file));
    doctest::BoxRecorder boxes(IDYES);
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // A single box: the question, answered with Yes. A rebuild that succeeds reports nothing more.
    EXPECT_EQ(boxes.boxes[0].text, Text(kGroupSessionQuestions, kTextRecoverQuestion));
    EXPECT_TRUE(std::filesystem::exists(IndexFileOf(file)));
    EXPECT_EQ(doc.GetSession()->GetStatusDialog(), nullptr); // ended with the rebuild
    const auto rows = DisplayRows(*doc.GetSession(), f);
    // The rebuild brings back the three records, and the first and last names show that they come
    // in the order they were added.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "Ann");
    EXPECT_EQ(rows[2][0], "Cy");
}

// A database whose records' ids do not rise (a leaf's cell pointer changed, its
// page sealed again, as another program could write it) is damage: with its
// index file the first walk through the records fails with the damaged
// message; without it the rebuild the open asks for fails with it, leaving no
// half-made index file. Nothing shows a record twice.
TEST_F(DocumentOpen, RecordsWhoseIdsDoNotRiseShowTheDamagedMessageWithOrWithoutTheIndexFile) {
    Fields f;
    const std::string file = MakeShop(&f);
    const std::string index = IndexFileOf(file);
    dbtest::RecordsTree tree(testkit::ReadFileBytes(file));
    // Positions in the leaf count from 0: the third pointer is made to lead to the second cell, so
    // ids 1, 2, 3 read as 1, 2, 2.
    tree.PointBack(tree.FirstLeaf(), 2, 1); // ids 1, 2, 2
    // Kept in memory because each round sets up both files afresh. These bytes belong to the
    // undamaged database, so the index file itself has no fault in the first round.
    const std::string indexBytes = testkit::ReadFileBytes(index);
    const std::string damaged = file + " is damaged and cannot be used.";
    for (bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "with the index file" : "without the index file");
        // Written again in each round, so the second does not depend on what the first open left
        // in the file. The temporary stream closes with the statement, before the document opens
        // the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << tree.bytes();
        if (withIndex)
            std::ofstream(index, std::ios::binary | std::ios::trunc) << indexBytes;
        else
            std::filesystem::remove(index);
        doctest::BoxRecorder boxes(IDYES);
        cDatabaseDoc doc(nullptr);
        const cString name(file);
        // Without the index file the open asks its question, gets Yes and reads the records for
        // the rebuild, where the damage shows. That makes two boxes: the question and then the
        // damaged message.
        if (!withIndex) {
            EXPECT_EQ(doc.Open(&name), 0);
            EXPECT_EQ(doc.GetSession(), nullptr);
            ASSERT_EQ(boxes.boxes.size(), 2u);
            EXPECT_EQ(boxes.boxes[0].text, Text(kGroupSessionQuestions, kTextRecoverQuestion));
            EXPECT_EQ(boxes.boxes[1].text, damaged);
            EXPECT_FALSE(std::filesystem::exists(index));
            // Neither the final name nor the working name beside it may be left, or a later open
            // could take a half-made index for a whole one.
            EXPECT_FALSE(std::filesystem::exists(index + ".rebuild"));
            continue;
        }
        // With the index file in place the open does not walk the records, so it succeeds silently
        // and the damage comes to light only in the loop below.
        ASSERT_EQ(doc.Open(&name), 1);
        EXPECT_TRUE(boxes.boxes.empty());
        std::vector<std::string> names;
        // Starts at 0 so that a walk which ends without an exception fails the check after the
        // loop.
        WORD status = 0;
        try {
            auto set = doc.GetSession()->OpenAllRecords();
            for (auto record = set->GotoRecord(0); record; record = set->NextRecord()) {
                cString text;
                record->GetFieldDisplayTextInto(f.name, text);
                names.push_back(text.Str());
            }
        } catch (const cEngineError& e) {
            status = e.GetStatus();
            // The exception carries the status and the engine's own text. Turned into the front
            // end's message, they must give the same words as the box in the other round.
            EXPECT_EQ(EngineStatusMessage(AppResourceModule(), e.GetStatus(), cString(file),
                                          cString(), cString(e.GetRecordText()))
                          .text.Str(),
                      damaged);
        }
        EXPECT_EQ(status, DBERR_DAMAGED);
        // The walk stops after Ann and before Bob is added, so not even the first of the two
        // entries that share an id is handed out.
        EXPECT_EQ(names, std::vector<std::string>{"Ann"});
    }
}

TEST_F(DocumentOpen, MissingIndexFileDeclinedShowsTheIndexMessage) {
    const std::string file = MakeShop();
    std::filesystem::remove(IndexFileOf(file));
    // The answer is No to each box, so the question is declined and the open cannot go on.
    doctest::BoxRecorder boxes(IDNO);
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    EXPECT_EQ(doc.Open(&name), 0);
    EXPECT_EQ(doc.GetSession(), nullptr);
    // The question first, then the message that follows from declining it.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    boxes.answer = IDOK;
    EXPECT_EQ(boxes.boxes[1].text, "Can't open the index file for " + file + ".");
    EXPECT_EQ(boxes.boxes[1].caption, "Error");
    EXPECT_EQ(boxes.boxes[1].style & 0xF0u, unsigned(MB_ICONSTOP));
    // Declining must not leave a new index file behind, or the next open would not ask again.
    EXPECT_FALSE(std::filesystem::exists(IndexFileOf(file)));
}

namespace {
// Presses Cancel in the recovery dialog as soon as the first records are in.
class CancellingSession : public cDbAppSession {
public:
    using cDbAppSession::cDbAppSession;
    // The base runs first, so the count in the dialog is up to date before Cancel is sent. Cancel
    // only sets the dialog's flag, and the override itself answers 0, so the stop has to come from
    // the session's own test for an abort, as it does when a user presses the button.
    WORD OnRecoverPhase(WORD phase) override {
        cDbAppSession::OnRecoverPhase(phase);
        if (GetStatusDialog())
            GetStatusDialog()->DoCommand(cStatusDlg::kCancelCommand, 0, 0, 0);
        return 0;
    }
};
} // namespace

TEST_F(DocumentOpen, CancelledIndexRebuildAnswersUserAbortAndChangesNothing) {
    Fields f;
    const std::string file = MakeShop(&f);
    std::filesystem::remove(IndexFileOf(file));
    // Taken after MakeShop has closed the file, to show that a cancelled rebuild leaves the
    // database's length alone.
    const auto sizeBefore = std::filesystem::file_size(file);
    {
        doctest::BoxRecorder yes(IDYES);
        // Opened as a bare session, without a document, so that the overriding class is the one
        // the engine calls.
        CancellingSession session(file.c_str(), nullptr);
        // The cancel comes back as a status of its own, and the session ends closed with its
        // dialog gone.
        EXPECT_EQ(session.OpenDatabase(), DBERR_USERABORT);
        EXPECT_FALSE(session.IsOpen());
        EXPECT_EQ(session.GetStatusDialog(), nullptr);
        // The one box is the question; the cancel adds none.
        EXPECT_EQ(yes.boxes.size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(IndexFileOf(file)));
    EXPECT_EQ(std::filesystem::file_size(file), sizeBefore);

    // The abort is no failure the user is told about; a later Yes recovers.
    doctest::BoxRecorder yes(IDYES);
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    // The cancelled attempt left no index file, so this open asks again, and with Yes the rebuild
    // runs to its end.
    ASSERT_EQ(doc.Open(&name), 1);
    EXPECT_EQ(DisplayRows(*doc.GetSession(), f).size(), 3u);
}

using doctest::HostName;

TEST_F(DocumentOpen, DatabaseHeldByAnotherProcessNamesTheHolder) {
    const std::string file = MakeShop();
    testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "lock", file});
    // Waits for the other process to say it has the lock. Without this the open could run before
    // the lock is taken and succeed.
    ASSERT_EQ(holder.ReadLine(), "locked");

    doctest::BoxRecorder boxes;
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    EXPECT_EQ(doc.Open(&name), 0);
    EXPECT_EQ(doc.GetSession(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string& text = boxes.boxes[0].text;
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the file's name. The user between the two checked parts is left open.
    EXPECT_EQ(text.rfind(file + " is in use by ", 0), 0u) << text;
    EXPECT_NE(text.find(" on " + HostName()), std::string::npos) << text;
    EXPECT_EQ(boxes.boxes[0].caption, AppResourceModule().LoadString(kStrProgramCaption).Str());

    // The holder's input stays open up to this point, after the open has been tried and its box
    // checked.
    holder.CloseInput();
}

TEST_F(DocumentOpen, DbprobePrintsTheStatusAndTheFrontEndsMessage) {
    const std::string file = mDir.file("junk.zdb");
    std::ofstream(file) << "no database here";
    // The quotes keep the path one word for the shell, and the error output is joined to the
    // normal one, so the checks hold whichever of the two the program writes to.
    const std::string command =
        (testkit::BinDir() / "dbprobe").string() + " dump '" + file + "' 2>&1";
    const testkit::CommandResult run = testkit::RunCommand(command);
    const std::string& output = run.output;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(output.find("status 7001"), std::string::npos) << output;
    // The program prints the same general message and engine's words that the document shows in
    // its box, so the two have to change together.
    EXPECT_NE(output.find(Text(kErrorMessageGroup, kMsgEngineFailure)), std::string::npos)
        << output;
    EXPECT_NE(output.find(file + " is not a database of this program."), std::string::npos)
        << output;
}

TEST_F(DocumentOpen, HolderInTheSameProgramIsNamedByItsNetworkId) {
    const std::string file = MakeShop();
    cPreferences& preferences = *(*mProgram)->GetPreferences();
    // Set before the first document opens, so that its session can put this id down as the
    // holder's name.
    preferences.SetNetworkID(cString("ANN.LEE"));

    cDatabaseDoc first(nullptr);
    const cString name(file);
    ASSERT_EQ(first.Open(&name), 1);
    // An open database alone would not turn the second document away; the lock on the whole of it
    // does.
    ASSERT_EQ(first.GetSession()->LockDatabase(), 0);

    // The preference changes while the lock is held. The name in the message must therefore be the
    // one recorded by the holder, not the one the preferences have now.
    preferences.SetNetworkID(cString());
    doctest::BoxRecorder boxes;
    cDatabaseDoc second(nullptr);
    EXPECT_EQ(second.Open(&name), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("in use by ANN.LEE on " + HostName()), std::string::npos)
        << boxes.boxes[0].text;
}

TEST_F(DocumentOpen, PersistentSessionFailureIsReportedOnceAndTheOpenGivesUp) {
    const std::string file = MakeShop();
    // Every session of the engine in use: building one more must fail.
    std::vector<std::unique_ptr<cDbSession>> all;
    // The constructor throws before anything is added to the vector, so `all` holds exactly the
    // sessions that were built. The bound of 20 only keeps the loop finite.
    try {
        for (int i = 0; i < 20; ++i)
            all.push_back(std::make_unique<cDbSession>(file.c_str()));
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_TOOMANYSESSIONS);
    }
    // Shows that the sessions built here fill the table. A session left over from MakeShop would
    // make the count fall short.
    ASSERT_EQ(all.size(), size_t(cDbSession::kSessionTableSize));
    doctest::BoxRecorder boxes;
    cDatabaseDoc doc(nullptr);
    const cString name(file);
    EXPECT_EQ(doc.Open(&name), 0);
    EXPECT_EQ(doc.CreateNew(&name), 0);
    // One box from Open and one from CreateNew.
    EXPECT_EQ(boxes.boxes.size(), 2u); // one report each, no loop of boxes
    EXPECT_EQ(doc.GetSession(), nullptr);
    // Gives one place in the table back. The same document then opens the same file, so the
    // refusals left nothing behind in it.
    all.pop_back();
    boxes.boxes.clear();
    EXPECT_EQ(doc.Open(&name), 1);
    EXPECT_TRUE(boxes.boxes.empty());
}
