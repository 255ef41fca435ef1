// The calls of the stored items: looking items up, storing, holding and
// removing them, their bodies in chunks, the lists of items and screens,
// the blocks, and the data of stored objects.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace dbeng;

namespace {

// Transfers a session keeps at once; a body the front end stopped reading
// makes room for a new one.
constexpr std::size_t kMostTransfers = 16;

// Queries of the lists: a kind's items, a screen's bytes.
constexpr DWORD kQueryKind = 0x00010000;
// The high word of a query tells its sort, the low word carries a kind or an item number:
// 0x00020007 asks for the body of screen 7. KindTable and ScreenList hand these values out, and
// DbQueryList takes them back.
constexpr DWORD kQueryScreen = 0x00020000;

// The sizes of the lists' layouts.
constexpr std::size_t kKindTableAt = 27;
constexpr std::size_t kKindListCountAt = 31;
constexpr std::size_t kKindListAt = 35;
// Entries of this size fill both the kind list and the item array, but the fields inside differ:
// the name lies at byte 9 in the one and at byte 5 in the other.
constexpr std::size_t kListEntry = 44;
constexpr std::size_t kReportListAt = 8;
// An entry holds the name from byte 0, the subkind at byte 52 and the access word at byte 55.
// ReportSpecList writes this layout and DbUpdateRecordShared reads it back, so both must change
// together.
constexpr std::size_t kReportEntry = 58;
constexpr std::size_t kArrayCountAt = 6;
constexpr std::size_t kArrayAt = 14;
constexpr std::size_t kTaskEntry = 12;

// The task kinds whose items carry access levels.
constexpr WORD kLeveledKinds[] = {8, 9, 11, 17, 18, 19, 21, 22, 23};

std::string NameFrom(LPCSTR name) {
    // A name is read up to its zero, but no further than a name can be
    // plus one byte, so an unended one is seen as too long.
    return std::string(name, strnlen(name, DB_MAXITEMNAME + 1));
}

// Wraps finished bytes in a record object and passes its ownership to the session, which answers
// with the handle. `listKind` stays 0 for lists that are only read; DbUpdateRecordShared takes
// back only data marked DBITEM_REPORTSPEC.
WORD DataHandle(EngineSession& s, std::string bytes, WORD listKind = 0) {
    auto data = std::make_unique<RecordObject>();
    data->kind = RecordObject::Kind::Data;
    data->data = std::move(bytes);
    data->listKind = listKind;
    return s.addRecord(std::move(data));
}

void FillRecord(DBITEMRECORD& record, const StoredItem& item, bool held) {
    record.number = item.number;
    record.link = item.link;
    record.access = item.access;
    record.reserved5 = item.reserved5;
    record.kind = item.kind;
    record.subkind = item.subkind;
    // The whole name field is cleared first, so nothing of a longer earlier name stays behind the
    // new one. Copying at most one byte less than the field keeps the ending zero.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, item.name.data(), std::min(item.name.size(), sizeof record.name - 1));
    record.reference = static_cast<DWORD>(item.body);
    record.held = held ? 1 : 0;
}

// A subkind of 0 on either side fits everything: asking for 0 finds items of each subkind, and an
// item with 0 answers whatever was asked. Only two different nonzero subkinds, such as 3 and 4,
// keep an item out.
bool SubkindFits(WORD asked, WORD has) {
    return asked == 0 || has == 0 || asked == has;
}

std::string KindText(WORD kind) {
    return "kind " + std::to_string(kind);
}

// The item a lookup names by DbFindStoredItem's key rules, if any.
std::optional<StoredItem> Lookup(ItemStore& store, const std::string* name, WORD kind, WORD subkind,
                                 DWORD key) {
    // The halves of the key change their meaning with the name. Without a name, a nonzero high
    // half is an item number, and otherwise the low half is a position in the kind's items. With a
    // name, each nonzero half must equal the number of the item found.
    const WORD high = static_cast<WORD>(key >> 16);
    const WORD low = static_cast<WORD>(key & 0xFFFF);
    if (!name && !high) {
        // Positions count from 1, and 0 means the first as well. The count drops only for items
        // whose subkind fits, so key 3 with subkind 2 gives the third item that fits subkind 2,
        // not the third item of the kind.
        std::size_t wanted = std::max<WORD>(low, 1);
        for (const StoredItem& item : store.items(kind))
            if (SubkindFits(subkind, item.subkind) && --wanted == 0)
                return item;
        return std::nullopt;
    }
    std::optional<StoredItem> found = name ? store.byName(kind, *name) : store.byNumber(high);
    // A number is looked up without regard to the kind, so the kind has to be compared here; an
    // item of another kind counts as not found.
    if (!found || found->kind != kind || !SubkindFits(subkind, found->subkind))
        return std::nullopt;
    if (name && ((high && found->number != high) || (low && found->number != low)))
        return std::nullopt;
    return found;
}

// Refuses the item when another session holds it, keeping the holder for
// DbOp1122.
void RefuseIfHeld(EngineSession& s, const StoredItem& item) {
    const std::string holder = s.database().holder(DatabaseFile::Hold::Item, item.number);
    if (holder.empty())
        return;
    // The name is kept before the throw because the session's state outlives the failed call.
    // DbFindStoredItem clears it at its start, so after a find it can only come from that find's
    // own refusal.
    s.items().itemHolder = holder;
    throw EngineError(DBERR_LOCKED, "The item \"" + item.name + "\" is in use by " + holder + ".");
}

// Makes room before it adds: the loop goes on until at most 15 transfers are left, so the new one
// is the 16th at most. Reads and writes share this limit. A transfer dropped here is gone for its
// owner too: the next call with its id fails in TransferOf, and chunk pointers into it are no
// longer valid.
DWORD StartTransfer(EngineSession& s, BodyTransfer transfer) {
    ItemSessionState& state = s.items();
    while (state.transfers.size() >= kMostTransfers)
        state.transfers.erase(state.transfers.begin());
    DWORD id = state.nextTransfer++;
    // After 0xFFFFFFFF the counter wraps to 0 and is moved on to 1, so wrapping around never hands
    // out the id 0.
    if (state.nextTransfer == 0)
        state.nextTransfer = 1;
    state.transfers[id] = std::move(transfer);
    return id;
}

// Sets up a read without handing out any bytes: the caller learns the total and the transfer's id,
// and DbStoredItemOp1208 gives the first chunk. The total is taken before the transfer is moved
// away, since the bytes are gone from `t` afterwards.
void StartReading(EngineSession& s, DBBODYRECORD& body, WORD kind, std::string bytes) {
    BodyTransfer t;
    t.kind = kind;
    t.bytes = std::move(bytes);
    body.total = static_cast<DWORD>(t.bytes.size());
    body.chunk = nullptr;
    body.length = 0;
    body.capacity = 0;
    body.transfer = StartTransfer(s, std::move(t));
}

// Finds the transfer a body record names and checks its direction, so the id of a read can't be
// used to write, nor the other way round. The reference is good only until the transfer is erased;
// callers must not touch it after that.
BodyTransfer& TransferOf(EngineSession& s, const DBBODYRECORD& body, bool writing) {
    auto& transfers = s.items().transfers;
    auto it = transfers.find(body.transfer);
    if (it == transfers.end() || it->second.writing != writing)
        throw EngineError(DBERR_BADARGUMENT, writing ? "No body is being written with this record."
                                                     : "No body is being read with this record.");
    return it->second;
}

ItemStore Items(EngineSession& s) {
    return ItemStore(s.database());
}

// The stored object behind a handle: DBERR_BADHANDLE for any other.
RecordObject& ObjectOf(EngineSession& s, WORD handle) {
    s.database();
    RecordObject& object = s.record(handle);
    // Both marks must match, because field texts serve other uses than stored objects and data
    // handles have no texts at all. DbOp1139 sets the same two marks on the object it makes, so
    // its handle passes here.
    if (object.kind != RecordObject::Kind::FieldTexts ||
        object.textsOf != RecordObject::Texts::Object)
        throw EngineError(DBERR_BADHANDLE, "The handle is no stored object.");
    return object;
}

// The kind list's table, the kind-3 list, the screens.
std::string KindTable() {
    // One 4-byte slot for each kind from 0 to DBITEM_LASTKIND, with kind k at 27 + 4k, so kind 9
    // lies at byte 63. A slot holds the query that DbQueryList answers with the kind's items; it
    // stays zero for a number that is no item kind.
    std::string out(kKindTableAt + 4 * (DBITEM_LASTKIND + 1), '\0');
    SetLe16(out, 0, DBITEM_LASTKIND + 1);
    for (WORD k = 0; k <= DBITEM_LASTKIND; ++k)
        if (IsItemKind(k))
            SetLe32(out, kKindTableAt + 4 * k, kQueryKind | k);
    return out;
}

std::string KindList(EngineSession& s, WORD kind) {
    // The items the user may use are gathered first, since the size of the list and its count both
    // depend on how many remain. The second entry then starts at 35 + 44 = 79.
    std::vector<StoredItem> shown;
    for (const StoredItem& item : Items(s).items(kind))
        if (MayUse(s, item.access))
            shown.push_back(item);
    std::string out(kKindListAt + kListEntry * shown.size(), '\0');
    SetLe16(out, 0, kind);
    SetLe16(out, kKindListCountAt, static_cast<unsigned>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t at = kKindListAt + kListEntry * i;
        SetLe16(out, at + 4, shown[i].access);
        // The name has the 34 bytes from 9 up to the subkind at 43, enough for 31 characters and a
        // zero. The ending zero is not copied; it comes from the zeros the string was filled with.
        std::memcpy(out.data() + at + 9, shown[i].name.data(), shown[i].name.size());
        out[at + 43] = static_cast<char>(shown[i].subkind & 0xFF);
    }
    return out;
}

std::string ReportSpecList(EngineSession& s) {
    // The list has its full size however few items there are, with unused entries left zero.
    // DbUpdateRecordShared counts on this: it refuses a shorter list and walks over all entries,
    // taking an empty name as an unused one.
    std::string out(kReportListAt + kReportEntry * DB_MAXREPORTSPECS, '\0');
    std::size_t n = 0;
    for (const StoredItem& item : Items(s).items(DBITEM_REPORTSPEC)) {
        if (!MayUse(s, item.access) || n == DB_MAXREPORTSPECS)
            continue;
        // `n` moves on only for an item that is shown, so hidden items leave no gaps, and it ends
        // as the count written at the front.
        const std::size_t at = kReportListAt + kReportEntry * n++;
        std::memcpy(out.data() + at, item.name.data(), item.name.size());
        out[at + 52] = static_cast<char>(item.subkind & 0xFF);
        SetLe16(out, at + 55, item.access);
    }
    SetLe16(out, 0, static_cast<unsigned>(n));
    return out;
}

std::string ScreenList(EngineSession& s) {
    const std::vector<StoredItem> screens = Items(s).items(DBITEM_SCREEN);
    const std::size_t n = screens.size();
    // Two tables one behind the other: n queries of 4 bytes, then n positions of 2 bytes. With two
    // screens that makes 12 bytes, the queries at 0 and 4 and the positions at 8 and 10.
    std::string out(6 * n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        SetLe32(out, 4 * i, kQueryScreen | screens[i].number);
        SetLe16(out, 4 * n + 2 * i, static_cast<unsigned>(i));
    }
    return out;
}

std::string TaskTable() {
    std::string out;
    for (WORD kind : kLeveledKinds) {
        std::string entry(kTaskEntry, '\0');
        SetLe16(entry, 0, kind);
        entry[6] = 0x04;
        out += entry;
    }
    // An entry of zeros ends the table, as no count is written. Nine kinds and this entry make 10
    // * 12 = 120 bytes.
    out += std::string(kTaskEntry, '\0');
    return out;
}

// Builds the array that TakeItemArray reads back: the count at byte 6, and entries from byte 14
// with the access level in their first byte and the name from byte 5. Items the user may not use
// are left out, so their levels don't come back with the array either.
std::string ItemArray(EngineSession& s, WORD kind) {
    std::vector<StoredItem> items;
    for (StoredItem& item : Items(s).items(kind))
        if (MayUse(s, item.access))
            items.push_back(std::move(item));
    std::string out(kArrayAt + kListEntry * items.size(), '\0');
    SetLe16(out, 0, kind);
    SetLe16(out, kArrayCountAt, static_cast<unsigned>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t at = kArrayAt + kListEntry * i;
        out[at] = static_cast<char>(items[i].access);
        std::memcpy(out.data() + at + 5, items[i].name.data(), items[i].name.size());
    }
    return out;
}

// The access levels an item array brings back.
void TakeItemArray(EngineSession& s, WORD kind, const unsigned char* data, WORD size) {
    // This must come first: the subtraction below is unsigned and would wrap to a huge number for
    // a size under 14. It also stops a call with size 0 before the data is read.
    if (size < kArrayAt)
        throw EngineError(DBERR_BADARGUMENT, "The item array is shorter than its header.");
    const std::size_t count = GetLe16(data + kArrayCountAt);
    // Only whole entries count: a size of 102 leaves 88 bytes behind the header, room for 2
    // entries, so a count of 3 is refused before any level is written.
    if (count > (size - kArrayAt) / kListEntry)
        throw EngineError(DBERR_BADARGUMENT, "The item array holds fewer entries than it counts.");
    RequireAccessWrite(s);
    ItemStore store = Items(s);
    Transaction t(s.database().db());
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + kArrayAt + kListEntry * i;
        const char* name = reinterpret_cast<const char*>(entry + 5);
        // The search for the ending zero stops at the end of the entry, so an unended name can't
        // run into the next one. Empty and overlong names are skipped without an error.
        const std::size_t length = strnlen(name, kListEntry - 5);
        if (length == 0 || length > DB_MAXITEMNAME)
            continue;
        // Entries are matched by name, so their order doesn't matter, and a name that no longer
        // exists is passed over. WrittenAccess gets the present level and the new one and decides
        // what is stored.
        if (auto item = store.byName(kind, std::string(name, length)))
            store.setAccess(item->number, WrittenAccess(s, item->access, entry[0]));
    }
    t.commit();
}

