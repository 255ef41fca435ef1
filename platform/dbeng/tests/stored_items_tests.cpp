// Stored items on the real engine: the directory and its key rules, bodies in
// chunks, holds, the lists, the blocks, the data of stored objects, record
// sets in a sort's order, attached objects and the modes of an open.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/tests/item_helpers.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using dbtest::FindItem;
using dbtest::GlobalBytes;
using dbtest::HandleBytes;
using dbtest::Log;
using dbtest::ReadBody;
using dbtest::Session;
using dbtest::StoreItem;
using dbtest::Word;
using dbtest::WriteBody;

namespace {

// kForm is the kind most tests here store under. Forms can also be held by a session, which is why
// the hold tests use it.
constexpr WORD kForm = DBITEM_FORM;
// The sort task's kind and the sort owner share the number 9 but go to different calls: kSortTask
// names stored items, while kSortOwner tags the data of a stored object.
constexpr WORD kSortTask = 9;
constexpr WORD kSortOwner = 9;
constexpr WORD kRetrieveOwner = 8;

// Builds n predictable bytes for comparing long bodies. i * 7 alone repeats every 256 bytes;
// adding i / 251 shifts the sequence, so a piece lost or read twice at a multiple of 256 shows up.
// Byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF = 222.
std::string Pattern(std::size_t n) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return out;
}

// A growable block, as the front end's engine blocks are.
class Block {
public:
    // GHND makes the memory movable and zero-filled, so bytes that were not written read as zero.
    explicit Block(DWORD size = 16) : mBlock(GlobalAlloc(GHND, size)) {}
    ~Block() { GlobalFree(mBlock); }
    // Copying is off because the destructor frees the handle, and two copies would free it twice.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    // Hands over the memory's handle, not an address. The tests read results back through the same
    // handle, so an engine call that grows the block has to leave the handle valid.
    DWORD value() const { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(mBlock)); }
    // Copies up to n bytes out while the block is locked. A block smaller than n gives a shorter
    // string, so a comparison with the expected bytes fails instead of reading past the end.
    std::string bytes(std::size_t n) const {
        const char* p = static_cast<const char*>(GlobalLock(mBlock));
        std::string out(p, std::min<std::size_t>(n, GlobalSize(mBlock)));
        GlobalUnlock(mBlock);
        return out;
    }

private:
    HGLOBAL mBlock;
};

// Shared helpers for the tests below. They fold a failed status into the returned value or record
// a test failure, so a test can compare one result in one line.
class StoredItems : public dbtest::SmallDatabase {
protected:
    // Returns the item's bytes, or a text such as "<status 30210>" when the lookup fails, so a
    // single comparison covers both the body and the error.
    std::string Body(WORD kind, const char* item, DBITEMRECORD* record = nullptr) {
        std::string bytes;
        WORD st = FindItem(s.n(), kind, item, bytes, record);
        return st ? "<status " + std::to_string(st) + ">" : bytes;
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the call
    // fails, the test is marked failed and the handle comes back as 0 unless the engine changed
    // it.
    WORD NewObject() {
        WORD h = 0;
        EXPECT_EQ(DbCreateHandle(s.n(), &h, DBHANDLE_OBJECT), 0);
        return h;
    }
    // A failed ASSERT here leaves Put but not the calling test, which goes on with the field
    // unset.
    void Put(WORD object, WORD field, const std::string& text) {
        ASSERT_EQ(DbPutFieldText(s.n(), object, field, text.data(), static_cast<WORD>(text.size())),
                  0);
    }
    // Asks for the length first and then for the text. Building the string from that length keeps
    // zero bytes inside the value, which the sort levels contain. Values must fit the 64 byte
    // buffer.
    std::string Get(WORD object, WORD field) {
        char buffer[64] = {};
        WORD length = 0;
        EXPECT_EQ(DbListItem(s.n(), object, field, &length), 0);
        EXPECT_EQ(DbGetFieldText(s.n(), object, field, buffer, sizeof buffer), 0);
        return std::string(buffer, length);
    }
    std::string ListOf(WORD kind) {
        WORD h = 0;
        EXPECT_EQ(DbQueryStoredItems(s.n(), kind, 0, &h), 0);
        // The bytes are copied out before the handle is freed, so the result does not depend on
        // the handle.
        std::string bytes = HandleBytes(s.n(), h);
        DbFreeHandle(s.n(), h);
        return bytes;
    }
    // A kind's list through the query the kinds' table gives.
    std::string KindList(WORD kind) {
        // The table has 27 bytes in front and then 4 bytes for each kind, counted from kind 0. The
        // query for kind 9 therefore starts at 27 + 4 * 9 = 63.
        const std::string table = ListOf(DBITEM_KINDLIST);
        WORD h = 0;
        // Those 4 bytes are passed on as they stand. The test does not build queries itself, since
        // one that is not from a table is refused.
        EXPECT_EQ(DbQueryList(s.n(), table.data() + 27 + 4 * kind, 4, &h), 0);
        const std::string list = HandleBytes(s.n(), h);
        DbFreeHandle(s.n(), h);
        return list;
    }
    // The names of a kind's list, as the front end walks it.
    std::vector<std::string> Names(WORD kind) {
        const std::string list = KindList(kind);
        std::vector<std::string> out;
        // The count is the word at 31 and entries of 44 bytes start at 35, with the zero-ended
        // name 9 bytes into its entry. The second name is thus at 35 + 44 + 9 = 88.
        for (unsigned i = 0; i < Word(list, 31); ++i)
            out.emplace_back(list.c_str() + 35 + 44 * i + 9);
        return out;
    }
};

// Stores two forms and a sort task, then looks them up by combinations of kind, name, key and
// subkind. The order of the stores matters, because keys without a name can pick an item by its
// position within the kind.
TEST_F(StoredItems, LookupsFollowTheKeyRules) {
    DBITEMRECORD first{}, second{}, other{};
    ASSERT_EQ(StoreItem(s.n(), kForm, "Input form", "one", 0, 0, &first), 0);
    // The last argument gives this form subkind 3, which the subkind cases below depend on; the
    // first form keeps subkind 0.
    ASSERT_EQ(StoreItem(s.n(), kForm, "Second", "two", 0, 0, &second, 3), 0);
    // The same name is taken without replacing, which works because names are compared within one
    // kind.
    ASSERT_EQ(StoreItem(s.n(), kSortTask, "Input form", "sort", 0, 0, &other), 0);
    EXPECT_NE(first.number, second.number);
    EXPECT_NE(first.reference, 0u);
    // Packs two words into one key. Without a name, the high word picks an item by number and the
    // low word by its place in the kind, counted from 1, so key(0, 2) = 2 is the second form. With
    // a name, the low word must match the item's number.
    const auto key = [](WORD high, WORD low) { return (DWORD{high} << 16) | low; };
    struct Case {
        const char* what;
        WORD kind;
        const char* name;
        DWORD key;
        WORD subkind;
        std::string body; // or the status
    } cases[] = {
        {"by name", kForm, "Input form", 0, 0, "one"},
        {"by name, A to Z folded", kForm, "INPUT FORM", 0, 0, "one"},
        {"a name is of its kind", kSortTask, "input form", 0, 0, "sort"},
        {"by number", kForm, nullptr, key(second.number, 0), 0, "two"},
        {"by number of another kind", kSortTask, nullptr, key(second.number, 0), 0,
         "<status 30210>"},
        {"the first of the kind (the default form's key)", kForm, nullptr, key(0, 1), 0, "one"},
        {"no key: the first", kForm, nullptr, 0, 0, "one"},
        {"the second of the kind", kForm, nullptr, key(0, 2), 0, "two"},
        {"past the last", kForm, nullptr, key(0, 3), 0, "<status 30210>"},
        {"by name and its number", kForm, "Second", key(0, second.number), 0, "two"},
        {"by name and another number", kForm, "Second", key(0, first.number), 0, "<status 30210>"},
        {"a subkind takes its own", kForm, "Second", 0, 3, "two"},
        {"a subkind takes subkind 0", kForm, "Input form", 0, 3, "one"},
        {"another subkind", kForm, "Second", 0, 2, "<status 30210>"},
        {"no such name", kForm, "Nothing", 0, 0, "<status 30210>"},
    };
    // Each case compares one string, so an expected failure is written as its status text and
    // needs no separate branch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        WORD st = FindItem(s.n(), c.kind, c.name, bytes, nullptr, c.key, c.subkind);
        EXPECT_EQ(st ? "<status " + std::to_string(st) + ">" : bytes, c.body);
    }
    // The record a lookup fills.
    DBITEMRECORD record{};
    // Asked for in lower case, the record still gives the name as it was stored, "Second".
    ASSERT_EQ(Body(kForm, "second", &record), "two");
    EXPECT_EQ(record.number, second.number);
    EXPECT_EQ(record.kind, kForm);
    EXPECT_EQ(record.subkind, 3);
    EXPECT_STREQ(record.name, "Second");
    EXPECT_EQ(record.held, 0);
}

