// Record sets opened from the data of searches and sort orders, whether a
// set is narrowed, and the checks of criteria.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/ordered_record_set.h"
#include "platform/dbeng/security.h"

#include "platform/win/kernel.h"

#include <cstring>
#include <optional>
#include <vector>

using namespace dbeng;

namespace {

// The bytes from `data` to the end of the global block that holds it; the data
// of a search or sort always lies in one (DbStoredObjectOp1144 fills an engine
// block), and no byte past the block is read.
std::size_t BytesThere(const void* data) {
    HGLOBAL block = GlobalHandle(data);
    if (!block)
        throw EngineError(DBERR_BADARGUMENT,
                          "A search's or sort's data must lie in an engine block.");
    // The lock is held only long enough to learn where the block starts; the caller's own pointer
    // is what gets read later.
    const auto* start = static_cast<const unsigned char*>(GlobalLock(block));
    // GlobalSize may answer more than was asked for at allocation, so this bounds what may be
    // read, not where the entries end. The closing word tells that.
    const DWORD size = GlobalSize(block);
    GlobalUnlock(block);
    const auto* at = static_cast<const unsigned char*>(data);
    if (!start || at < start || at >= start + size)
        throw EngineError(DBERR_BADARGUMENT,
                          "A search's or sort's data must lie in an engine block.");
    // At least 1, as a pointer just past the block was refused above. For a block of 64 bytes with
    // the data 16 bytes in, the answer is 48.
    return static_cast<std::size_t>(start + size - at);
}

// One entry of either kind of data: for a search the text is the criterion, for a sort it tells
// the direction.
struct SpecEntry {
    WORD field;
    std::string text;
};

// The entries of a search's or sort's data behind its header bytes: a field id
// and a zero-terminated text each, ended by a field id of 0.
std::vector<SpecEntry> Entries(const void* data, std::size_t headerSize) {
    std::vector<SpecEntry> out;
    // Null data counts as no entries, which lets a caller leave out the search, the sort or both.
    if (!data)
        return out;
    const std::size_t size = BytesThere(data);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = headerSize;
    for (;;) {
        // The size is tested first because `size - 2` is unsigned and would wrap for a smaller
        // one. With 10 bytes a word may start at 8 but not at 9.
        if (size < 2 || at > size - 2)
            throw EngineError(DBERR_BADARGUMENT,
                              "A search's or sort's data ends without its closing word.");
        const WORD field = static_cast<WORD>(GetLe16(bytes + at));
        at += 2;
        if (field == 0)
            return out;
        // The search for the zero stops at the block's end. When the field id was the last word
        // there, nothing is left to search and the entry is refused.
        const void* zero = std::memchr(bytes + at, 0, size - at);
        if (!zero)
            throw EngineError(DBERR_BADARGUMENT,
                              "An entry of a search or sort ends without its zero.");
        const std::size_t length = static_cast<const unsigned char*>(zero) - (bytes + at);
        out.push_back({field, std::string(reinterpret_cast<const char*>(bytes + at), length)});
        // Steps over the text and its zero. An entry with the text "D" takes 4 bytes in all: 2 for
        // the id, 1 for the letter, 1 for the zero.
        at += length + 1;
        // Entries are counted, not distinct fields, so a field named twice counts twice.
        if (out.size() > DB_MAXFIELDS)
            throw EngineError(DBERR_BADARGUMENT, "A spec names more fields than a database has.");
    }
}

// Both entry points end here. The handle is set to 0 first and filled only once the record set is
// made, so a failed call leaves 0. The search entries are checked before the sort entries, and
// their errors win.
DBSTATUS Open(WORD session, const void* retrieveData, const void* sortData, WORD* recordSet) {
    if (recordSet)
        *recordSet = 0;
    return Call(session, [&](EngineSession& s) {
        Require(recordSet != nullptr, "No place for the handle was given.");
        DatabaseFile& db = s.database();
        RetrieveSpec retrieve;
        if (retrieveData) {
            const auto options = *static_cast<const unsigned char*>(retrieveData);
            retrieve.nonMatching = (options & DBRETRIEVE_NONMATCHING) != 0;
            retrieve.anyField = (options & DBRETRIEVE_ANYFIELD) != 0;
        }
        for (SpecEntry& e : Entries(retrieveData, DB_RETRIEVEHEADERSIZE)) {
            // Looked up before the blank test, so an unknown id fails the call even when its
            // criterion is blank.
            if (!db.field(e.field))
                throw EngineError(DBERR_NOFIELD,
                                  "No field has the id " + std::to_string(e.field) + ".");
            // A blank criterion restricts nothing and is dropped before the right to search the
            // field is asked for.
            if (e.text.find_first_not_of(" \t") == std::string::npos)
                continue;
            RequireSearchable(s, e.field);
            retrieve.criteria.emplace_back(e.field, std::move(e.text));
        }
        std::vector<SortLevel> levels;
        for (const SpecEntry& e : Entries(sortData, DB_SORTHEADERSIZE)) {
            RequireSearchable(s, e.field);
            // Only a capital D as the first character sets the flag: "D" and "Down" do, "d" and an
            // empty text do not.
            levels.push_back({e.field, !e.text.empty() && e.text[0] == 'D'});
        }
        // Reached also when every criterion was blank. The option bits then have no effect, and a
        // plain record set over the database is enough.
        if (levels.empty() && retrieve.criteria.empty()) {
            *recordSet = s.addRecordSet(std::make_unique<RecordSet>(db));
            return;
        }
        // Stays empty for a sort without criteria; the record set is then handed a null condition.
        std::optional<Condition> condition;
        if (!retrieve.criteria.empty())
            condition = CompileRetrieve(db, retrieve);
        SearchHooks hooks;
        // The hooks hold the session by reference, so they may be called only while it lives.
        hooks.userAborted = [&s] { return s.userAborted(); };
        hooks.percentSearch = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentSearch, v); };
        hooks.percentSort = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentSort, v); };
        *recordSet = s.addRecordSet(std::make_unique<OrderedRecordSet>(
            db, levels, condition ? &*condition : nullptr, hooks));
    });
}

} // namespace