// Writes `data` into the growable block behind `headerSize` zero bytes, which
// the front end fills.
void WriteAfterHeader(EngineSession& s, DWORD block, WORD headerSize, const std::string& data) {
    s.writeBlock(block, std::string(headerSize, '\0') + data);
}

// The sort levels of a sort order's object, in the order of their levels.
std::string SortData(const RecordObject& object, EngineSession& s) {
    struct Level {
        unsigned level;
        WORD field;
        char direction;
    };
    std::vector<Level> levels;
    for (const auto& [id, text] : object.texts) {
        if (text.empty() || !s.database().field(id))
            continue;
        const auto* b = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned level = text.size() >= 2 ? GetLe16(b) : b[0];
        levels.push_back({level, id, text.size() >= 3 && text[2] == 'D' ? 'D' : 'A'});
    }
    std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) {
        // Fields with the same level go by their id, so the same object gives the same bytes each
        // time.
        return a.level != b.level ? a.level < b.level : a.field < b.field;
    });
    std::string out;
    for (const Level& l : levels) {
        PutLe16(out, l.field);
        out += l.direction;
        out += '\0';
    }
    PutLe16(out, 0);
    return out;
}

// Writes each text as its field id, its characters and a zero, with the id 0 as the end: field 3
// with "ab" gives 03 00 'a' 'b' 00 00 00. Empty texts and those of fields the database doesn't
// have are left out.
std::string TextData(const RecordObject& object, EngineSession& s) {
    std::string out;
    for (const auto& [id, text] : object.texts) {
        if (text.empty() || !s.database().field(id))
            continue;
        // The zero byte ends a text in this form, so one inside a text would cut it short and make
        // a reader take the rest for the next field id.
        if (text.find('\0') != std::string::npos)
            throw EngineError(DBERR_BADARGUMENT,
                              "A text of the object holds a zero byte; it cannot be stored.", id);
        PutLe16(out, id);
        out += text;
        out += '\0';
    }
    PutLe16(out, 0);
    return out;
}

