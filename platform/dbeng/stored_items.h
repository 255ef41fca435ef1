#pragma once
// The stored items of a database file: the directory, the bodies it names
// (and those of attached objects), the blocks, and the holds of items in the
// lock table. Tables of the database file, written in transactions of their
// own or of the caller.

#include "platform/dbeng/database_file.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dbeng {

// One item of the directory.
struct StoredItem {
    WORD number = 0;
    WORD kind = 0;
    WORD subkind = 0;
    std::string name; // code page 1252
    WORD link = 0;
    BYTE access = 0;
    WORD reserved5 = 0;
    std::int64_t body = 0; // the body's reference
};

// A body being read or written in chunks by a session.
struct BodyTransfer {
    bool writing = false;
    WORD kind = 0;
    std::string bytes;
    std::size_t offset = 0; // reading: the bytes handed out so far
    DWORD total = 0;        // writing: the length announced
    std::string room;       // writing: the chunk the front end fills
};

// What a session keeps of the stored items between its calls.
struct ItemSessionState {
    std::map<DWORD, BodyTransfer> transfers;
    DWORD nextTransfer = 1;
    // The mode the last open answered, until DbAfterOpen.
    WORD openMode = 0;
    bool afterOpenPending = false;
    // The open asked for a form (mode 1 or 2): the one form stored before
    // DbAfterOpen needs no right.
    bool formAsked = false;
    // Whoever held the item the last lookup was refused, for DbOp1122.
    std::string itemHolder;
};

class ItemStore {
public:
    explicit ItemStore(DatabaseFile& file) : mFile(file) {}

    // Makes the tables when the database has none yet (one made before they
    // existed); a database that cannot be written then reads as holding no
    // items.
    void ensureTables();
    bool hasTables();
    // Removes the bodies nothing names whose writer has ended, and (`owner`
    // not 0) the ones this program's open `owner` wrote and left.
    void dropOrphans(std::int64_t owner);

    // ---- the directory
    // The items of a kind in the order of their numbers.
    std::vector<StoredItem> items(WORD kind);
    std::optional<StoredItem> byName(WORD kind, const std::string& name);
    std::optional<StoredItem> byNumber(WORD number);
    bool anyOfKind(WORD kind);
    // Stores `item` (its number 0 for a new one; a kept number when it
    // replaces) naming `body`, which stops waiting; the body it replaces goes.
    // Answers the item's number.
    WORD store(StoredItem item, std::int64_t body);
    void remove(const StoredItem& item);
    void setAccess(WORD number, BYTE access);

    // ---- bodies
    std::optional<std::string> body(std::int64_t reference, WORD kind);
    // A new body waiting for what will name it, written by the open `owner`.
    std::int64_t addBody(WORD kind, const std::string& bytes, std::int64_t owner);
    // Whether `reference` is a body of `kind` that `owner` wrote and nothing
    // names yet.
    bool isWaiting(std::int64_t reference, WORD kind, std::int64_t owner);
    // Makes waiting bodies named (by a record, in the caller's transaction)
    // and removes those that are no longer named.
    void adopt(const std::vector<std::int64_t>& named, const std::vector<std::int64_t>& dropped);

    // The field programs the stored screens carry, by field id (the first
    // item of kind DBITEM_SCREENPROGRAMS; none without one). A damaged body
    // throws EngineError (DBERR_DAMAGEDOBJECT).
    std::map<WORD, std::string> screenPrograms();

    // ---- blocks
    std::optional<std::string> block(WORD kind);
    void storeBlock(WORD kind, const std::string& bytes);

    // The key under which names collide: A to Z folded.
    static std::string NameKey(const std::string& name);

private:
    StoredItem read(Statement& st);
    WORD nextNumber();
    DatabaseFile& mFile;
};

// The setting that a field added to a database holding a form sets, so that
// the next open asks for the forms to be brought up to date (mode 1).
inline constexpr const char* kFieldsAddedSetting = "forms.fields_added";

// Whether `name` (code page 1252) may name an item: throws EngineError
// (DBERR_ITEMNAMETOOLONG, DBERR_BADARGUMENT) when not.
void CheckItemName(const std::string& name);
// Whether items of `kind` may be stored.
bool IsItemKind(WORD kind);

} // namespace dbeng
