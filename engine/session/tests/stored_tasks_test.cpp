// Stored tasks on the real engine: bodies written and read back, the
// directory's refusals, holds by another program, the session's lists, the
// access levels written back, and the record walker of a mass update.

#include "engine/session/db_item_data.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_record_walker.h"
#include "engine/session/db_task.h"
#include "engine_fixture.h"

#include "foundation/persist/font_registry.h"

#include "platform/ostrel/stream_exception.h"
#include "platform/testkit/child_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::EngineFixture;
using enginetest::ThrownStatus;

class StoredTasks : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StoredObjectsStartup();
    }

    std::vector<std::string> Names(WORD kind, WORD subkind = 0) {
        auto list = mSession->ListStoredItems(kind, subkind);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list->Count(); ++i)
            out.push_back(list->AtAs<cString>(i)->Str());
        return out;
    }

    // The body the engine keeps for the item.
    std::string Body(WORD kind, const char* name) {
        DBITEMRECORD record{};
        cDbItemData data(mSession.get());
        EXPECT_EQ(DbFindStoredItem(mSession->GetSessionNumber(), name, kind, 0, 0, 0, &record,
                                   data.GetBodyRecord()),
                  0);
        EXPECT_EQ(data.LoadBody(0, nullptr, 0), 0);
        return data.GetStream().Bytes();
    }

    // Stores `bytes` as the body of the item `name` of `kind`, with the
    // access level `access`.
    void StoreBody(WORD kind, const char* name, const std::string& bytes, BYTE access = 0) {
        cDbItemData data(mSession.get());
        data.GetStream().WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
        const DWORD reference = data.SaveBody(kind);
        ASSERT_NE(reference, 0u);
        DBITEMRECORD record{};
        record.kind = kind;
        record.access = access;
        std::strcpy(record.name, name);
        ASSERT_EQ(DbStoreItem(mSession->GetSessionNumber(), &record, reference, 1), 0);
    }
    // The access level the directory keeps for the item.
    BYTE AccessOf(WORD kind, const char* name) {
        DBITEMRECORD record{};
        EXPECT_EQ(
            DbFindStoredItem(mSession->GetSessionNumber(), name, kind, 0, 0, 0, &record, nullptr),
            0);
        return record.access;
    }

    std::string Text(cDbHandle& object, WORD field) { return object.GetFieldText(field).Str(); }
};

TEST_F(StoredTasks, AMassUpdateTaskComesBackAsItWasStored) {
    cDbTaskKind11 task(mSession.get());
    task.GetOptions().SetFlags(1, 0, 1);
    ASSERT_EQ(task.GetOptions().PutFieldText(mAmount, "Amount + 1"), 0);
    ASSERT_EQ(task.GetRetrieveSpec().PutFieldText(mName, "A*"), 0);
    task.GetSortSpec().PutSortEntry(mName, 1, false);
    ASSERT_EQ(task.StoreEntry("Monthly", 0, 0), 0);
    EXPECT_EQ(task.HasStoredEntry(), 1);
    {
        // Writing the body gives the record the settings' link word as its
        // number, for the engine to keep with the item.
        cDbTaskKind11 writer(mSession.get());
        writer.GetOptions().SetLinkWord(42);
        cDbItemData data(mSession.get());
        cDbStoredItemStream stream(data, mSession.get());
        writer.WriteData(stream);
        EXPECT_EQ(writer.GetRecord().number, 42);
    }

    // The body: settings (header 0x02: only flag B is 0), search criteria,
    // sort order, the closing zero.
    const std::string body = Body(kTaskMassUpdate, "Monthly");
    ASSERT_GE(body.size(), 5u);
    EXPECT_EQ(body.substr(0, 2), std::string("\x04\x02", 2));
    EXPECT_EQ(body.back(), '\0');

    cDbTaskKind11 loaded(mSession.get());
    ASSERT_EQ(loaded.FindByName("MONTHLY"), 0) << "names compare with the letters folded";
    EXPECT_EQ(loaded.GetOptions().GetFlagA(), 1);
    EXPECT_EQ(loaded.GetOptions().GetFlagB(), 0);
    EXPECT_EQ(loaded.GetOptions().GetFlagC(), 1);
    EXPECT_EQ(Text(loaded.GetOptions(), mAmount), "Amount + 1");
    EXPECT_EQ(Text(loaded.GetRetrieveSpec(), mName), "A*");
    EXPECT_EQ(loaded.GetSortSpec().GetSortAscending(mName), 0);
    EXPECT_STREQ(loaded.GetRecord().name, "Monthly");

    // Copies carry the objects and the entry.
    cDbTaskKind11 copy(mSession.get());
    copy.CopyAllFrom(loaded);
    EXPECT_EQ(Text(copy.GetRetrieveSpec(), mName), "A*");
    EXPECT_EQ(copy.GetOptions().GetFlagC(), 1);
    EXPECT_EQ(copy.GetRecord().reference, loaded.GetRecord().reference);

    loaded.Reset();
    EXPECT_EQ(loaded.HasStoredEntry(), 0);
    EXPECT_EQ(loaded.GetRecord().kind, kTaskMassUpdate);
    EXPECT_EQ(loaded.GetRetrieveSpec().IsEmpty(), 1);
    EXPECT_EQ(loaded.GetOptions().GetFlagA(), 0);
}