// Follows one form through a refused duplicate, a replacement and its removal, with name checks in
// between. The flag after the body says whether an item of the same name may be replaced.
TEST_F(StoredItems, StoringRefusesAndReplacesByName) {
    DBITEMRECORD record{};
    ASSERT_EQ(StoreItem(s.n(), kForm, "Main", "first", 0, 0, &record), 0);
    // Saved here because the next store fills the same record again, and the number must be
    // compared across the two.
    const WORD number = record.number;
    EXPECT_EQ(StoreItem(s.n(), kForm, "MAIN", "second", 0), DBERR_ITEMEXISTS);
    EXPECT_EQ(Body(kForm, "Main"), "first");
    ASSERT_EQ(StoreItem(s.n(), kForm, "MAIN", "third", 1, 0, &record), 0);
    EXPECT_EQ(record.number, number) << "a replaced item keeps its number";
    EXPECT_EQ(Body(kForm, "main", &record), "third");
    // A replacement matches the old name without regard to case but takes over the new spelling.
    EXPECT_STREQ(record.name, "MAIN");
    // Names are refused whole, never cut.
    const std::string longest(31, 'n'), tooLong(32, 'n');
    struct Case {
        const char* what;
        std::string name;
        WORD status;
    } cases[] = {
        {"31 characters", longest, 0},
        {"32 characters", tooLong, DBERR_ITEMNAMETOOLONG},
        {"an empty name", "", DBERR_BADARGUMENT},
        {"a control character", "a\tb", DBERR_BADARGUMENT},
        {"the byte 0xFF", "a\xFF", DBERR_BADARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBITEMRECORD r = dbtest::ItemRecord(kForm, "");
        // The name is copied raw, so the 32 byte one reaches the engine with no zero among its 32
        // bytes. An empty name copies nothing and leaves the record's empty name in place.
        std::memcpy(r.name, c.name.data(), std::min<std::size_t>(c.name.size(), 32));
        DWORD reference = 0;
        // Each case writes a fresh body. A reference that already belongs to an item would be
        // refused for that reason, and the case would no longer test the name.
        ASSERT_EQ(WriteBody(s.n(), kForm, "x", reference), 0);
        EXPECT_EQ(DbStoreItem(s.n(), &r, reference, 1), c.status);
    }
    DBITEMRECORD found{};
    DBBODYRECORD body{};
    // A lookup refuses a long name with the same status as a store does, instead of reporting that
    // no such item exists.
    EXPECT_EQ(DbFindStoredItem(s.n(), tooLong.c_str(), kForm, 0, 0, 0, &found, &body),
              DBERR_ITEMNAMETOOLONG);
    EXPECT_EQ(Body(kForm, longest.c_str()), "x");
    // Items of the kinds that are not items, and a body nothing wrote.
    DBITEMRECORD bad = dbtest::ItemRecord(DBITEM_KINDLIST, "List");
    EXPECT_EQ(DbStoreItem(s.n(), &bad, 1, 1), DBERR_BADARGUMENT);
    DBITEMRECORD stray = dbtest::ItemRecord(kForm, "Stray");
    // record was last filled by the lookup of "main", so its reference is the body the form "MAIN"
    // is using.
    EXPECT_EQ(DbStoreItem(s.n(), &stray, record.reference, 1), DBERR_BADARGUMENT)
        << "a body that names an item already is not taken again";
    EXPECT_EQ(DbStoreItem(s.n(), &stray, 99999, 1), DBERR_BADARGUMENT);
    // Removal.
    EXPECT_EQ(DbStoredItemOp1205(s.n(), kForm, "main"), 0);
    EXPECT_EQ(Body(kForm, "Main"), "<status 30210>");
    EXPECT_EQ(DbStoredItemOp1205(s.n(), kForm, "main"), DBERR_NOFORM);
}

// Writes bodies around the chunk size and reads them back, checking both the bytes and the length
// of each read.
TEST_F(StoredItems, BodiesTravelInChunks) {
    struct Case {
        const char* what;
        std::size_t size;
        // The lengths expected from successive reads. A read of length 0 marks the end, so a body
        // of exactly one chunk takes two reads and an empty body takes one.
        std::vector<DWORD> readChunks;
    } cases[] = {
        {"empty", 0, {0}},
        {"one byte", 1, {1, 0}},
        {"one chunk exactly", DB_BODYCHUNK, {DB_BODYCHUNK, 0}},
        {"two chunks and a part", 2 * DB_BODYCHUNK + 100, {DB_BODYCHUNK, DB_BODYCHUNK, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Pattern(c.size);
        // The cases reuse one name, so each store after the first also replaces a body of another
        // size.
        ASSERT_EQ(StoreItem(s.n(), kForm, "Chunks", bytes), 0);
        DBITEMRECORD record{};
        DBBODYRECORD body{};
        ASSERT_EQ(DbFindStoredItem(s.n(), "Chunks", kForm, 0, 0, 0, &record, &body), 0);
        // The full size is known from the lookup, before a single chunk has been read.
        EXPECT_EQ(body.total, c.size);
        std::string read;
        std::vector<DWORD> chunks;
        ASSERT_EQ(ReadBody(s.n(), body, read, &chunks), 0);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(chunks, c.readChunks);
        // Read to its end, the body's record reads no further.
        EXPECT_EQ(DbStoredItemOp1208(s.n(), &body), DBERR_BADARGUMENT);
    }
}

// A body is announced with its total size and then sent chunk by chunk, with a chunk of length 0
// to end it. Each case breaks that agreement in one way, and an item stored earlier must come
// through unchanged.
TEST_F(StoredItems, ABodyThatIsNotWholeIsNotTaken) {
    ASSERT_EQ(StoreItem(s.n(), kForm, "Kept", "the old body"), 0);
    struct Case {
        const char* what;
        DWORD total;
        // The lengths to send. With 10 bytes announced, {4, 0} ends after 4 and is short; with 3
        // announced, {4} is already over. The last case has no chunks because the announcement
        // itself must be refused.
        std::vector<DWORD> chunks;
    } cases[] = {
        {"shorter than given", 10, {4, 0}},
        {"longer than given", 3, {4}},
        {"a chunk longer than its room", 10000, {DB_BODYCHUNK + 1}},
        {"over the largest body", DB_MAXBODY + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBBODYRECORD body{};
        body.total = c.total;
        WORD st = DbStoredItemOp1209(s.n(), kForm, &body);
        // Sending stops at the first failure, so st keeps the status of the call that refused the
        // body.
        for (DWORD n : c.chunks) {
            if (st)
                break;
            body.length = n;
            st = DbStoredItemOp1210(s.n(), &body);
        }
        EXPECT_EQ(st, DBERR_BADARGUMENT);
        // The reference stays 0, so a refused body leaves nothing that could be stored as an item.
        EXPECT_EQ(body.reference, 0u);
        EXPECT_EQ(DbStoredItemOp1210(s.n(), &body), DBERR_BADARGUMENT)
            << "a refused body is written no further";
    }
    EXPECT_EQ(Body(kForm, "Kept"), "the old body");
    DBBODYRECORD body{};
    // The list of kinds is not an item kind, so a body for it is refused at the announcement.
    EXPECT_EQ(DbStoredItemOp1209(s.n(), DBITEM_KINDLIST, &body), DBERR_BADARGUMENT);
}

// Two sessions share one database file. One stores a form and keeps it held while the other tries
// to find, read, replace and remove it; then the hold is given up in two ways, by releasing it and
// by closing the database.
TEST_F(StoredItems, AHeldItemIsRefusedToOthersAndNamed) {
    // The lock table takes the name at the open.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    // The name has to be set while the database is closed, between the close and the open around
    // it.
    ASSERT_EQ(DbSetNetworkId(s.n(), "DESIGNER"), 0);
    ASSERT_EQ(s.open(), 0);
    Session other(file);
    ASSERT_EQ(DbSetNetworkId(other.n(), "READER"), 0);
    ASSERT_EQ(other.open(), 0);
    DBITEMRECORD held{};
    // The two flags ask for replacing and for holding. The hold belongs to this session, and held
    // is needed later to give it up.
    ASSERT_EQ(StoreItem(s.n(), kForm, "Layout", "design", 1, 1, &held), 0);
    EXPECT_NE(held.held, 0);
    // Its holder sees it held; another session is refused and told who.
    DBITEMRECORD mine{};
    std::string bytes;
    ASSERT_EQ(FindItem(s.n(), kForm, "Layout", bytes, &mine), 0);
    EXPECT_NE(mine.held, 0);
    DBITEMRECORD theirs{};
    EXPECT_EQ(FindItem(other.n(), kForm, "Layout", bytes, &theirs), DBERR_LOCKED);
    EXPECT_NE(other.statusText().find("DESIGNER"), std::string::npos) << other.statusText();
    // The refused lookup fills the record all the same, not held, so the
    // item can be read as last stored through its reference.
    EXPECT_STREQ(theirs.name, "Layout");
    EXPECT_EQ(theirs.reference, mine.reference);
    EXPECT_EQ(theirs.held, 0);
    {
        DBBODYRECORD body{};
        // Opening the body by its reference does not ask for the form's hold, so it works although
        // the lookup by name was refused.
        ASSERT_EQ(DbStoredItemOp1207(other.n(), kForm, &theirs.reference, &body), 0);
        std::string read;
        // Reads until a chunk of length 0 comes back; appending that last chunk adds nothing.
        do {
            ASSERT_EQ(DbStoredItemOp1208(other.n(), &body), 0);
            read.append(reinterpret_cast<const char*>(body.chunk), body.length);
        } while (body.length != 0);
        EXPECT_EQ(read, "design");
    }
    HGLOBAL text = GlobalAlloc(GHND, 64);
    ASSERT_EQ(DbOp1122(other.n(), static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(text))), 0);
    // rfind with position 0 can match at the start alone, so this checks that the text begins with
    // the holder's name, whatever follows it.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(text))).rfind("DESIGNER on ", 0), 0u);
    GlobalUnlock(text);
    GlobalFree(text);
    // A hold stops others from replacing or removing the item, not just from looking it up.
    EXPECT_EQ(StoreItem(other.n(), kForm, "Layout", "theirs"), DBERR_LOCKED);
    EXPECT_EQ(DbStoredItemOp1205(other.n(), kForm, "Layout"), DBERR_LOCKED);
    // Given up, it is free; a hold is of forms and the kinds beside them only.
    ASSERT_EQ(DbFreeStoredItem(s.n(), &held), 0);
    // Releasing also clears the mark in the caller's own record.
    EXPECT_EQ(held.held, 0);
    EXPECT_EQ(FindItem(other.n(), kForm, "Layout", bytes), 0);
    DBITEMRECORD task{};
    // A hold is asked for here too, but for a sort task the request is ignored without an error:
    // the store succeeds and held stays 0.
    ASSERT_EQ(StoreItem(s.n(), kSortTask, "Order", "sort", 1, 1, &task), 0);
    EXPECT_EQ(task.held, 0);
    EXPECT_EQ(FindItem(other.n(), kSortTask, "Order", bytes), 0);
    // A hold ends with its session's database.
    ASSERT_EQ(StoreItem(s.n(), kForm, "Layout", "again", 1, 1), 0);
    EXPECT_EQ(FindItem(other.n(), kForm, "Layout", bytes), DBERR_LOCKED);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    EXPECT_EQ(FindItem(other.n(), kForm, "Layout", bytes), 0);
    EXPECT_EQ(bytes, "again");
}

// Checks the byte offsets the front end reads in the table of kinds, a kind's own list and the
// report definitions' list.
TEST_F(StoredItems, ListsHoldTheirLayouts) {
    ASSERT_EQ(StoreItem(s.n(), kForm, "Beta", "b", 1, 0, nullptr, 2), 0);
    ASSERT_EQ(StoreItem(s.n(), kForm, "Alpha", "a"), 0);
    ASSERT_EQ(StoreItem(s.n(), DBITEM_REPORTSPEC, "Summary", "r", 1, 0, nullptr, 1), 0);
    const std::string table = ListOf(DBITEM_KINDLIST);
    // One 4 byte entry for each kind from 0 to DBITEM_LASTKIND, hence the + 1.
    ASSERT_EQ(table.size(), 27u + 4 * (DBITEM_LASTKIND + 1));
    // A kind with a list has its number in the low word and 1 in the high word; an entry of 0
    // means there is no list to ask for.
    EXPECT_EQ(dbtest::Long(table, 27 + 4 * kForm), 0x00010000u | kForm);
    EXPECT_EQ(dbtest::Long(table, 27 + 4 * DBITEM_OBJECTBODY), 0u);
    EXPECT_EQ(dbtest::Long(table, 27 + 4 * DBITEM_KINDLIST), 0u);
    // Entries come in the order they were stored, not by name.
    EXPECT_EQ(Names(kForm), (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_TRUE(Names(kSortTask).empty());
    // The kind's list: subkind byte and access word of each entry.
    const std::string list = KindList(kForm);
    ASSERT_EQ(list.size(), 35u + 2 * 44);
    // The subkind is the last of the entry's 44 bytes. Beta is the first entry, so its subkind 2
    // is at 35 + 43 = 78.
    EXPECT_EQ(list[35 + 43], 2);
    EXPECT_EQ(Word(list, 35 + 4), 0u);
    // The report definitions' list.
    const std::string reports = ListOf(DBITEM_REPORTSPEC);
    // This list has a fixed size: 8 bytes and then 58 for each possible report, used or not. The
    // next free position thus starts at 8 + 58 = 66.
    ASSERT_EQ(reports.size(), 8u + 58 * DB_MAXREPORTSPECS);
    EXPECT_STREQ(reports.c_str() + 8, "Summary");
    EXPECT_EQ(reports[8 + 52], 1);
    EXPECT_EQ(reports[8 + 58], 0) << "the positions after the last are empty";
    // Queries that name nothing, and kinds without a list.
    const unsigned char nothing[4] = {1, 2, 3, 4};
    WORD h = 0;
    // Right length, but not a query that a table gave out.
    EXPECT_EQ(DbQueryList(s.n(), nothing, 4, &h), DBERR_BADARGUMENT);
    // A genuine query cut to 2 bytes is refused as well.
    EXPECT_EQ(DbQueryList(s.n(), table.data() + 27 + 4 * kForm, 2, &h), DBERR_BADARGUMENT);
    // Forms have no direct list; they are reached through the query in the kinds' table, as
    // KindList does.
    EXPECT_EQ(DbQueryStoredItems(s.n(), kForm, 0, &h), DBERR_BADARGUMENT);
}

// Covers how screens are checked and listed, then how the mode of an open follows from what the
// database holds. The second part builds on the screens stored by the first.
TEST_F(StoredItems, ScreensAreListedAndOpenInMode2) {
    // Two screens: a text run, and a label with a field area.
    const std::string header(26, '\0');
    // The third byte is the length of the text, 5 for "Hello". The bytes and the text are separate
    // literals, because letters such as "ab" directly after a hex escape would be read as part of
    // it.
    const std::string textRun = std::string("\x81\x02\x05", 3) + "Hello";
    // The explicit length 10 is needed because the bytes contain zeros, at which a plain literal
    // would end. The last of them, 4, is the length of "Name".
    std::string label = std::string("\x00\x00\x00\x00\x01\x03\x00\x00\x00\x04", 10) + "Name";
    // The byte 0xFF closes a screen, and it must also be the last one: with a single "x" after it
    // the screen is refused.
    const std::string screen1 = header + textRun + "\xFF";
    const std::string screen2 = header + label + "\xFF";
    ASSERT_EQ(StoreItem(s.n(), DBITEM_SCREEN, "Screen 1", screen1), 0);
    ASSERT_EQ(StoreItem(s.n(), DBITEM_SCREEN, "Screen 2", screen2), 0);
    // A screen that runs past its bytes, or is followed by more, is refused.
    EXPECT_EQ(
        StoreItem(s.n(), DBITEM_SCREEN, "Cut", header + std::string("\x81\x02\x09", 3) + "ab"),
        DBERR_DAMAGEDOBJECT);
    EXPECT_EQ(StoreItem(s.n(), DBITEM_SCREEN, "Long", screen1 + "x"), DBERR_DAMAGEDOBJECT);
    const std::string list = ListOf(DBITEM_SCREEN);
    // Three times 4 bytes for two screens; the first two groups are the queries that fetch them.
    // The refused screens have left no entry.
    ASSERT_EQ(list.size(), 12u);
    const std::string expected[] = {screen1, screen2};
    for (int p = 0; p < 2; ++p) {
        WORD h = 0;
        ASSERT_EQ(DbQueryList(s.n(), list.data() + 4 * p, 4, &h), 0);
        EXPECT_EQ(HandleBytes(s.n(), h), expected[p]);
        DbFreeHandle(s.n(), h);
    }
    // Screens and no form: mode 2; with a form mode 0; a field added since:
    // mode 1 with a heading asked for, until DbAfterOpen.
    struct Step {
        const char* what;
        std::function<void()> before;
        WORD mode;
        BYTE byte;
    };
    Session again(file);
    auto open = [&](WORD& mode, BYTE& byte) {
        // Starts at 9 so that the 0 checked below must have been written by the engine. The other
        // values set to 9 in these tests serve the same purpose.
        BYTE security = 9;
        ASSERT_EQ(DbOpenDatabase(again.n(), 1, &mode, &byte, &security), 0);
        EXPECT_EQ(security, 0);
    };
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    // The steps add up, each starting from the database the one before left, so they cannot be
    // reordered. Opening a second time without DbAfterOpen must still report the added field.
    const Step steps[] = {
        {"screens, no form", [] {}, 2, 0},
        {"a form", [&] { ASSERT_EQ(StoreItem(again.n(), kForm, "Input", "form"), 0); }, 0, 0},
        {"a field added", [&] { ASSERT_NE(again.addField("City", DBTYPE_TEXT), 0); }, 1, 1},
        {"the same again before DbAfterOpen", [] {}, 1, 1},
        {"after DbAfterOpen", [&] { ASSERT_EQ(DbAfterOpen(again.n()), 0); }, 0, 0},
    };
    WORD mode = 9;
    BYTE byte = 9;
    // Opens the database so that the first step has something to close; what this open reports is
    // not checked.
    open(mode, byte);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        ASSERT_EQ(DbCloseDatabase(again.n()), 0);
        open(mode, byte);
        EXPECT_EQ(mode, step.mode);
        EXPECT_EQ(byte, step.byte);
    }
    WORD list1139 = 9, value = 9;
    BYTE flag = 9;
    EXPECT_EQ(DbOp1139(again.n(), &list1139, &flag, &value), 0);
    // The values are unsigned, so the sum is 0 only if all three were set to 0.
    EXPECT_EQ(list1139 + flag + value, 0);
}

// The programs are stored as one item holding pairs of field id and text. The test checks what is
// refused, reads the programs back by field id, and then makes them the fields' programs.
TEST_F(StoredItems, TheScreensFieldProgramsAreHandedOutByFieldId) {
    // Writes the stored form through the engine's own writer, so the damaged variants below differ
    // from a valid body in one known way.
    const std::string programs = dbeng::WriteObjectData(
        DBITEM_SCREENPROGRAMS, {{name, "Name := UPPER(Name)"}, {qty, "Qty := Qty + 1"}});
    // Only a whole stored object's texts of the kind is kept.
    struct Refused {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"cut short", programs.substr(0, programs.size() - 1)},
        {"followed by more", programs + "x"},
        {"of another kind", dbeng::WriteObjectData(kSortOwner, {{name, "Name"}})},
    };
    // The refusals come before the good store, so the check for "no programs stored" after them
    // also shows that none of these was kept.
    for (const Refused& r : refused)
        EXPECT_EQ(StoreItem(s.n(), DBITEM_SCREENPROGRAMS, "Programs", r.bytes), DBERR_DAMAGEDOBJECT)
            << r.what;
    WORD list = 9, value = 9;
    BYTE flag = 9;
    ASSERT_EQ(DbOp1139(s.n(), &list, &flag, &value), 0);
    EXPECT_EQ(list + flag + value, 0) << "no programs stored";

    ASSERT_EQ(StoreItem(s.n(), DBITEM_SCREENPROGRAMS, "Programs", programs), 0);
    ASSERT_EQ(DbOp1139(s.n(), &list, &flag, &value), 0);
    // The flag tells that there are programs, which the caller then finds behind the handle in
    // list.
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(value, 0);
    ASSERT_NE(list, 0);
    EXPECT_EQ(Get(list, name), "Name := UPPER(Name)");
    EXPECT_EQ(Get(list, qty), "Qty := Qty + 1");
    // Taken as the form's programs, they become the fields' programs.
    WORD result = 9, field = 9, position = 9;
    ASSERT_EQ(DbPutProgramSpec(s.n(), list, 3, &result, &field, &position, 0, 0, nullptr, nullptr),
              0);
    EXPECT_EQ(result, DBPROGRAM_ACCEPTED);
    // Freed before the programs are read back, so what follows cannot be coming from this handle.
    ASSERT_EQ(DbFreeHandle(s.n(), list), 0);
    WORD kept = 0;
    // The caller gets a new handle, which it has to free.
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    EXPECT_EQ(Get(kept, qty), "Qty := Qty + 1");
    ASSERT_EQ(DbFreeHandle(s.n(), kept), 0);
}

// Runs blocks through a read and a store: settings return byte for byte, the task table can be
// read but not stored, and an item array changes the access levels of the items it lists.
TEST_F(StoredItems, BlocksKeepTheirBytesAndItemArraysTheirLevels) {
    Block block(4096);
    DWORD id = 0;
    WORD word = 9;
    ASSERT_EQ(DbAllocBlock(s.n(), block.value(), DBBLOCK_SETTINGS, 1, &id, &word), 0);
    EXPECT_EQ(block.bytes(16), std::string(16, '\0')) << "no block yet: a record size of 0";
    EXPECT_EQ(id, DBBLOCK_SETTINGS);
    // The first store of the keyed record store: a header and one record.
    std::string stored(80, '\0');
    stored[0] = 2;
    stored[2] = 1;
    stored[4] = 64;
    stored[18] = 'U';
    ASSERT_EQ(DbReallocBlock(s.n(), stored.data(), 80, id), 0);
    // Only 16 bytes are allocated for 80 stored ones, so the engine has to grow the block to
    // return them.
    Block again(16);
    ASSERT_EQ(DbAllocBlock(s.n(), again.value(), DBBLOCK_SETTINGS, 0, &id, &word), 0);
    EXPECT_EQ(again.bytes(80), stored);
    // The task table names the kinds whose items carry access levels.
    Block tasks(16);
    ASSERT_EQ(DbAllocBlock(s.n(), tasks.value(), DBBLOCK_TASKTABLE, 0, &id, &word), 0);
    // Entries are 12 bytes long. Ten of them cover the nine that are used and the one with kind 0
    // that ends the table.
    const std::string table = tasks.bytes(12 * 10);
    EXPECT_EQ(Word(table, 0), 8u);
    EXPECT_EQ(table[6], 0x04);
    EXPECT_EQ(Word(table, 12 * 9), 0u) << "ended by a zero kind";
    EXPECT_EQ(DbReallocBlock(s.n(), table.data(), 120, DBBLOCK_TASKTABLE), DBERR_BADARGUMENT);
    // An item array brings access levels back.
    ASSERT_EQ(StoreItem(s.n(), kSortTask, "By name", "s1"), 0);
    ASSERT_EQ(StoreItem(s.n(), kSortTask, "By qty", "s2"), 0);
    Block items(16);
    ASSERT_EQ(DbAllocBlock(s.n(), items.value(), kSortTask, 0, &id, &word), 0);
    // An item array is 14 bytes and then 44 for each item, 102 for the two here. Its count is at 6
    // and the name 5 bytes into an entry, unlike the lists, where the name is at 9.
    std::string array = items.bytes(14 + 2 * 44);
    EXPECT_EQ(Word(array, 6), 2u);
    EXPECT_STREQ(array.c_str() + 14 + 5, "By name");
    // The first byte of the second entry, at 14 + 44 = 58, is the access level of "By qty".
    array[14 + 44] = 0x05;
    ASSERT_EQ(DbReallocBlock(s.n(), array.data(), static_cast<WORD>(array.size()), id), 0);
    DBITEMRECORD record{};
    ASSERT_EQ(Body(kSortTask, "By qty", &record), "s2");
    EXPECT_EQ(record.access, 0x05);
    // The entry left alone keeps its level, so storing the array changes just what was edited.
    ASSERT_EQ(Body(kSortTask, "By name", &record), "s1");
    EXPECT_EQ(record.access, 0);
    // An array that counts more entries than it holds is refused whole.
    array[6] = 3;
    EXPECT_EQ(DbReallocBlock(s.n(), array.data(), static_cast<WORD>(array.size()), id),
              DBERR_BADARGUMENT);
}

// Saves an object's fields to a block, loads them into other handles, and then damages the saved
// form one byte at a time. The saved bytes are reused throughout, so the later cases depend on the
// first save.
TEST_F(StoredItems, ObjectDataRoundTripsInTheEnginesForm) {
    const WORD object = NewObject();
    // The value is a word 1, the letter A and a zero byte. The literal is split because A is a hex
    // digit and would otherwise join the escape in front of it; the length 4 keeps the zeros.
    Put(object, name,
        std::string("\x01\x00"
                    "A\x00",
                    4));
    Put(object, qty, "12");
    Block block(4);
    WORD size = 0;
    // The 1 leaves a byte free in front of the data. size does not count that byte, so the block
    // is read for 1 + size bytes.
    ASSERT_EQ(DbSaveObjectData(s.n(), object, block.value(), kSortOwner, 1, &size), 0);
    const std::string saved = block.bytes(1 + size);
    EXPECT_EQ(saved[0], 0) << "the header byte is the front end's";
    // Read back behind a header byte, from a buffer of the reader's size.
    std::string buffer(DB_OBJECTDATASIZE, '\x55');
    buffer.replace(0, saved.size(), saved);
    // A header byte other than 0 must make no difference to the load, which is told to skip it.
    buffer[0] = 0x07;
    const WORD copy = NewObject();
    WORD used = 0;
    BYTE answer = 9;
    ASSERT_EQ(DbLoadObjectData(s.n(), copy, buffer.data(), 1, &used, kSortOwner, &answer), 0);
    EXPECT_EQ(used, size);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Get(copy, name), std::string("\x01\x00"
                                           "A\x00",
                                           4));
    EXPECT_EQ(Get(copy, qty), "12");
    // A field deleted meanwhile is left out, and the answer says so.
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), qty), 0);
    const WORD third = NewObject();
    ASSERT_EQ(DbLoadObjectData(s.n(), third, buffer.data(), 1, &used, kSortOwner, &answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Get(third, name), std::string("\x01\x00"
                                            "A\x00",
                                            4));
    // Damaged forms change nothing.
    const std::string form = saved.substr(1);
    // Returns a copy with one byte changed. The first length is 4, so writing 0x7F at 8 makes it
    // 0x7F04, or 32516, and writing 0 at 7 makes it 0.
    auto at = [&](std::size_t i, char c) {
        std::string d = form;
        d[i] = c;
        return d;
    };
    struct Case {
        const char* what;
        std::string bytes;
        WORD owner;
    } cases[] = {
        {"another version", at(0, 2), kSortOwner},
        {"another owner kind", form, kRetrieveOwner},
        {"a count of more fields than a database has", at(3, '\xFF'), kSortOwner},
        {"a length of 0", at(7, 0), kSortOwner},
        {"a length past the buffer", at(8, '\x7F'), kSortOwner},
        {"ids out of order", at(5, '\x7F'), kSortOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b(DB_OBJECTDATASIZE, '\0');
        // These forms have no header byte, so the call below passes 0 for it.
        b.replace(0, c.bytes.size(), c.bytes);
        EXPECT_EQ(DbLoadObjectData(s.n(), third, b.data(), 0, &used, c.owner, &answer),
                  DBERR_DAMAGEDOBJECT);
        // The handle still has the value from the successful load, so a form is checked before it
        // changes the object.
        EXPECT_EQ(Get(third, name), std::string("\x01\x00"
                                                "A\x00",
                                                4));
    }
    // The buffer and the owner are the ones that loaded before; the 17 bytes to skip are what is
    // refused.
    EXPECT_EQ(DbLoadObjectData(s.n(), third, buffer.data(), 17, &used, kSortOwner, &answer),
              DBERR_BADARGUMENT);
    // A record handle is no stored object.
    WORD record = 0;
    ASSERT_EQ(DbCreateHandle(s.n(), &record, DBHANDLE_RECORD), 0);
    EXPECT_EQ(DbSaveObjectData(s.n(), record, block.value(), kSortOwner, 0, &size),
              DBERR_BADHANDLE);
}

// Turns stored objects into the flat data that a record set is opened with: for a sort, levels in
// order; for a search, texts behind a header byte.
TEST_F(StoredItems, SpecDataOrdersTheSortLevels) {
    const WORD city = s.addField("City", DBTYPE_TEXT);
    const WORD sort = NewObject();
    // The word in front is the level and the letter its direction. The fields are put in an order
    // that differs from the result, so the sorting must come from the engine.
    Put(sort, qty,
        std::string("\x02\x00"
                    "D\x00",
                    4));
    Put(sort, city,
        std::string("\x01\x00"
                    "A\x00",
                    4));
    Put(sort, name,
        std::string("\x02\x00"
                    "A\x00",
                    4));
    Block block(4);
    WORD size = 0;
    ASSERT_EQ(DbStoredObjectOp1144(s.n(), sort, block.value(), kSortOwner, 0, &size), 0);
    std::string expected;
    // city has level 1 and comes first. name and qty both have level 2, and name goes ahead
    // although qty was put first. Each level takes 4 bytes, so with the closing zero word the data
    // is 14 bytes.
    for (auto [field, letter] : {std::pair{city, 'A'}, {name, 'A'}, {qty, 'D'}}) {
        expected += static_cast<char>(field & 0xFF);
        expected += static_cast<char>(field >> 8);
        expected += letter;
        expected += '\0';
    }
    expected += std::string(2, '\0');
    EXPECT_EQ(block.bytes(size), expected);
    // A search's texts behind its header byte; a text with a zero
    // byte cannot go into the data.
    const WORD retrieve = NewObject();
    Put(retrieve, name, "B*");
    ASSERT_EQ(DbStoredObjectOp1144(s.n(), retrieve, block.value(), kRetrieveOwner, 1, &size), 0);
    // After the header byte come the field id as a word, the text with its zero, and a zero word
    // as the end: 2 + 3 + 2 = 7 bytes in size, 8 with the header.
    EXPECT_EQ(block.bytes(1 + size),
              std::string("\0", 1) + static_cast<char>(name) + std::string("\0B*\0\0\0", 6));
    // In the data a zero ends a text, so "b" would be read as the start of the next field.
    Put(retrieve, qty, std::string("a\0b", 3));
    EXPECT_EQ(DbStoredObjectOp1144(s.n(), retrieve, block.value(), kRetrieveOwner, 1, &size),
              DBERR_BADARGUMENT);
    // Until databases have users anyone may use any object.
    BYTE level = 9;
    EXPECT_EQ(DbStoredObjectOp1115(s.n(), sort, kSortOwner, &level), 0);
    EXPECT_EQ(level, 0);
    BYTE out = 9;
    EXPECT_EQ(DbGetStoredItemInfo(s.n(), 0x00FF, &out), 0);
    EXPECT_EQ(out, 0);
}

// Opens record sets with hand-made sort data and compares the order in which the records come,
// then moves about in one set while a record is deleted.
TEST_F(StoredItems, RecordSetsFollowTheSortLevels) {
    struct Row {
        const char* name;
        const char* qty;
    } rows[] = {{"bob", "2"}, {"Ann", "5"}, {"cy", "2"}, {"ann", "1"}, {"", "3"}};
    for (const Row& r : rows)
        ASSERT_EQ(s.addRecord({{name, r.name}, {qty, r.qty}}), 0);
    // Builds the layout the previous test expects: id as a word, letter and zero for each level,
    // then a zero word.
    auto sortData = [](std::vector<std::pair<WORD, char>> levels) {
        std::string out;
        for (auto [field, letter] : levels) {
            out += static_cast<char>(field & 0xFF);
            out += static_cast<char>(field >> 8);
            out += letter;
            out += '\0';
        }
        return out + std::string(2, '\0');
    };
    // Walks the set and joins the records as "name/qty " in one string. The walk ends at the first
    // status that is not 0, and a set that does not open gives its status text instead.
    auto order = [&](const std::string& data) {
        GlobalBytes spec(data);
        WORD set = 0;
        WORD st = DbOpenRecordSet(s.n(), nullptr, spec.data(), &set);
        if (st)
            return "<status " + std::to_string(st) + ">";
        std::string out;
        for (WORD rec = 0; DbNextRecord(s.n(), set, &rec) == 0;) {
            out += s.text(rec, name) + "/" + s.text(rec, qty) + " ";
            // Each step hands out a new record handle, so it is freed inside the loop.
            DbFreeHandle(s.n(), rec);
        }
        DbCloseRecordSet(s.n(), set);
        return out;
    };
    struct Case {
        const char* what;
        std::string data;
        std::string order;
    } cases[] = {
        {"by name: A to Z alike in either case, empty first, ties as added",
         sortData({{name, 'A'}}), "/3 Ann/5 ann/1 bob/2 cy/2 "},
        {"by qty descending", sortData({{qty, 'D'}}), "Ann/5 /3 bob/2 cy/2 ann/1 "},
        {"by qty, then name descending", sortData({{qty, 'A'}, {name, 'D'}}),
         "ann/1 cy/2 bob/2 /3 Ann/5 "},
        {"a report's extra letter", sortData({{qty, 'D'}}).insert(3, "Y"),
         "Ann/5 /3 bob/2 cy/2 ann/1 "},
        {"a field the database lacks", sortData({{77, 'A'}}), "<status 32524>"},
    };
    // Ties keep the order of adding: bob/2 comes before cy/2 when sorted by qty alone, and the
    // second level, name descending, turns them round. The extra letter goes in at offset 3,
    // between the direction and its zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(order(c.data), c.order);
    }
    // Positions, counts and steps back; a deleted record leaves the set.
    GlobalBytes spec(sortData({{name, 'D'}}));
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenRecordSetFromSpec(s.n(), nullptr, &set), 0);
    DbCloseRecordSet(s.n(), set);
    ASSERT_EQ(DbOpenRecordSet(s.n(), nullptr, spec.data(), &set), 0);
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, 5u);
    // Positions start at 0, so 1 is the second record, bob.
    ASSERT_EQ(DbGotoRecord(s.n(), set, 1, &rec), 0);
    EXPECT_EQ(s.text(rec, name), "bob");
    ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
    DbFreeHandle(s.n(), rec);
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, 4u);
    // With bob gone the records behind it move up, and position 1 is now Ann.
    ASSERT_EQ(DbGotoRecord(s.n(), set, 1, &rec), 0);
    EXPECT_EQ(s.text(rec, name), "Ann");
    DbFreeHandle(s.n(), rec);
    // The step back starts from where DbGotoRecord left the set, at position 1, and reaches cy at
    // 0. Another step back finds no record.
    ASSERT_EQ(DbPrevRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, name), "cy");
    DbFreeHandle(s.n(), rec);
    EXPECT_EQ(DbPrevRecord(s.n(), set, &rec), DBERR_NORECORD);
    // With four records left the last position is 3, so 4 is already past the end.
    EXPECT_EQ(DbGotoRecord(s.n(), set, 4, &rec), DBERR_NORECORD);
    BYTE restricted = 9;
    ASSERT_EQ(DbIsRestricted(s.n(), set, &restricted), 0);
    EXPECT_EQ(restricted, 0);
    DbCloseRecordSet(s.n(), set);
    // A picture field cannot order records.
    const WORD photo = s.addField("Photo", DBTYPE_PICTURE);
    // The picture field exists, yet it gives another status than the missing field 77 above.
    EXPECT_EQ(order(sortData({{photo, 'A'}})),
              "<status " + std::to_string(DBERR_BADARGUMENT) + ">");
}