constexpr WORD kSortOwnerKind = 9;
constexpr WORD kMostHeader = 16;

} // namespace

extern "C" {

// ---- the directory ------------------------------------------------------------------

DBSTATUS DbFindStoredItem(WORD session, LPCSTR name, WORD kind, WORD subkind, DWORD key, DWORD,
                          DBITEMRECORD* record, DBBODYRECORD* body) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No item record was given.");
        ItemStore store = Items(s);
        s.items().itemHolder.clear();
        std::string asked;
        if (name) {
            asked = NameFrom(name);
            if (asked.size() > DB_MAXITEMNAME)
                throw EngineError(DBERR_ITEMNAMETOOLONG,
                                  "A stored item's name can have at most 31 characters.");
        }
        std::optional<StoredItem> item = Lookup(store, name ? &asked : nullptr, kind, subkind, key);
        if (!item)
            throw EngineError(DBERR_NOFORM, "No stored item of " + KindText(kind) +
                                                (name ? " is named \"" + asked + "\"." : " fits."));
        if (!MayUse(s, item->access))
            throw EngineError(DBERR_HIDDEN,
                              "The stored item \"" + item->name + "\" is not open to this user.");
        // The record is filled before the hold is checked, so a caller refused with DBERR_LOCKED
        // still gets the item's number, name and access. `held` is 0 until the check has passed
        // and is then set from the database's holds.
        FillRecord(*record, *item, false);
        RefuseIfHeld(s, *item);
        record->held = s.database().holds(DatabaseFile::Hold::Item, item->number) ? 1 : 0;
        if (body) {
            // The body is found by its reference and kind together. Without a body record the call
            // ends with the item record alone and starts no transfer.
            std::optional<std::string> bytes = store.body(item->body, kind);
            if (!bytes)
                throw EngineError(DBERR_STORAGE, "The body of \"" + item->name + "\" is missing.");
            StartReading(s, *body, kind, std::move(*bytes));
        }
    });
}

