// The database document's own stored objects: its current search and sort
// order are real stored objects of its session (a sort task writes them and
// record sets follow them), and the per-user settings record comes from the
// database's settings block under the default user's name.

#include "engine/document/app_database.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/document/tests/document_env.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "foundation/core/preferences.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/value_types.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs each test against a fresh database in a temporary directory, built through a plain session
// that is closed again before the test body opens the file. SetUp leaves three records in one text
// field and a settings record for each of two users. The tests then reach the same file through a
// document or a session of their own, so what they read has come back from disk. Those that depend
// on a user go through OpenAs, which puts the name into the preferences before the open. The
// program object in mProgram is shared by everything a test opens, so a preference set for one
// case stays until another case replaces it.
class DocumentSpecs : public ::testing::Test {
protected:
    void SetUp() override {
        StoredObjectsStartup();
        mProgram = std::make_unique<doctest::ProgramApp>();
        mFile = mDir.file("specs.zdb");
        cDbSession maker(mFile.c_str());
        maker.CreateDatabase();
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        ASSERT_EQ(maker.GetDatabase()->GetFieldList("Name", &format, &mName), 0);
        for (const char* name : {"Bea", "Al", "Cy"}) {
            auto record = maker.NewRecordHandle();
            ASSERT_EQ(record->PutFieldText(mName, name), 0);
            record->AddRecord();
        }
        // The settings of two users, the second with form 7 to start with.
        cDbItemArray settings(&maker, kBlockSettings);
        // The names are stored in capitals so that the tests can look them up in another case. The
        // database is new, so FetchRecord has to hand back a full-sized record for a user it has
        // not met: byte 24 is written straight away without a size check.
        for (const auto& [user, form] : {std::pair{"ANN", 3}, std::pair{"CLERK", 7}}) {
            std::vector<BYTE> record = settings.FetchRecord(user, 1);
            record[24] = static_cast<BYTE>(form);
            settings.StoreRecord(record.data(), record.size());
        }
        maker.CloseDatabase();
    }

    // Opens the database with `user` as the default user.
    bool OpenAs(cDatabaseDoc& doc, const char* user) {
        (*mProgram)->GetPreferences()->SetDefaultUserID(cString(user));
        const cString name(mFile);
        // Open reports success as 1, while the session's OpenDatabase reports it as 0, so the two
        // results must not be tested alike.
        return doc.Open(&name) == 1;
    }

    // Declared before mProgram and therefore destroyed after it: members go in reverse order, so
    // the program object is gone before the directory object is.
    testkit::TempDir mDir;
    std::string mFile;
    // Filled in by GetFieldList in SetUp; the tests use it as the field's number when sorting and
    // reading.
    WORD mName = 0;
    std::unique_ptr<doctest::ProgramApp> mProgram;
};