// Pictures are bodies that a record refers to. The test follows them through adding, replacing,
// deleting the record and deleting the field, and checks that a body goes when nothing refers to
// it any longer.
TEST_F(StoredItems, AttachedObjectsGoWithTheirRecords) {
    const WORD photo = s.addField("Photo", DBTYPE_PICTURE);
    // Writes the body first, then reads the field's object record and puts the new reference into
    // it, so the other members go back as the engine gave them.
    auto storeObject = [&](WORD record, const std::string& bytes) {
        DWORD reference = 0;
        ASSERT_EQ(WriteBody(s.n(), DBITEM_OBJECTBODY, bytes, reference), 0);
        DBOBJECTRECORD o{};
        ASSERT_EQ(DbGetObjectData(s.n(), record, photo, &o), 0);
        o.reference = reference;
        o.state = 2;
        ASSERT_EQ(DbSetObjectData(s.n(), record, photo, &o), 0);
    };
    auto bodyOf = [&](WORD record) {
        DBOBJECTRECORD o{};
        EXPECT_EQ(DbGetObjectData(s.n(), record, photo, &o), 0);
        // A reference of 0 means that the field has no body.
        if (!o.reference)
            return std::string("<none>");
        DBBODYRECORD body{};
        const DWORD ref = o.reference;
        WORD st = DbStoredItemOp1207(s.n(), DBITEM_OBJECTBODY, &ref, &body);
        std::string bytes;
        if (!st)
            st = ReadBody(s.n(), body, bytes);
        return st ? "<status " + std::to_string(st) + ">" : bytes;
    };
    WORD rec = 0;
    ASSERT_EQ(DbCreateHandle(s.n(), &rec, DBHANDLE_RECORD), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), rec, name, "Ann", 3), 0);
    // The body is attached before the record is added, so DbAddRecord has to store the two
    // together.
    storeObject(rec, Pattern(10000));
    ASSERT_EQ(DbAddRecord(s.n(), rec), 0);
    DbFreeHandle(s.n(), rec);
    // Across close and open; a walk over the picture fields.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    WORD set = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbFirstRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(bodyOf(rec), Pattern(10000));
    DBOBJECTRECORD walk{};
    // Field 0 asks for the next picture field. photo is the only one, so the second call returns
    // slot 0, which ends the walk.
    ASSERT_EQ(DbGetObjectData(s.n(), rec, 0, &walk), 0);
    EXPECT_EQ(walk.slot, photo);
    EXPECT_EQ(walk.state, 0);
    EXPECT_EQ(walk.object, nullptr);
    ASSERT_EQ(DbGetObjectData(s.n(), rec, 0, &walk), 0);
    EXPECT_EQ(walk.slot, 0);
    // A new body replaces the old one, which goes.
    DBOBJECTRECORD before{};
    // The old reference is read before the replacement, because afterwards the field gives the new
    // one.
    ASSERT_EQ(DbGetObjectData(s.n(), rec, photo, &before), 0);
    storeObject(rec, "new picture");
    ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0);
    EXPECT_EQ(bodyOf(rec), "new picture");
    DBBODYRECORD body{};
    EXPECT_EQ(DbStoredItemOp1207(s.n(), DBITEM_OBJECTBODY, &before.reference, &body), DBERR_NOFORM);
    // A body the session did not write for it, or a field that is no picture.
    DBOBJECTRECORD foreign{};
    // A made-up number that no body in this test was given. The two calls after it name a text
    // field instead of a picture field.
    foreign.reference = 424242;
    EXPECT_EQ(DbSetObjectData(s.n(), rec, photo, &foreign), DBERR_BADARGUMENT);
    EXPECT_EQ(DbSetObjectData(s.n(), rec, name, &foreign), DBERR_BADARGUMENT);
    EXPECT_EQ(DbGetObjectData(s.n(), rec, name, &foreign), DBERR_BADARGUMENT);
    // Deleting the record removes its body.
    DBOBJECTRECORD last{};
    // Taken while the record still exists, to have a reference to try after the delete.
    ASSERT_EQ(DbGetObjectData(s.n(), rec, photo, &last), 0);
    ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
    EXPECT_EQ(DbStoredItemOp1207(s.n(), DBITEM_OBJECTBODY, &last.reference, &body), DBERR_NOFORM);
    DbFreeHandle(s.n(), rec);
    DbCloseRecordSet(s.n(), set);
    // Deleting the picture field removes every body of it.
    ASSERT_EQ(DbCreateHandle(s.n(), &rec, DBHANDLE_RECORD), 0);
    storeObject(rec, "kept until the field goes");
    ASSERT_EQ(DbAddRecord(s.n(), rec), 0);
    // Read before the field is deleted, as the field is needed to ask for the reference.
    ASSERT_EQ(DbGetObjectData(s.n(), rec, photo, &last), 0);
    DbFreeHandle(s.n(), rec);
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), photo), 0);
    EXPECT_EQ(DbStoredItemOp1207(s.n(), DBITEM_OBJECTBODY, &last.reference, &body), DBERR_NOFORM);
}