DBSTATUS DbStoreItem(WORD session, DBITEMRECORD* record, DWORD reference, WORD replace) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No item record was given.");
        DatabaseFile& db = s.database();
        const WORD kind = record->kind;
        if (!IsItemKind(kind))
            throw EngineError(DBERR_BADARGUMENT, "Items of " + KindText(kind) + " are not kept.");
        const std::string name = NameFrom(record->name);
        CheckItemName(name);
        RequireItemRight(s, kind, ItemChange::Store);
        ItemStore store(db);
        store.ensureTables();
        // The body has to be written first, through DbStoredItemOp1209 and DbStoredItemOp1210,
        // which add it under the same owner that is asked for here. The reference they give back
        // is the one passed to this call.
        if (!store.isWaiting(reference, kind, db.owner()))
            throw EngineError(DBERR_BADARGUMENT,
                              "The body was not written by this session for items of " +
                                  KindText(kind) + ", or is stored already.");
        // Only these two kinds have their form checked, and this happens before the transaction
        // begins; bodies of other kinds are stored as they came.
        if (kind == DBITEM_SCREEN || kind == DBITEM_SCREENPROGRAMS) {
            const std::string bytes = store.body(reference, kind).value_or(std::string());
            const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
            try {
                const std::size_t used = kind == DBITEM_SCREEN
                                             ? ScreenLength(at, bytes.size())
                                             : ReadObjectData(at, bytes.size(), kind).used;
                // The form must use up the whole body: if it ends at byte 96 of 100, the body is
                // refused. The throw is caught just below and reaches the caller as
                // DBERR_DAMAGEDOBJECT, like damage found by the readers.
                if (used != bytes.size())
                    throw DamagedData("Bytes follow the end of the body's form.");
            } catch (const DamagedData& e) {
                throw EngineError(DBERR_DAMAGEDOBJECT, e.what());
            }
        }
        Transaction t(db.db());
        StoredItem item;
        if (auto existing = store.byName(kind, name)) {
            if (!replace)
                throw EngineError(DBERR_ITEMEXISTS, "A stored item of " + KindText(kind) +
                                                        " is named \"" + existing->name + "\".");
            // An item hidden from the user is not the user's to replace.
            if (!MayUse(s, existing->access))
                throw EngineError(DBERR_SECURITY,
                                  "This user may not replace \"" + existing->name + "\".");
            RefuseIfHeld(s, *existing);
            // A replaced item keeps its number, so whatever names it by number still finds it. The
            // limit on report definitions is checked only for a new name, so one can still be
            // replaced when the database is full.
            item.number = existing->number;
        } else if (kind == DBITEM_REPORTSPEC && store.items(kind).size() >= DB_MAXREPORTSPECS) {
            throw EngineError(DBERR_BADARGUMENT, "A database keeps at most 200 report "
                                                 "definitions.");
        }
        item.kind = kind;
        item.subkind = record->subkind;
        item.name = name;
        item.link = record->link;
        item.access = record->access;
        item.reserved5 = record->reserved5;
        item.body = reference;
        // For a new item the number is known only from this answer, and the hold and the caller's
        // record below both need it.
        item.number = store.store(item, reference);
        // A hold is kept only for kinds in the held range and only when the record asks for it. In
        // every other case the item is released, so storing with `held` 0 also gives up a hold
        // taken earlier.
        const bool hold = kind >= DBITEM_FIRSTHELD && kind <= DBITEM_LASTHELD && record->held;
        if (hold)
            db.hold(DatabaseFile::Hold::Item, item.number);
        else
            db.release(DatabaseFile::Hold::Item, item.number);
        t.commit();
        if (kind == DBITEM_FORM)
            s.items().formAsked = false; // the form the open asked for is here
        // The caller's record is written only after the commit, so a call that fails before then
        // leaves it as it was given.
        FillRecord(*record, item, hold);
    });
}