extern "C" {

DBSTATUS DbOpenRecordSet(WORD session, const void* retrieveData, const void* sortData,
                         WORD* recordSet) {
    return Open(session, retrieveData, sortData, recordSet);
}

DBSTATUS DbOpenRecordSetFromSpec(WORD session, const void* retrieveData, WORD* recordSet) {
    return Open(session, retrieveData, nullptr, recordSet);
}

DBSTATUS DbCheckFieldCriteria(WORD session, WORD fieldId, WORD, LPCSTR text, WORD* position) {
    if (position)
        *position = 0;
    return Call(session, [&](EngineSession& s) {
        Require(position != nullptr, "No place for the position was given.");
        const FieldDef* f = s.database().field(fieldId);
        if (!f)
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(fieldId) + ".");
        const std::string_view criteria = text ? text : "";
        // Blank or missing criteria leave the position at 0 without asking whether the field may
        // be searched, in step with Open, which skips them. An unknown field has already failed by
        // then.
        if (criteria.find_first_not_of(" \t") == std::string_view::npos)
            return;
        RequireSearchable(s, fieldId);
        *position = static_cast<WORD>(CriteriaErrorPosition(*f, criteria, s.database().settings()));
    });
}

DBSTATUS DbIsRestricted(WORD session, WORD recordSet, BYTE* restricted) {
    // A failed call leaves 0 here, the same as an unrestricted set, so the status must be looked
    // at first.
    if (restricted)
        *restricted = 0;
    return Call(session, [&](EngineSession& s) {
        Require(restricted != nullptr, "No place for the answer was given.");
        *restricted = s.recordSet(recordSet).restricted() ? 1 : 0;
    });
}

} // extern "C"