TEST_F(StoredTasks, EveryKindWritesAndReadsItsObjects) {
    struct Case {
        WORD kind;
        bool made;
    } cases[] = {{8, true},  {9, true},   {11, true},  {17, true},  {18, true},
                 {19, true}, {10, false}, {12, false}, {16, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto task = CreateTaskByKind(c.kind, mSession.get());
        ASSERT_EQ(static_cast<bool>(task), c.made);
        if (!task)
            continue;
        EXPECT_EQ(task->GetTaskKind(), c.kind);
        const std::string name = "Task " + std::to_string(c.kind);
        ASSERT_EQ(task->StoreEntry(name.c_str(), 0, 0), 0);
        auto back = CreateTaskByKind(c.kind, mSession.get());
        EXPECT_EQ(back->FindByName(name.c_str()), 0);
        EXPECT_EQ(back->GetRecord().number, task->GetRecord().number);
        EXPECT_EQ(Names(c.kind), std::vector<std::string>{name});
    }
    // An export task's byte block travels with it; a reset leaves a new,
    // empty one.
    cDbTaskKind17 exportTask(mSession.get());
    auto block = std::make_unique<cDbStoredBlock>();
    block->SetBytes("delimiter");
    exportTask.SetBlock(std::move(block));
    ASSERT_EQ(exportTask.StoreEntry("Export", 0, 0), 0);
    cDbTaskKind17 back(mSession.get());
    ASSERT_EQ(back.FindByName("Export"), 0);
    EXPECT_EQ(back.GetBlock().Bytes(), "delimiter");
    const cDbStoredBlock* before = &back.GetBlock();
    back.Reset();
    EXPECT_NE(&back.GetBlock(), before);
    EXPECT_EQ(back.GetBlock().GetLength(), 0u);
}

TEST_F(StoredTasks, ObjectsNoPartOfATaskTakesLiveAsLongAsTheTask) {
    // A body a search task does not hold: a font registry, then fonts of
    // it, one of them referring back to the registry from a later object.
    // The registry may go only after the last object that refers to it
    // (seen by the sanitizers of the debug and fuzz builds).
    const std::vector<BYTE> body = {
        0xAE, 0xF8, 0x24, 0x02, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0xAE, 0xF8, 0x26, 0x03, 0x00, 0x80, 0x01, 0x05, 0x00, 0x00, 0x00, 0x41, 0x72, 0x69, 0x61,
        0x6C, 0x12, 0x00, 0x00, 0x00, 0xAF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xAE, 0xF8, 0x26,
        0x04, 0x00, 0x80, 0x01, 0x05, 0x00, 0x00, 0x00, 0x41, 0x72, 0x69, 0x61, 0x6C, 0x0C, 0x00,
        0x00, 0x00, 0xAF, 0xAF, 0xAE, 0xF8, 0x25, 0x05, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00,
        0x08, 0x00, 0x00, 0x01, 0xAE, 0xF8, 0x24, 0x02, 0x00, 0x00, 0xAF, 0xAF, 0x00, 0x02};
    FontRegistryStartup();
    auto task = CreateTaskByKind(8, mSession.get());
    ASSERT_TRUE(task);
    cDbItemData data(mSession.get());
    data.GetStream().WriteBytes(body.data(), static_cast<DWORD>(body.size()));
    data.GetStream().SetPosition(0);
    {
        cDbStoredItemStream stream(data, mSession.get());
        stream.SetClassFilter(task->GetClassFilter());
        EXPECT_TRUE(task->ReadObjects(stream));
    }
    task.reset();
}

TEST_F(StoredTasks, TheDirectoryRefusesAndKeepsTheRecord) {
    cDbSortTask task(mSession.get());
    task.GetSortSpec().PutSortEntry(mName, 1, true);
    ASSERT_EQ(task.StoreEntry("By name", 0, 0), 0);
    const DBITEMRECORD stored = task.GetRecord();

    cDbSortTask other(mSession.get());
    EXPECT_EQ(other.StoreEntry("BY NAME", 0, 0), DBERR_ITEMEXISTS);
    EXPECT_EQ(other.HasStoredEntry(), 0) << "a refused store leaves the record as it was";
    EXPECT_STREQ(other.GetRecord().name, "");
    EXPECT_EQ(other.StoreEntry("BY NAME", 1, 0), 0) << "replaced";
    EXPECT_EQ(other.GetRecord().number, stored.number);

    const std::string longName(DB_MAXITEMNAME + 1, 'n');
    EXPECT_EQ(task.StoreEntry(longName.c_str(), 1, 0), DBERR_ITEMNAMETOOLONG);
    EXPECT_STREQ(task.GetRecord().name, "By name");
    EXPECT_EQ(Names(kTaskSort), std::vector<std::string>{"BY NAME"}) << "nothing cut and stored";

    cDbSortTask missing(mSession.get());
    EXPECT_EQ(missing.FindByName("Nothing"), DBERR_NOFORM);
    EXPECT_EQ(mSession->StoredItemExists(kTaskSort, "by name", 0), 0);
    EXPECT_EQ(mSession->StoredItemExists(kTaskSort, "Nothing", 0), DBERR_NOFORM);
    EXPECT_EQ(mSession->FindStoredItemByName(kTaskSort, "By Name"), stored.number);
    cString name;
    EXPECT_EQ(mSession->FindStoredItemName(kTaskSort, stored.number, name), 0);
    EXPECT_EQ(name.Str(), "BY NAME");

    // A body with no object in it is no task.
    StoreBody(kTaskSort, "Empty", std::string(1, '\0'));
    cDbSortTask empty(mSession.get());
    EXPECT_EQ(ThrownStatus([&] { empty.FindByName("Empty"); }), kStatusNoObject);

    EXPECT_EQ(mSession->DeleteStoredItem(kTaskSort, "by name"), 0);
    EXPECT_EQ(mSession->DeleteStoredItem(kTaskSort, "by name"), DBERR_NOFORM);
    EXPECT_EQ(Names(kTaskSort), std::vector<std::string>{"Empty"});
}

TEST_F(StoredTasks, AnItemHeldByAnotherProgramIsRefusedNamingItsHolder) {
    // A form whose body is one byte block.
    StoreBody(kTaskForm, "Entry", std::string("\x0C\x01\x00x\x00", 5));
    struct Counting : cDbTask {
        using cDbTask::cDbTask;
        void AttachObject(WORD, std::unique_ptr<cPersistent>) override { ++taken; }
        int taken = 0;
    } form(mSession.get());
    form.GetRecord().kind = kTaskForm;
    ASSERT_EQ(form.FindByName("Entry"), 0);
    EXPECT_EQ(form.taken, 1);
    form.Reset();

    auto holder = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
        (testkit::BinDir() / "dbprobe").string(), "find", mFile, "20", "Entry", "hold"});
    ASSERT_EQ(holder->ReadLine(), "status 0000");
    holder->ReadLine();
    ASSERT_EQ(holder->ReadLine(), "held");

    EXPECT_EQ(form.FindByName("Entry"), DBERR_LOCKED);
    const std::string holderText = mSession->Op1122().Str();
    EXPECT_NE(holderText, "") << "the message names the holder";
    // It is read as stored all the same, without the hold.
    EXPECT_EQ(form.ReadHeldEntry(), 0);
    EXPECT_EQ(form.taken, 2);
    EXPECT_STREQ(form.GetRecord().name, "Entry");
    EXPECT_EQ(form.GetRecord().held, 0);
    EXPECT_EQ(form.StoreEntry("Entry", 1, 1), DBERR_LOCKED);
    EXPECT_EQ(form.FindByName("Entry"), DBERR_LOCKED) << "the holder keeps it";

    holder->KillHard();
    holder.reset();
    EXPECT_EQ(form.FindByName("Entry"), 0) << "a holder that ended holds nothing";
}

