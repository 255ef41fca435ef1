// The session's lists and name lookups of stored items, and the
// recalculation of their access levels after a change of security.

#include "engine/session/db_handle.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"

#include <cstring>
#include <string>

namespace {

// Kinds 2000 to 2015 name the report definitions by subkind.
constexpr WORD kFirstSpecKind = 2000;
constexpr WORD kLastSpecKind = 2015;

// The kind-24 list: one 32-bit query per kind from offset 27.
constexpr DWORD kKindQueriesOffset = 27;
// A kind's item list: the count at 31, entries of 44 bytes from 35.
constexpr DWORD kItemCountOffset = 31;
constexpr DWORD kItemEntriesOffset = 35;
constexpr DWORD kItemEntrySize = 44;
constexpr DWORD kItemAccessOffset = 4;
constexpr DWORD kItemNameOffset = 9;
// The last byte of a 44-byte entry. It also bounds the name, which has the 34 bytes from offset 9
// to 42.
constexpr DWORD kItemSubkindOffset = 43;
// The kind-3 list: entries of 58 bytes from offset 8.
constexpr DWORD kSpecEntriesOffset = 8;
constexpr DWORD kSpecEntrySize = 58;
// The name starts the entry, so this offset is also the room it has: 52 bytes.
constexpr DWORD kSpecSubkindOffset = 52;
constexpr DWORD kSpecAccessOffset = 55;
// The task table: 12-byte entries ended by a kind of 0.
constexpr DWORD kTaskTableEntrySize = 12;

// Reads a word low byte first, so D0 07 gives 2000. Going byte by byte matters because entries put
// words at odd addresses, such as 35 + 4 = 39.
WORD Get16(const BYTE* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

// A zero-terminated name inside `room` bytes; a name without its zero ends
// at the entry's end.
std::string NameAt(const BYTE* at, DWORD room) {
    const char* text = reinterpret_cast<const char*>(at);
    return std::string(text, strnlen(text, room));
}

} // namespace

WORD cDbSession::IsItemVisible(WORD accessWord) {
    // Starts at 1, so an item counts as hidden unless the engine writes 0; the call's status is
    // not looked at.
    BYTE out = 1;
    DbGetStoredItemInfo(mSessionNumber, accessWord, &out);
    return out == 0 ? 1 : 0;
}

// For kinds 2000 to 2015 a list that cannot be had gives an empty collection; for other kinds it
// throws. In both branches the locked data is declared after its holder, so it is destroyed first.
// Keep that order.
std::unique_ptr<cOrderedCollection> cDbSession::ListStoredItems(WORD kind, WORD subkind) {
    auto names = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    if (kind >= kFirstSpecKind && kind <= kLastSpecKind) {
        auto list = QueryStoredItems(DBITEM_REPORTSPEC, 0, nullptr);
        if (!list)
            return names;
        cLockedHandleData data(*list);
        if (!data.Ok())
            return names;
        for (DWORD i = 0; i < DB_MAXREPORTSPECS; ++i) {
            const DWORD at = kSpecEntriesOffset + i * kSpecEntrySize;
            // The whole entry must lie inside the data: entry 0 covers bytes 8 to 65 and needs a
            // size of at least 66.
            if (at + kSpecEntrySize > data.Size())
                break;
            const BYTE* entry = data.Data() + at;
            const std::string name = NameAt(entry, kSpecSubkindOffset);
            // Kind 2003 takes the entries whose subkind byte is 3. The name is tested first, so
            // the engine is not asked about nameless entries.
            if (name.empty() || entry[kSpecSubkindOffset] != kind - kFirstSpecKind ||
                !IsItemVisible(Get16(entry + kSpecAccessOffset)))
                continue;
            names->Add(std::make_unique<cString>(name.c_str()));
        }
        return names;
    }
    WORD status = 0;
    auto kinds = QueryStoredItems(DBITEM_KINDLIST, 0, &status);
    if (!kinds)
        throw cEngineError(mSessionNumber, status, __LINE__);
    cLockedHandleData table(*kinds);
    // The kind's whole query must fit: for kind 24 it lies at 27 + 96 = 123, so the table needs
    // 127 bytes. A kind beyond the table has no items and is no error.
    if (!table.Ok() || kKindQueriesOffset + 4 * (DWORD{kind} + 1) > table.Size())
        return names;
    // Points into the table's data, so `table` must stay alive until QueryList has returned.
    const BYTE* query = table.Data() + kKindQueriesOffset + 4 * DWORD{kind};
    if (query[0] == 0 && query[1] == 0 && query[2] == 0 && query[3] == 0)
        return names;
    auto items = QueryList(query, 4, &status);
    if (!items)
        throw cEngineError(mSessionNumber, status, __LINE__);
    cLockedHandleData list(*items);
    // Guarantees that the count at offset 31 can be read.
    if (!list.Ok() || list.Size() < kItemEntriesOffset)
        return names;
    const WORD count = Get16(list.Data() + kItemCountOffset);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD at = kItemEntriesOffset + i * kItemEntrySize;
        // The count comes from the data itself; a count larger than the data holds ends the list
        // at the last whole entry.
        if (at + kItemEntrySize > list.Size())
            break;
        const BYTE* entry = list.Data() + at;
        const BYTE entrySubkind = entry[kItemSubkindOffset];
        if (!IsItemVisible(Get16(entry + kItemAccessOffset)))
            continue;
        // With subkind 5, entries of subkind 5 and 0 stay and one of subkind 3 is dropped.
        if (subkind != 0 && entrySubkind != 0 && entrySubkind != subkind)
            continue;
        const std::string name =
            NameAt(entry + kItemNameOffset, kItemSubkindOffset - kItemNameOffset);
        names->Add(std::make_unique<cString>(name.c_str()));
    }
    return names;
}