DBSTATUS DbFreeStoredItem(WORD session, DBITEMRECORD* record) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No item record was given.");
        // Gives up the hold only; the item itself stays stored. A record with number 0 names no
        // item, so there is nothing to release, but its `held` is still cleared.
        if (record->number)
            s.database().release(DatabaseFile::Hold::Item, record->number);
        record->held = 0;
    });
}

DBSTATUS DbStoredItemOp1205(WORD session, WORD kind, LPCSTR name) {
    return Call(session, [&](EngineSession& s) {
        Require(name != nullptr, "No name was given.");
        const std::string asked = NameFrom(name);
        CheckItemName(asked);
        ItemStore store = Items(s);
        // A name hidden from the user gets the same answer as a missing one, so the call doesn't
        // tell that the item exists. DbFindStoredItem, in contrast, answers DBERR_HIDDEN.
        std::optional<StoredItem> item = store.byName(kind, asked);
        if (!item || !MayUse(s, item->access))
            throw EngineError(DBERR_NOFORM, "No stored item of " + KindText(kind) + " is named \"" +
                                                asked + "\".");
        RequireItemRight(s, kind, ItemChange::Remove);
        Transaction t(s.database().db());
        // The hold of another session is checked before anything is removed. The item's own hold
        // is released after the removal, so none is left on a number that no longer names an item.
        RefuseIfHeld(s, *item);
        store.remove(*item);
        s.database().release(DatabaseFile::Hold::Item, item->number);
        t.commit();
    });
}

// ---- bodies -----------------------------------------------------------------------------

DBSTATUS DbStoredItemOp1207(WORD session, WORD kind, const void* selector, DBBODYRECORD* body) {
    return Call(session, [&](EngineSession& s) {
        Require(selector != nullptr && body != nullptr, "No body or no reference was given.");
        // The selector is four bytes, low byte first, holding a body's reference as FillRecord
        // puts it in an item record, not an item's number.
        const DWORD reference = GetLe32(static_cast<const unsigned char*>(selector));
        std::optional<std::string> bytes = Items(s).body(reference, kind);
        if (!bytes)
            throw EngineError(DBERR_NOFORM, "No body of " + KindText(kind) + " has the reference " +
                                                std::to_string(reference) + ".");
        StartReading(s, *body, kind, std::move(*bytes));
    });
}

DBSTATUS DbStoredItemOp1208(WORD session, DBBODYRECORD* body) {
    return Call(session, [&](EngineSession& s) {
        Require(body != nullptr, "No body record was given.");
        BodyTransfer& t = TransferOf(s, *body, false);
        // The caller repeats this call until the length is 0. A body of two and a half chunks
        // takes four calls: two full chunks, the half one, and the last that gives a null chunk
        // and ends the transfer. An empty body ends on the first call, and a call after the end is
        // refused by TransferOf.
        const std::size_t n = std::min<std::size_t>(DB_BODYCHUNK, t.bytes.size() - t.offset);
        if (n == 0) {
            // Erasing destroys the transfer `t` refers to, so nothing below may use it, and the
            // chunks handed out before are no longer valid.
            s.items().transfers.erase(body->transfer);
            body->chunk = nullptr;
            body->length = 0;
            return;
        }
        // The chunk points straight into the transfer's bytes and is not a copy, so the caller
        // must be done with it before the transfer ends.
        body->chunk = reinterpret_cast<BYTE*>(t.bytes.data() + t.offset);
        body->length = static_cast<DWORD>(n);
        t.offset += n;
    });
}