TEST_F(StoredTasks, AHeldFormIsGivenBackWhenStoredUnderANewName) {
    cDbTask form(mSession.get());
    form.GetRecord().kind = kTaskForm;
    StoreBody(kTaskForm, "First", std::string("\x0C\x01\x00x\x00", 5));
    ASSERT_EQ(form.FindByName("First"), 0);
    ASSERT_EQ(form.StoreEntry("First", 1, 1), 0);
    EXPECT_NE(form.GetRecord().held, 0);
    ASSERT_EQ(form.StoreEntry("Second", 0, 1), 0);
    EXPECT_NE(form.GetRecord().held, 0);

    // Another program may take the first again, not the second.
    const auto find = [&](const char* name) {
        return testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " find '" + mFile +
                                   "' 20 " + name + " 2>&1")
            .output.substr(0, 11);
    };
    EXPECT_EQ(find("First"), "status 0000");
    EXPECT_EQ(find("Second"), "status 7400");
    form.ReleaseEntry();
    EXPECT_EQ(find("Second"), "status 0000");
}

TEST_F(StoredTasks, AccessLevelsAreWrittenBackAndAFailedLookupKeepsItsLevel) {
    cDbRetrieveTask readable(mSession.get());
    ASSERT_EQ(readable.StoreEntry("Readable", 0, 0), 0);
    // The same body under a level it no longer has, and a body no task can
    // read under a level of its own.
    StoreBody(kTaskRetrieve, "Stale", Body(kTaskRetrieve, "Readable"), 0x02);
    StoreBody(kTaskRetrieve, "Broken", std::string("\x7E", 1), 0x04);
    {
        cDbTask broken(mSession.get());
        broken.GetRecord().kind = kTaskRetrieve;
        EXPECT_THROW(broken.FindByName("Broken"), cStreamException)
            << "a body of no known class is damaged";
    }
    EXPECT_EQ(RefreshItemAccess(kTaskRetrieve, mSession.get()), 0);
    EXPECT_EQ(AccessOf(kTaskRetrieve, "Stale"), 0) << "worked out again";
    EXPECT_EQ(AccessOf(kTaskRetrieve, "Broken"), 0x04) << "kept: an empty task would open it";
    EXPECT_EQ(Names(kTaskRetrieve), (std::vector<std::string>{"Readable", "Stale", "Broken"}));
}