TEST_F(StoredItems, ABulkUpdateOfRecordsWithPicturesCommitsItsGroupsBetweenRecords) {
    // A bulk update commits a group every 256 records once a second has
    // passed. A record with a picture is written in a savepoint of its own;
    // the group's commit must wait until it is released, or the record's
    // call fails after the record was committed.
    const WORD photo = s.addField("Photo", DBTYPE_PICTURE);
    // More than the 256 records of one group, so a group boundary falls inside each of the two
    // loops.
    constexpr int kRecords = 300;
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    // The wait comes after the update has begun and before the first record, so a full second has
    // passed by the time record 256 is reached.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (int i = 0; i < kRecords; ++i) {
        SCOPED_TRACE("adding record " + std::to_string(i + 1));
        WORD rec = 0;
        ASSERT_EQ(DbCreateHandle(s.n(), &rec, DBHANDLE_RECORD), 0);
        const std::string text = "r" + std::to_string(i);
        ASSERT_EQ(DbPutFieldText(s.n(), rec, name, text.c_str(), static_cast<WORD>(text.size())), 0);
        DWORD reference = 0;
        // Every record gets a body, so the one at the group boundary is sure to have a picture.
        ASSERT_EQ(WriteBody(s.n(), DBITEM_OBJECTBODY, "picture " + text, reference), 0);
        DBOBJECTRECORD o{};
        ASSERT_EQ(DbGetObjectData(s.n(), rec, photo, &o), 0);
        o.reference = reference;
        o.state = 2;
        ASSERT_EQ(DbSetObjectData(s.n(), rec, photo, &o), 0);
        ASSERT_EQ(DbAddRecord(s.n(), rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0) << s.statusText();
    // The count below is taken after a fresh open, so it shows what was committed to the database.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    WORD set = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, static_cast<DWORD>(kRecords));

    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (int i = 0; i < kRecords; ++i) {
        SCOPED_TRACE("deleting record " + std::to_string(i + 1));
        WORD rec = 0;
        // The first record is asked for again on each pass, since the delete has just taken the
        // previous one out of the set.
        ASSERT_EQ(DbFirstRecord(s.n(), set, &rec), 0) << s.statusText();
        ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0) << s.statusText();
    DbCloseRecordSet(s.n(), set);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, 0u);
    DbCloseRecordSet(s.n(), set);
}