DBSTATUS DbStoredItemOp1209(WORD session, WORD kind, DBBODYRECORD* body) {
    return Call(session, [&](EngineSession& s) {
        Require(body != nullptr, "No body record was given.");
        s.database();
        if (!IsItemKind(kind) && kind != DBITEM_OBJECTBODY)
            throw EngineError(DBERR_BADARGUMENT, "Bodies of " + KindText(kind) + " are not kept.");
        if (body->total > DB_MAXBODY)
            throw EngineError(DBERR_BADARGUMENT, "A body can have at most 64 MB.");
        BodyTransfer t;
        t.writing = true;
        t.kind = kind;
        t.total = body->total;
        // The length is only what the caller says it will send, so no more than 1 MB is set aside
        // for it at first; a longer body grows as its chunks arrive.
        t.bytes.reserve(std::min<std::size_t>(t.total, 1u << 20));
        t.bytes.resize(0);
        const DWORD id = StartTransfer(s, std::move(t));
        // The room is made in the transfer the session keeps, not in `t`, because the caller gets
        // a pointer to it and the string must stay where it is.
        BodyTransfer& kept = s.items().transfers[id];
        // The room the front end fills lies behind the bytes taken so far:
        // a separate string, so the body's growth never moves it.
        kept.room.assign(DB_BODYCHUNK, '\0');
        body->transfer = id;
        body->chunk = reinterpret_cast<BYTE*>(kept.room.data());
        body->capacity = DB_BODYCHUNK;
        body->length = 0;
        // There is no reference until the closing call of DbStoredItemOp1210 has added the body to
        // the database.
        body->reference = 0;
    });
}

DBSTATUS DbStoredItemOp1210(WORD session, DBBODYRECORD* body) {
    return Call(session, [&](EngineSession& s) {
        Require(body != nullptr, "No body record was given.");
        BodyTransfer& t = TransferOf(s, *body, true);
        const DWORD id = body->transfer;
        // A nonzero length adds that many bytes from the room, which is then filled again for the
        // next chunk; length 0 closes the body. For a total of 10, chunks of 6 and 4 and then a 0
        // succeed, while 6 and 5 fail on the second chunk, and 6 and then 0 on the close.
        try {
            if (body->length > DB_BODYCHUNK)
                throw EngineError(DBERR_BADARGUMENT, "A chunk is longer than its room.");
            if (body->length) {
                if (t.bytes.size() + body->length > t.total)
                    throw EngineError(DBERR_BADARGUMENT,
                                      "The body is longer than the length given for it.");
                t.bytes.append(t.room.data(), body->length);
                return;
            }
            if (t.bytes.size() != t.total)
                throw EngineError(DBERR_BADARGUMENT,
                                  "The body ended shorter than the length given for it.");
            // The body is added for this session's owner but belongs to no item yet; DbStoreItem
            // takes the reference and ties it to one. The transfer is erased only afterwards,
            // since `t` still supplies the bytes.
            const std::int64_t ref = Items(s).addBody(t.kind, t.bytes, s.database().owner());
            body->reference = static_cast<DWORD>(ref);
            body->chunk = nullptr;
            s.items().transfers.erase(id);
        } catch (...) {
            // Any failure ends the whole transfer, not just the chunk, and takes away the room.
            // The caller must start again with DbStoredItemOp1209.
            s.items().transfers.erase(id);
            body->chunk = nullptr;
            throw;
        }
    });
}

// ---- lists ----------------------------------------------------------------------------

DBSTATUS DbQueryStoredItems(WORD session, WORD kind, WORD, WORD* handle) {
    // Cleared outside the call, so a call refused early, even for its session, leaves 0 and not an
    // old handle. The other calls with answers do the same.
    if (handle)
        *handle = 0;
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        s.database();
        // Only three lists are made here. The items of the other kinds are reached through
        // DbQueryList, with the values the table of kinds holds.
        switch (kind) {
        case DBITEM_KINDLIST:
            *handle = DataHandle(s, KindTable());
            break;
        case DBITEM_REPORTSPEC:
            *handle = DataHandle(s, ReportSpecList(s), DBITEM_REPORTSPEC);
            break;
        case DBITEM_SCREEN:
            *handle = DataHandle(s, ScreenList(s));
            break;
        default:
            throw EngineError(DBERR_BADARGUMENT,
                              "No list of stored items is made for " + KindText(kind) + ".");
        }
    });
}