// "clerk" finds the record stored as "CLERK" and gives 7, so case does not matter. An unknown or
// empty user still gets a buffer long enough to index, with 0 in byte 24.
TEST_F(DocumentSpecs, TheDefaultUsersSettingsRecordIsLoaded) {
    struct Case {
        const char* user;
        BYTE form;
    } cases[] = {{"clerk", 7}, {"Ann", 3}, {"NOBODY", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        cDatabaseDoc doc(&mProgram->app());
        ASSERT_TRUE(OpenAs(doc, c.user));
        EXPECT_EQ(doc.GetUserSettings()[24], c.form);
        // Form 0 marks the users without a stored record, for whom there is no name to compare.
        if (c.form) {
            EXPECT_STRCASEEQ(reinterpret_cast<const char*>(doc.GetUserSettings().data() + 2),
                             c.user);
        }
        doc.Close(0, 1);
    }
}

TEST_F(DocumentSpecs, TheCurrentSpecsAreStoredObjectsRecordSetsFollow) {
    cDatabaseDoc doc(&mProgram->app());
    const cString name(mFile);
    ASSERT_EQ(doc.Open(&name), 1);
    cDbSession& session = *doc.GetSession();
    // Level 1 with ascending false, set before the record set is opened: Bea, Al, Cy must come out
    // as Cy, Bea, Al.
    doc.GetSortSpec()->PutSortEntry(mName, 1, false);
    auto set = session.OpenRecordSet(*doc.GetRetrieveSpec(), doc.GetSortSpec());
    std::vector<std::string> names;
    while (auto record = set->NextRecord())
        names.push_back(record->GetFieldText(mName).Str());
    EXPECT_EQ(names, (std::vector<std::string>{"Cy", "Bea", "Al"}));

    // A sort task takes the document's order and stores it under a name.
    {
        cDbSortTask task(&session);
        task.GetSortSpec().CopySpecFrom(*doc.GetSortSpec());
        ASSERT_EQ(task.StoreEntry("Names backwards", 0, 0), 0);
        // A second task does the lookup, so the order checked below comes from the stored entry
        // and not from what the first task still holds.
        cDbSortTask back(&session);
        ASSERT_EQ(back.FindByName("names backwards"), 0);
        EXPECT_EQ(back.GetSortSpec().GetSortAscending(mName), 0);
        EXPECT_EQ(back.GetSortSpec().GetSortLevel(mName), 1);
    }
    // The set was opened from the document's session, so it is released before the document
    // closes.
    set.reset();
    doc.Close(0, 1);
}

// Address is added after Name, which makes the two orders differ: preference 0 lists by label
// (Address, Name), 1 by creation (Name, Address). A mask of 0 leaves the list empty.
TEST_F(DocumentSpecs, FieldListsFollowTheFieldOrderPreference) {
    {
        cDbSession maker(mFile.c_str());
        ASSERT_EQ(maker.OpenDatabase(), 0);
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        WORD id = 0;
        ASSERT_EQ(maker.GetDatabase()->GetFieldList("Address", &format, &id), 0);
        maker.CloseDatabase();
    }
    struct Case {
        SHORT order;
        WORD mask;
        std::vector<std::string> labels;
    } cases[] = {{0, 0xFFFF, {"Address", "Name"}}, {1, 0xFFFF, {"Name", "Address"}}, {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        (*mProgram)->GetPreferences()->mFieldSortOrder = c.order;
        cDatabaseDoc doc(&mProgram->app());
        const cString name(mFile);
        ASSERT_EQ(doc.Open(&name), 1);
        auto* db = dynamic_cast<cDbAppDatabase*>(doc.GetSession()->GetDatabase());
        ASSERT_TRUE(db) << "the program's sessions make the program's database object";
        std::vector<std::string> labels;
        auto list = db->ListFieldLabels(c.mask);
        for (std::size_t i = 0; i < list->Count(); ++i)
            labels.push_back(list->AtAs<cString>(i)->Str());
        EXPECT_EQ(labels, c.labels);
        auto menu = db->BuildFieldMenu(c.mask);
        // Stops the test on a mismatch, because the loop below indexes the expected labels by the
        // menu's count.
        ASSERT_EQ(menu->Count(), c.labels.size());
        for (std::size_t i = 0; i < menu->Count(); ++i) {
            EXPECT_EQ(menu->ItemAt(i)->GetLabel().Str(), c.labels[i]);
            // Ties each item to its own field: in label order the first item is Address, the field
            // created second, so an identifier taken from the position would be wrong.
            EXPECT_EQ(menu->ItemAt(i)->GetFieldId(), db->FindField(c.labels[i].c_str()));
        }
        doc.Close(0, 1);
    }
}

TEST_F(DocumentSpecs, TheStartFormIsTheUsersElseTheDefaultForm) {
    ValueTypesStartup();
    WORD other = 0;
    {
        cDbSession maker(mFile.c_str());
        ASSERT_EQ(maker.OpenDatabase(), 0);
        for (const char* name : {"Entry", "Other"}) {
            cDbFormTask form(&maker);
            form.SetLayout(std::make_unique<cPersistentString>(name));
            ASSERT_EQ(form.StoreEntry(name, 0, 0), 0);
            // Overwritten on each pass, so it ends as the number of "Other", the form stored last.
            other = form.GetRecord().number;
        }
        cDbItemArray settings(&maker, kBlockSettings);
        std::vector<BYTE> record = settings.FetchRecord("ANN", 1);
        // The form number takes two bytes, low byte first: 0x0102 would be stored as 02 in byte 24
        // and 01 in byte 25.
        record[24] = static_cast<BYTE>(other);
        record[25] = static_cast<BYTE>(other >> 8);
        settings.StoreRecord(record.data(), record.size());
        maker.CloseDatabase();
    }
    struct Case {
        const char* user;
        const char* form;
    } cases[] = {{"Ann", "Other"}, {"Clerk", "Entry"}, {"Nobody", "Entry"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        cDatabaseDoc doc(&mProgram->app());
        ASSERT_TRUE(OpenAs(doc, c.user));
        ASSERT_TRUE(doc.GetFormTask());
        EXPECT_EQ(doc.GetCurrentForm(), doc.GetFormTask());
        EXPECT_STREQ(doc.GetFormTask()->GetRecord().name, c.form);
        // Each form was stored with its own name as its layout, so this shows that the layout was
        // loaded too, not just the entry's record.
        auto* layout = dynamic_cast<cPersistentString*>(doc.GetFormTask()->GetLayout());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->Str(), c.form);
        doc.Close(0, 1);
        EXPECT_EQ(doc.GetCurrentForm(), nullptr);
    }
}

} // namespace

TEST_F(DocumentSpecs, AFormUpdateWithoutADefaultFormStoresNothing) {
    // The update an open asks for when fields were added finds no form to
    // bring up to date: nothing is stored and the open goes on.
    cDbAppSession session(mFile.c_str(), &mProgram->app());
    ASSERT_EQ(session.OpenDatabase(), 0);
    EXPECT_EQ(session.UpdateToLatest(1), 0);
    // SetUp stores no form, so anything listed here could only have come from the update.
    EXPECT_TRUE(session.ListStoredItems(kTaskForm, 0)->IsEmpty());
    session.CloseDatabase();
}