// `lowKey` plays no part for kinds 2000 to 2015. A null name matches nothing there and gives
// DBERR_NOFORM.
WORD cDbSession::StoredItemExists(WORD kind, const char* name, WORD lowKey) {
    if (kind >= kFirstSpecKind && kind <= kLastSpecKind) {
        auto list = QueryStoredItems(DBITEM_REPORTSPEC, 0, nullptr);
        if (!list)
            return DBERR_NOFORM;
        cLockedHandleData data(*list);
        if (!data.Ok())
            return DBERR_NOFORM;
        for (DWORD i = 0; i < DB_MAXREPORTSPECS; ++i) {
            const DWORD at = kSpecEntriesOffset + i * kSpecEntrySize;
            if (at + kSpecEntrySize > data.Size())
                break;
            const BYTE* entry = data.Data() + at;
            const std::string entryName = NameAt(entry, kSpecSubkindOffset);
            if (entryName.empty())
                break;
            if (name && entryName == name)
                return IsItemVisible(Get16(entry + kSpecAccessOffset)) ? 0 : DBERR_HIDDEN;
        }
        return DBERR_NOFORM;
    }
    DBITEMRECORD record{};
    const WORD status =
        DbFindStoredItem(mSessionNumber, name, kind, 0, lowKey, 0, &record, nullptr);
    ThrowIfFailed();
    return status;
}

WORD cDbSession::FindStoredItemByName(WORD kind, const char* name) {
    // Zeroed first, so the answer is 0 when the lookup fills nothing in; the status itself is
    // dropped.
    DBITEMRECORD record{};
    DbFindStoredItem(mSessionNumber, name, kind, 0, 0, 0, &record, nullptr);
    ThrowIfFailed();
    return record.number;
}

WORD cDbSession::FindStoredItemName(WORD kind, WORD number, cString& name) {
    DBITEMRECORD record{};
    // The number goes into the high half of the key: 5 becomes 0x00050000. It is widened before
    // the shift because numbers from 0x8000 up would overflow a signed int.
    const WORD status = DbFindStoredItem(mSessionNumber, nullptr, kind, 0, DWORD{number} << 16, 0,
                                         &record, nullptr);
    ThrowIfFailed();
    // Ends the name even if it fills its field. `name` is overwritten whatever the status, so
    // callers must test the status first.
    record.name[DB_MAXITEMNAME] = 0;
    name = cString(record.name);
    return status;
}

WORD cDbSession::DeleteStoredItem(WORD kind, const char* name) {
    const WORD status = DbStoredItemOp1205(mSessionNumber, kind, name);
    ThrowIfFailed();
    return status;
}

WORD cDbSession::RecalcSecurity(WORD value) {
    // A `value` of 0 gives mask 0, which excludes no kind. A `value` of 5 gives 0xFA: flags 0x05
    // pass the test below, flags 0x0C do not.
    const BYTE mask = value == 0 ? 0 : static_cast<BYTE>(~value);
    auto kinds = QueryStoredItems(DBITEM_KINDLIST, 0, nullptr);
    if (!kinds)
        return 0;
    cLockedHandleData table(*kinds);
    if (!table.Ok())
        return 0;
    cDbItemArray tasks(this, kBlockTaskTable);
    if (tasks.LoadBlock(0) != 0)
        return 2;
    // The table is copied first: refreshing a kind reads items, which must not
    // find the task table's buffer locked.
    std::vector<BYTE> entries;
    {
        DWORD size = 0;
        const auto* data = static_cast<const BYTE*>(tasks.LockData(&size));
        entries.assign(data, data + size);
        tasks.UnlockData();
    }
    // The table ends at kind 0 or where fewer than 12 bytes remain.
    for (DWORD at = 0; at + kTaskTableEntrySize <= entries.size(); at += kTaskTableEntrySize) {
        const BYTE* entry = entries.data() + at;
        const WORD kind = Get16(entry);
        if (kind == 0)
            break;
        if (entry[4] & 0x20)
            continue;
        const DWORD queryAt = kKindQueriesOffset + 4 * DWORD{kind};
        // Skips only this kind, since later entries may have lower numbers that still fit.
        if (queryAt + 4 > table.Size())
            continue;
        const BYTE* query = table.Data() + queryAt;
        const bool hasQuery = query[0] || query[1] || query[2] || query[3];
        // Bit 0x04 is required and also tested against the mask, so a nonzero `value` without that
        // bit refreshes nothing.
        if (hasQuery && (entry[6] & 0x04) && (entry[6] & mask) == 0)
            RefreshItemAccess(kind, this);
    }
    // The levels of the report definitions are the columnar reports' to
    // read back from their definitions; the list keeps its levels until
    // the reports can read one.
    return 0;
}