DBSTATUS DbQueryList(WORD session, const void* query, WORD size, WORD* handle) {
    if (handle)
        *handle = 0;
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr && query != nullptr, "No query or no place for the handle.");
        Require(size == 4, "A query is 4 bytes.");
        s.database();
        const DWORD value = GetLe32(static_cast<const unsigned char*>(query));
        const WORD low = static_cast<WORD>(value & 0xFFFF);
        if ((value & 0xFFFF0000) == kQueryKind && IsItemKind(low)) {
            *handle = DataHandle(s, KindList(s, low));
            return;
        }
        if ((value & 0xFFFF0000) == kQueryScreen) {
            ItemStore store = Items(s);
            // A number can belong to an item of any kind, so the kind is checked before the body
            // is read. A missing screen, another kind of item and a missing body all end in the
            // same error below.
            std::optional<StoredItem> screen = store.byNumber(low);
            if (screen && screen->kind == DBITEM_SCREEN)
                if (auto bytes = store.body(screen->body, DBITEM_SCREEN)) {
                    *handle = DataHandle(s, std::move(*bytes));
                    return;
                }
        }
        throw EngineError(DBERR_BADARGUMENT, "The query names no list.");
    });
}

DBSTATUS DbUpdateRecordShared(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        RecordObject& r = s.record(handle);
        if (r.kind != RecordObject::Kind::Data || r.listKind != DBITEM_REPORTSPEC)
            throw EngineError(DBERR_NOTYET, "Stored objects shared by several users are written "
                                            "with the reports, which this version does not have "
                                            "yet.");
        // The report definitions' list brings access levels back: the
        // low byte of each entry's access word.
        if (r.data.size() < kReportListAt + kReportEntry * DB_MAXREPORTSPECS)
            throw EngineError(DBERR_BADARGUMENT, "The list is shorter than its entries.");
        RequireAccessWrite(s);
        ItemStore store = Items(s);
        Transaction t(s.database().db());
        // All entries are walked and the count at the front is not read, as unused entries have
        // empty names. Each entry finds its item by name, so it works in any order.
        for (std::size_t i = 0; i < DB_MAXREPORTSPECS; ++i) {
            const char* entry = r.data.data() + kReportListAt + kReportEntry * i;
            const std::size_t length = strnlen(entry, DB_MAXITEMNAME + 1);
            if (length == 0 || length > DB_MAXITEMNAME)
                continue;
            if (auto item = store.byName(DBITEM_REPORTSPEC, std::string(entry, length)))
                store.setAccess(item->number,
                                WrittenAccess(s, item->access, static_cast<BYTE>(entry[55])));
        }
        t.commit();
    });
}

DBSTATUS DbGetExclusiveFlag(WORD session, BYTE* flag) {
    if (flag)
        *flag = 0;
    return Call(session, [&](EngineSession& s) {
        Require(flag != nullptr, "No place for the flag was given.");
        // The call needs a place for this answer, but it is not passed on: the flag only tells
        // whether the list of holders is empty.
        bool otherLock = false;
        *flag = s.database().holders(false, otherLock).empty() ? 0 : 1;
    });
}

// ---- blocks ---------------------------------------------------------------------------

DBSTATUS DbAllocBlock(WORD session, DWORD buffer, WORD kind, WORD, DWORD* blockId,
                      WORD* engineWord) {
    if (blockId)
        *blockId = 0;
    if (engineWord)
        *engineWord = 0;
    return Call(session, [&](EngineSession& s) {
        s.database();
        std::string bytes;
        // Settings that were never stored read as 16 zero bytes, so the front end gets a block in
        // either case.
        if (kind == DBBLOCK_SETTINGS)
            bytes = Items(s).block(kind).value_or(std::string(16, '\0'));
        else if (kind == DBBLOCK_TASKTABLE)
            bytes = TaskTable();
        else if (IsItemKind(kind))
            bytes = ItemArray(s, kind);
        else
            throw EngineError(DBERR_BADARGUMENT, "No block of " + KindText(kind) + " is kept.");
        s.writeBlock(buffer, bytes);
        // The kind itself serves as the block's id. DbReallocBlock takes it back to tell the
        // settings from an item array.
        if (blockId)
            *blockId = kind;
    });
}

DBSTATUS DbReallocBlock(WORD session, const void* data, WORD size, DWORD blockId) {
    return Call(session, [&](EngineSession& s) {
        Require(data != nullptr || size == 0, "No data was given.");
        s.database();
        const auto* bytes = static_cast<const unsigned char*>(data);
        if (blockId == DBBLOCK_SETTINGS) {
            Items(s).storeBlock(DBBLOCK_SETTINGS,
                                std::string(reinterpret_cast<const char*>(bytes), size));
            return;
        }
        // The range is checked on the full 32 bits before the id is narrowed: 0x00010008 would
        // otherwise become 8 and pass for the items of kind 8.
        if (blockId <= DBITEM_LASTKIND && IsItemKind(static_cast<WORD>(blockId))) {
            TakeItemArray(s, static_cast<WORD>(blockId), bytes, size);
            return;
        }
        throw EngineError(DBERR_BADARGUMENT,
                          "The block " + std::to_string(blockId) + " cannot be stored.");
    });
}

// ---- the data of stored objects ------------------------------------------------------------

