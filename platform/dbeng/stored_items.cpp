// The stored items' tables: the directory, the bodies, the blocks.

#include "platform/dbeng/stored_items.h"

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/own_tables.h"

namespace dbeng {

using namespace detail;

namespace {

// A body waits for what names it under the mark of the open that wrote it
// (`pending`); 0 once something names it.
constexpr const char* kTables =
    "CREATE TABLE IF NOT EXISTS items(number INTEGER PRIMARY KEY, kind INTEGER NOT NULL,"
    " subkind INTEGER NOT NULL, name TEXT NOT NULL, name_key BLOB NOT NULL,"
    " link INTEGER NOT NULL, access INTEGER NOT NULL, reserved5 INTEGER NOT NULL,"
    " body INTEGER NOT NULL, UNIQUE(kind, name_key));"
    "CREATE TABLE IF NOT EXISTS bodies(ref INTEGER PRIMARY KEY, kind INTEGER NOT NULL,"
    " data BLOB NOT NULL, pending INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS blocks(kind INTEGER PRIMARY KEY, data BLOB NOT NULL);";

// read() takes these columns by position, 0 to 7, so a column added or moved here has to move
// there as well. name_key is left out because it only serves lookups.
constexpr const char* kColumns = "number, kind, subkind, name, link, access, reserved5, body";

} // namespace

// Kind 0 and anything above DBITEM_LASTKIND are refused, and so are four values that mark bodies,
// lists and blocks rather than items of the directory.
bool IsItemKind(WORD kind) {
    return kind >= 1 && kind <= DBITEM_LASTKIND && kind != DBITEM_OBJECTBODY &&
           kind != DBITEM_KINDLIST && kind != DBBLOCK_SETTINGS && kind != DBBLOCK_TASKTABLE;
}

// Names are in code page 1252, one byte to a character, so size() counts characters. The length is
// tested first, then emptiness, then the bytes; the first test that fails decides the status
// thrown.
void CheckItemName(const std::string& name) {
    if (name.size() > DB_MAXITEMNAME)
        throw EngineError(DBERR_ITEMNAMETOOLONG,
                          "A stored item's name can have at most 31 characters, not " +
                              std::to_string(name.size()) + ".");
    if (name.empty())
        throw EngineError(DBERR_BADARGUMENT, "A stored item needs a name.");
    // Read as unsigned, because where char is signed a letter from 0x80 up would be negative and
    // pass for a control character below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0xFF)
            throw EngineError(DBERR_BADARGUMENT,
                              "A stored item's name cannot hold control characters.");
}

// store() writes this key and byName() looks for it, so both must fold alike; another folding
// would leave items already stored unfindable by name. Within one kind "Orders" and "ORDERS"
// collide, while two kinds may each have an item of that name.
std::string ItemStore::NameKey(const std::string& name) {
    return ValueFormat::FoldCase(name);
}

bool ItemStore::hasTables() {
    return HasTable(mFile.db(), "items");
}

void ItemStore::ensureTables() {
    EnsureTables(mFile.db(), "items", kTables, "the stored items' tables");
}

void ItemStore::dropOrphans(std::int64_t owner) {
    if (!hasTables())
        return;
    // One condition serves both the look and the removal, so they mean the same rows. A named body
    // has pending 0 and is spared. With owner 0 the first alternative can match nothing, which
    // leaves only the bodies whose writer no longer has a row in locks.
    constexpr const char* kLeft = " FROM bodies WHERE pending <> 0 AND (pending = ?1 OR"
                                  " pending NOT IN (SELECT owner FROM locks))";
    try {
        // Looked for first, so that an open writes nothing when none is left.
        Statement any(mFile.db(), std::string("SELECT 1") + kLeft + " LIMIT 1");
        any.bind(1, owner);
        if (!any.step())
            return;
        Transaction t(mFile.db());
        Statement drop(mFile.db(), std::string("DELETE") + kLeft);
        drop.bind(1, owner).run();
        t.commit();
    } catch (const SqliteError& e) {
        // A database that cannot be written keeps them for a later open.
        if ((e.code() & 0xFF) != SQLITE_READONLY)
            throw EngineError(StatusOf(e),
                              std::string("removing bodies nothing names: ") + e.what());
    }
}

// Expects a statement standing on a row selected with kColumns. The name is kept as UTF-8 in the
// table and goes back to code page 1252 here, the reverse of what store() does.
StoredItem ItemStore::read(Statement& st) {
    StoredItem item;
    item.number = static_cast<WORD>(st.columnInt(0));
    item.kind = static_cast<WORD>(st.columnInt(1));
    item.subkind = static_cast<WORD>(st.columnInt(2));
    item.name = ValueFormat::TextFromUtf8(st.columnText(3));
    item.link = static_cast<WORD>(st.columnInt(4));
    item.access = static_cast<BYTE>(st.columnInt(5));
    item.reserved5 = static_cast<WORD>(st.columnInt(6));
    item.body = st.columnInt(7);
    return item;
}

std::vector<StoredItem> ItemStore::items(WORD kind) {
    std::vector<StoredItem> out;
    // Asked before the statement is prepared, since SQLite fails to prepare a SELECT on a table
    // that does not exist; a database without the tables thus reads as empty, not as an error.
    if (!hasTables())
        return out;
    Guarded("reading the stored items", [&] {
        Statement st(mFile.db(), std::string("SELECT ") + kColumns +
                                     " FROM items WHERE kind = ?1 ORDER BY number");
        st.bind(1, std::int64_t{kind});
        while (st.step())
            out.push_back(read(st));
    });
    return out;
}

// Compares the folded key and not the name as written, so the case in which A to Z are given does
// not matter. UNIQUE(kind, name_key) leaves at most one row to find.
std::optional<StoredItem> ItemStore::byName(WORD kind, const std::string& name) {
    if (!hasTables())
        return std::nullopt;
    return Guarded("reading the stored items", [&]() -> std::optional<StoredItem> {
        Statement st(mFile.db(), std::string("SELECT ") + kColumns +
                                     " FROM items WHERE kind = ?1 AND name_key = ?2");
        st.bind(1, std::int64_t{kind}).bindBlob(2, NameKey(name));
        if (!st.step())
            return std::nullopt;
        return read(st);
    });
}

// Numbers run across all kinds, so no kind is asked for. store() also uses this to learn which
// body an item named before it is replaced.
std::optional<StoredItem> ItemStore::byNumber(WORD number) {
    if (!hasTables())
        return std::nullopt;
    return Guarded("reading the stored items", [&]() -> std::optional<StoredItem> {
        Statement st(mFile.db(),
                     std::string("SELECT ") + kColumns + " FROM items WHERE number = ?1");
        st.bind(1, std::int64_t{number});
        if (!st.step())
            return std::nullopt;
        return read(st);
    });
}

bool ItemStore::anyOfKind(WORD kind) {
    if (!hasTables())
        return false;
    return Guarded("reading the stored items", [&] {
        Statement st(mFile.db(), "SELECT 1 FROM items WHERE kind = ?1 LIMIT 1");
        st.bind(1, std::int64_t{kind});
        return st.step();
    });
}

// Called from store() inside its transaction, before the new item's row is written.
WORD ItemStore::nextNumber() {
    // Numbers are not given again while the counter lasts, so a number kept
    // elsewhere (the form a user's settings name) never comes to stand for
    // another item; past 65,535 the lowest free number is taken.
    std::int64_t next = mFile.storedSetting("items.next_number", 1);
    // The last number the counter gives is 65,535; it then stands at 65,536, and later calls go on
    // to the search below.
    if (next <= 0xFFFF) {
        mFile.storeSetting("items.next_number", next + 1);
        return static_cast<WORD>(next);
    }
    Statement st(mFile.db(), "SELECT number FROM items ORDER BY number");
    std::int64_t expected = 1;
    // Walks the numbers upwards until one is missing: with 1, 2 and 4 taken, `expected` goes to 2,
    // then 3, and the row 4 stops it, giving 3. Without a gap it ends one past the highest number.
    while (st.step()) {
        if (st.columnInt(0) != expected)
            break;
        ++expected;
    }
    if (expected > 0xFFFF)
        throw EngineError(DBERR_BADARGUMENT, "The database holds 65,535 stored items already.");
    return static_cast<WORD>(expected);
}

// One transaction holds the number, the row and the change of bodies, so a failure on the way
// leaves the old item with its old body. The tables must exist by now; addBody() makes them.
WORD ItemStore::store(StoredItem item, std::int64_t body) {
    return Guarded("storing the item", [&] {
        Transaction t(mFile.db());
        std::int64_t old = 0;
        // The old body's reference has to be read before the row is replaced, as nothing else
        // records it afterwards.
        if (item.number) {
            if (auto before = byNumber(item.number))
                old = before->body;
        } else {
            item.number = nextNumber();
        }
        Statement put(mFile.db(),
                      "INSERT OR REPLACE INTO items(number, kind, subkind, name, name_key, link,"
                      " access, reserved5, body) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        put.bind(1, std::int64_t{item.number})
            .bind(2, std::int64_t{item.kind})
            .bind(3, std::int64_t{item.subkind})
            .bind(4, std::string_view(ValueFormat::TextToUtf8(item.name)))
            .bindBlob(5, NameKey(item.name))
            .bind(6, std::int64_t{item.link})
            .bind(7, std::int64_t{item.access})
            .bind(8, std::int64_t{item.reserved5})
            .bind(9, body)
            .run();
        std::vector<std::int64_t> dropped;
        // An item stored again with the body it had, to rename it for instance, must not lose that
        // body. With old 7 and new 9, body 7 is removed; with 7 and 7 nothing is.
        if (old && old != body)
            dropped.push_back(old);
        // Clears the waiting mark in the same transaction as the row that names the body. A body
        // named but still marked would be deleted by a later dropOrphans().
        adopt({body}, dropped);
        t.commit();
        return item.number;
    });
}

// The row is found by number, but the body removed is the one `item` names, so `item` should be as
// last read from the directory.
void ItemStore::remove(const StoredItem& item) {
    Guarded("removing the item", [&] {
        Transaction t(mFile.db());
        Statement drop(mFile.db(), "DELETE FROM items WHERE number = ?1");
        drop.bind(1, std::int64_t{item.number}).run();
        adopt({}, {item.body});
        t.commit();
    });
}

// Changes one column and leaves the body alone. A number that no item has changes no row and
// raises no error.
void ItemStore::setAccess(WORD number, BYTE access) {
    Guarded("storing the item's access level", [&] {
        Statement put(mFile.db(), "UPDATE items SET access = ?1 WHERE number = ?2");
        put.bind(1, std::int64_t{access}).bind(2, std::int64_t{number}).run();
    });
}

std::map<WORD, std::string> ItemStore::screenPrograms() {
    const std::vector<StoredItem> found = items(DBITEM_SCREENPROGRAMS);
    if (found.empty())
        return {};
    // items() sorts by number, so front() is the item with the lowest one. A reference without a
    // body of this kind is passed on as zero bytes, for ReadObjectData to judge.
    const std::string bytes = body(found.front().body, DBITEM_SCREENPROGRAMS).value_or("");
    try {
        return ReadObjectData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              DBITEM_SCREENPROGRAMS)
            .texts;
    } catch (const DamagedData& e) {
        throw EngineError(DBERR_DAMAGEDOBJECT, "The field programs of the screens are damaged: " +
                                                   std::string(e.what()));
    }
}

// The kind must match as well as the reference, so a reference used for the wrong kind of object
// reads as no body. Waiting bodies are found just like named ones.
std::optional<std::string> ItemStore::body(std::int64_t reference, WORD kind) {
    if (!hasTables())
        return std::nullopt;
    return Guarded("reading a body", [&]() -> std::optional<std::string> {
        Statement st(mFile.db(), "SELECT data FROM bodies WHERE ref = ?1 AND kind = ?2");
        st.bind(1, reference).bind(2, std::int64_t{kind});
        if (!st.step())
            return std::nullopt;
        return st.columnBlob(0);
    });
}

// The body is committed with its owner's mark before anything names it. From then on either
// adopt() clears the mark or dropOrphans() can remove the body.
std::int64_t ItemStore::addBody(WORD kind, const std::string& bytes, std::int64_t owner) {
    ensureTables();
    return Guarded("storing a body", [&] {
        Transaction t(mFile.db());
        Statement put(mFile.db(), "INSERT INTO bodies(kind, data, pending) VALUES (?1, ?2, ?3)");
        put.bind(1, std::int64_t{kind}).bindBlob(2, bytes).bind(3, owner).run();
        // Read straight after the insert, because the next insert on this connection would change
        // it.
        const std::int64_t ref = mFile.db().lastInsertRowid();
        t.commit();
        // A reference has to fit 32 unsigned bits, at most 4,294,967,295; 0 is kept to mean no
        // body.
        if (ref <= 0 || ref > 0xFFFFFFFFll)
            throw EngineError(DBERR_STORAGE, "The database has no references for bodies left.");
        return ref;
    });
}

bool ItemStore::isWaiting(std::int64_t reference, WORD kind, std::int64_t owner) {
    if (!hasTables())
        return false;
    return Guarded("reading a body", [&] {
        Statement st(mFile.db(), "SELECT 1 FROM bodies WHERE ref = ?1 AND kind = ?2 AND"
                                 " pending = ?3");
        st.bind(1, reference).bind(2, std::int64_t{kind}).bind(3, owner);
        return st.step();
    });
}

// Opens no transaction itself, so that it succeeds or fails with the record or item that names the
// bodies. Named ones are handled first; a reference in both lists ends up deleted.
void ItemStore::adopt(const std::vector<std::int64_t>& named,
                      const std::vector<std::int64_t>& dropped) {
    if ((named.empty() && dropped.empty()) || !hasTables())
        return;
    Statement take(mFile.db(), "UPDATE bodies SET pending = 0 WHERE ref = ?1");
    for (std::int64_t ref : named) {
        // An item or record without a body carries 0, which is passed over.
        if (!ref)
            continue;
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
        // round starts with a reset.
        take.reset();
        take.bind(1, ref).run();
    }
    Statement drop(mFile.db(), "DELETE FROM bodies WHERE ref = ?1");
    for (std::int64_t ref : dropped) {
        if (!ref)
            continue;
        drop.reset();
        drop.bind(1, ref).run();
    }
}

std::optional<std::string> ItemStore::block(WORD kind) {
    if (!hasTables())
        return std::nullopt;
    return Guarded("reading a block", [&]() -> std::optional<std::string> {
        Statement st(mFile.db(), "SELECT data FROM blocks WHERE kind = ?1");
        st.bind(1, std::int64_t{kind});
        if (!st.step())
            return std::nullopt;
        return st.columnBlob(0);
    });
}

// Each kind has one block, its kind being the primary key, so storing again replaces the earlier
// bytes whole.
void ItemStore::storeBlock(WORD kind, const std::string& bytes) {
    ensureTables();
    Guarded("storing a block", [&] {
        Transaction t(mFile.db());
        Statement put(mFile.db(), "INSERT OR REPLACE INTO blocks(kind, data) VALUES (?1, ?2)");
        put.bind(1, std::int64_t{kind}).bindBlob(2, bytes).run();
        t.commit();
    });
}

} // namespace dbeng