// A body that was written but not stored as an item must not outlive the session's database. Its
// old reference then can neither be stored as an item nor opened.
TEST_F(StoredItems, ABodyNothingNamedGoesWithItsSession) {
    DWORD reference = 0;
    ASSERT_EQ(WriteBody(s.n(), kForm, "never stored", reference), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    DBITEMRECORD record = dbtest::ItemRecord(kForm, "Late");
    EXPECT_EQ(DbStoreItem(s.n(), &record, reference, 1), DBERR_BADARGUMENT);
    DBBODYRECORD body{};
    EXPECT_EQ(DbStoredItemOp1207(s.n(), kForm, &reference, &body), DBERR_NOFORM);
}

// Two sessions on one file: the flag shows whether another session is there, and a round of
// requests can be open in one session at a time.
TEST_F(StoredItems, ExclusiveFlagAndRoundsSeeOtherSessions) {
    BYTE flag = 9;
    ASSERT_EQ(DbGetExclusiveFlag(s.n(), &flag), 0);
    EXPECT_EQ(flag, 0);
    Session other(file);
    ASSERT_EQ(other.open(), 0);
    ASSERT_EQ(DbGetExclusiveFlag(s.n(), &flag), 0);
    EXPECT_EQ(flag, 1);
    // A round holds the security for its session.
    BYTE block[DB_REQUESTSIZE] = {};
    // Writes the request code into the shared block, clearing the byte after it, so a code has to
    // fit in one byte. The same block serves both sessions.
    auto request = [&](WORD session, WORD code) {
        block[DBREQ_CODE] = static_cast<BYTE>(code);
        block[DBREQ_CODE + 1] = 0;
        return DbRequest(session, block);
    };
    EXPECT_EQ(request(s.n(), DBREQ_COMMIT), DBERR_BADARGUMENT) << "no round is open";
    ASSERT_EQ(request(s.n(), DBREQ_BEGIN), 0);
    ASSERT_EQ(request(s.n(), DBREQ_BEGIN), 0) << "its own round stands";
    EXPECT_EQ(request(other.n(), DBREQ_BEGIN), DBERR_LOCKED);
    ASSERT_EQ(request(s.n(), DBREQ_END), 0);
    // Works because the first session has ended its round; the same request was refused as locked
    // just before.
    ASSERT_EQ(request(other.n(), DBREQ_BEGIN), 0);
    ASSERT_EQ(request(other.n(), DBREQ_COMMIT), 0);
    // The other session committed without a separate end, so a commit closes its round too.
    ASSERT_EQ(request(s.n(), DBREQ_BEGIN), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    EXPECT_EQ(request(other.n(), DBREQ_BEGIN), 0) << "a round ends with its session's database";
}

} // namespace