DBSTATUS DbSaveObjectData(WORD session, WORD handle, DWORD block, WORD ownerKind, WORD headerSize,
                          WORD* size) {
    if (size)
        *size = 0;
    return Call(session, [&](EngineSession& s) {
        Require(headerSize <= kMostHeader, "A stored object has at most 16 header bytes.");
        RecordObject& object = ObjectOf(s, handle);
        ObjectTexts texts;
        for (const auto& [id, text] : object.texts)
            if (s.database().field(id))
                texts[id] = text;
        const std::string data = WriteObjectData(ownerKind, texts);
        // DbLoadObjectData looks at no more than DB_OBJECTDATASIZE bytes, header included, so the
        // header counts here too. The size handed back below is that of the data alone.
        if (headerSize + data.size() > DB_OBJECTDATASIZE)
            throw EngineError(DBERR_BADARGUMENT, "The stored object's texts are too long to be "
                                                 "read back; it is not written.");
        WriteAfterHeader(s, block, headerSize, data);
        if (size)
            *size = static_cast<WORD>(data.size());
    });
}

DBSTATUS DbLoadObjectData(WORD session, WORD handle, const void* buffer, WORD headerSize,
                          WORD* used, WORD ownerKind, BYTE* answer) {
    if (used)
        *used = 0;
    if (answer)
        *answer = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr, "No buffer was given.");
        Require(headerSize <= kMostHeader, "A stored object has at most 16 header bytes.");
        RecordObject& object = ObjectOf(s, handle);
        ObjectDataRead read;
        try {
            // The call is not told how long the buffer is and lets the reader go as far as
            // DB_OBJECTDATASIZE, so the caller must give a buffer of that size. The texts go into
            // `read` first, so damaged data leaves the object unchanged.
            read = ReadObjectData(static_cast<const unsigned char*>(buffer) + headerSize,
                                  DB_OBJECTDATASIZE - headerSize, ownerKind);
        } catch (const DamagedData& e) {
            throw EngineError(DBERR_DAMAGEDOBJECT, e.what());
        }
        bool leftOut = false;
        for (auto it = read.texts.begin(); it != read.texts.end();)
            if (!s.database().field(it->first)) {
                // Erasing gives the next position, so the loop steps forward only for texts it
                // keeps. One text of a field the database lacks is enough to make the answer 1;
                // the load still succeeds.
                it = read.texts.erase(it);
                leftOut = true;
            } else {
                ++it;
            }
        object.texts = std::move(read.texts);
        if (used)
            *used = static_cast<WORD>(read.used);
        if (answer)
            *answer = leftOut ? 1 : 0;
    });
}

DBSTATUS DbStoredObjectOp1144(WORD session, WORD handle, DWORD block, WORD ownerKind,
                              WORD headerSize, WORD* size) {
    if (size)
        *size = 0;
    return Call(session, [&](EngineSession& s) {
        Require(headerSize <= kMostHeader, "A stored object has at most 16 header bytes.");
        RecordObject& object = ObjectOf(s, handle);
        // Kind 9 is written as sort levels, every other owner kind as plain texts.
        const std::string data =
            ownerKind == kSortOwnerKind ? SortData(object, s) : TextData(object, s);
        WriteAfterHeader(s, block, headerSize, data);
        // The reported size stops at 65535, the most a WORD holds, while the block gets the data
        // in full.
        if (size)
            *size = static_cast<WORD>(std::min<std::size_t>(data.size(), 0xFFFF));
    });
}

DBSTATUS DbStoredObjectOp1115(WORD session, WORD handle, WORD ownerKind, BYTE* level) {
    if (level)
        *level = 0;
    return Call(session, [&](EngineSession& s) {
        Require(level != nullptr, "No place for the level was given.");
        *level = ObjectAccess(s, ObjectOf(s, handle), ownerKind);
    });
}

// The answer is turned round: 1 means the user may not use an item of this level, 0 that the user
// may. A failed call leaves 0 as well, so the status must be read first. Only the low byte counts:
// 0x0103 asks about level 3.
DBSTATUS DbGetStoredItemInfo(WORD session, WORD accessWord, BYTE* out) {
    if (out)
        *out = 0;
    return Call(session, [&](EngineSession& s) {
        Require(out != nullptr, "No place for the answer was given.");
        s.database();
        *out = MayUse(s, static_cast<BYTE>(accessWord & 0xFF)) ? 0 : 1;
    });
}

DBSTATUS DbOp1139(WORD session, WORD* list, BYTE* flag, WORD* value) {
    if (list)
        *list = 0;
    if (flag)
        *flag = 0;
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(list != nullptr && flag != nullptr, "No place for the list or the flag was given.");
        std::map<WORD, std::string> programs = Items(s).screenPrograms();
        // A database without screen programs is no error: the call succeeds with list and flag
        // both 0. `value` may be null and is only ever cleared.
        if (programs.empty())
            return;
        auto texts = std::make_unique<RecordObject>();
        texts->kind = RecordObject::Kind::FieldTexts;
        texts->textsOf = RecordObject::Texts::Object;
        texts->texts = std::move(programs);
        *list = s.addRecord(std::move(texts));
        *flag = 1;
    });
}

} // extern "C"