// The recalculation refreshes a kind only when its flags (0x04 for every
// kind of this engine) have no bit outside the byte it is given (0: all).
TEST_F(StoredTasks, TheRecalculationsByteChoosesTheKindsItRefreshes) {
    cDbRetrieveTask readable(mSession.get());
    ASSERT_EQ(readable.StoreEntry("Readable", 0, 0), 0);
    const std::string body = Body(kTaskRetrieve, "Readable");
    struct Case {
        WORD byte;
        BYTE after;
    } cases[] = {{0x03, 0x02}, {0x04, 0}, {0xFB, 0x02}, {0x07, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        StoreBody(kTaskRetrieve, "Stale", body, 0x02);
        EXPECT_EQ(mSession->RecalcSecurity(c.byte), 0);
        EXPECT_EQ(AccessOf(kTaskRetrieve, "Stale"), c.after);
    }
}

// The report definitions' list is a stored object several users share: a
// level put in the low byte of an entry's access word is written back
// through the shared update; a shared update of any other list is refused
// with its own status.
TEST_F(StoredTasks, TheReportDefinitionsListWritesItsLevelsBackShared) {
    // The list's entries: 58 bytes each from offset 8, the access word at 55.
    constexpr DWORD kEntries = 8;
    constexpr DWORD kAccess = 55;
    constexpr BYTE kLevel = 0x02;
    DBITEMRECORD record{};
    record.kind = DBITEM_REPORTSPEC;
    record.subkind = 1;
    std::strcpy(record.name, "Summary");
    cDbItemData data(mSession.get());
    data.GetStream().WriteBytes("r", 1);
    ASSERT_EQ(
        DbStoreItem(mSession->GetSessionNumber(), &record, data.SaveBody(DBITEM_REPORTSPEC), 1), 0);
    ASSERT_EQ(AccessOf(DBITEM_REPORTSPEC, "Summary"), 0);

    auto list = mSession->QueryStoredItems(DBITEM_REPORTSPEC, 0, nullptr);
    ASSERT_TRUE(list);
    std::string bytes;
    {
        cLockedHandleData held(*list);
        ASSERT_TRUE(held.Ok());
        bytes.assign(reinterpret_cast<const char*>(held.Data()), held.Size());
    }
    ASSERT_STREQ(bytes.c_str() + kEntries, "Summary");
    bytes[kEntries + kAccess] = static_cast<char>(kLevel);
    ASSERT_EQ(DbSetData(mSession->GetSessionNumber(), list->GetHandle(), bytes.data(),
                        static_cast<DWORD>(bytes.size())),
              0);
    EXPECT_EQ(list->UpdateRecord(), 0);
    EXPECT_EQ(AccessOf(DBITEM_REPORTSPEC, "Summary"), kLevel);

    auto kinds = mSession->QueryStoredItems(DBITEM_KINDLIST, 0, nullptr);
    ASSERT_TRUE(kinds);
    EXPECT_EQ(ThrownStatus([&] { kinds->UpdateRecord(); }), DBERR_NOTYET);
}

// ---- the record walker -------------------------------------------------------------------

class RecordWalker : public StoredTasks {
protected:
    void SetUp() override {
        StoredTasks::SetUp();
        for (const char* name : {"Bea", "Al", "Cy"})
            AddPerson(name, "1");
    }
};

TEST_F(RecordWalker, VisitsTheSortOrderAndEndsWithNoFurtherRecord) {
    cDbTaskKind11 task(mSession.get());
    task.GetSortSpec().PutSortEntry(mName, 1, false);
    cDbRecordWalker walker(task);
    EXPECT_EQ(walker.GetRecordCount(), 3u);
    std::vector<std::string> seen;
    while (!walker.IsDone()) {
        seen.push_back(Text(*walker.GetCurrentRecord(), mName));
        EXPECT_EQ(walker.GetPosition(), seen.size());
        walker.UpdateCurrent();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Cy", "Bea", "Al"}));
    EXPECT_EQ(walker.NextRecord(), DBERR_NORECORD);
    EXPECT_EQ(walker.GetNotUpdatedCount(), 0u);
    EXPECT_EQ(mSession->GetRecordContext(), walker.GetStepper());
}

TEST_F(RecordWalker, ARecordLockedByAnotherProgramIsReportedNotUpdated) {
    testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "lock", mFile, "1"});
    ASSERT_EQ(holder.ReadLine(), "locked");
    cDbTaskKind11 task(mSession.get());
    task.GetSortSpec().PutSortEntry(mName, 1, true);
    {
        cDbRecordWalker walker(task);
        EXPECT_NE(mSession->GetRecordContext(), nullptr);
        walker.UpdateAll();
        EXPECT_TRUE(walker.IsDone());
        // "Al" was added second: it is the record the other program holds,
        // first in the order of names.
        EXPECT_EQ(walker.GetNotUpdated(), std::vector<DWORD>{1});
    }
    EXPECT_EQ(mSession->GetRecordContext(), nullptr);
}

TEST_F(RecordWalker, AnEmptySelectionIsDoneAtOnce) {
    auto set = mSession->OpenAllRecords();
    while (auto record = set->NextRecord())
        record->DeleteRecord();
    cDbTaskKind11 task(mSession.get());
    cDbRecordWalker walker(task);
    EXPECT_EQ(walker.GetRecordCount(), 0u);
    EXPECT_TRUE(walker.IsDone());
    EXPECT_EQ(walker.UpdateAll(), 0);
}

} // namespace
