/*
 * Answers what the assistant's parser asks about an open database: its usable fields, the words
 * that name its records, the fields holding a value, stored values and item names. The constructor
 * empties a stale cache, then builds a field list without the hidden fields; holders and values
 * look fields up there, so a hidden field counts as unknown. Both try the shared cache first and
 * on a miss run their SQL inside scan, which reports progress and turns a wish to stop into
 * DBERR_USERABORT. A result enters the cache only after scan returns normally, so a stopped scan
 * leaves nothing half found.
 */
#include "platform/dbeng/assistant_catalogue.h"
#include "platform/dbeng/assistant_grammar.h"

#include "platform/dbeng/collation.h"
#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/security_store.h"
#include "platform/dbeng/stored_items.h"
#include "platform/dbeng/value_format.h"

#include <algorithm>
#include <filesystem>

namespace dbeng::assistant {

namespace {

// The rows between two looks at the user's wish to stop a scan.
constexpr int kStepsBetweenQuestions = 20000;

// SQLite gets this as a bare pointer, so it must outlive the progress handler; scan declares it
// before the handler for that reason.
struct ScanProgress {
    EngineSession* session = nullptr;
    bool aborted = false;
};

// A nonzero answer makes SQLite interrupt the running statement. No exception may cross SQLite's C
// code, so a question that throws counts as a wish to stop.
int AskDuringScan(void* context) noexcept {
    auto* progress = static_cast<ScanProgress*>(context);
    try {
        if (progress->session->userAborted())
            progress->aborted = true;
    } catch (...) {
        progress->aborted = true;
    }
    return progress->aborted ? 1 : 0;
}

// Runs of blanks give no empty keys: "First  Name" yields two keys. An empty text yields none, and
// the parser never matches an empty key list.
std::vector<std::string> KeysOf(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (end > start)
            keys.push_back(WordKey(text.substr(start, end - start)));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    return keys;
}

bool Listable(WORD type) {
    return type == DBTYPE_TEXT || type == DBTYPE_KEYWORD;
}

// A keyword value's keywords: the parts between ";" and line breaks
// without their outer blanks.
void AddKeywords(std::string_view value, std::vector<std::string>& out) {
    // The loop runs once more when start equals the size, which gives an empty part that is
    // dropped: "red; blue;" yields "red" and "blue".
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find_first_of(";\n", start);
        if (end == std::string_view::npos)
            end = value.size();
        std::string_view part = value.substr(start, end - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        if (!part.empty())
            out.emplace_back(part);
        start = end + 1;
    }
}

} // namespace

// The cache belongs to the caller and outlives this object. Its contents hold only for the change
// stamp they were found under, so another stamp empties both maps before any lookup can read them.
Catalogue::Catalogue(EngineSession& session, CatalogueCache& cache, std::size_t limit,
                     bool collationOrder)
    : mSession(session), mFile(session.database()), mCache(cache), mLimit(limit) {
    const auto stamp = mFile.changeStamp();
    if (mCache.stamp != stamp) {
        mCache.holds.clear();
        mCache.values.clear();
        mCache.stamp = stamp;
    }
    for (const FieldDef& f : mFile.fields()) {
        if (FieldHidden(mSession, f.id))
            continue;
        FieldInfo info;
        info.id = f.id;
        info.label = f.label;
        info.keys = KeysOf(f.label);
        info.type = f.format.type;
        info.searchable = f.format.type != DBTYPE_PICTURE;
        const SessionSecurity* sec = mSession.madeSecurity();
        // Without security, or when asNoOne() holds, a field that isn't hidden is writable;
        // otherwise it takes the full level.
        info.writable = !sec || sec->asNoOne() || FieldLevel(mSession, f.id) == kLevelFull;
        mFields.push_back(std::move(info));
    }
    if (collationOrder)
        std::stable_sort(mFields.begin(), mFields.end(),
                         [](const FieldInfo& a, const FieldInfo& b) {
                             return Collation::Compare(a.label, b.label) < 0;
                         });
    // The database's own name: its file's name without the extension.
    const std::string stem = std::filesystem::path(mFile.fileName()).stem().string();
    const std::string name = ValueFormat::TextFromUtf8(stem);
    // The parser matches the name as one word, so a name with a blank gives no phrase. "Orders"
    // gives "Orders" and "Order"; "Client" gives "Client" and "Clients".
    if (!name.empty() && name.find(' ') == std::string::npos) {
        Phrase plain{name, {WordKey(name)}, 0};
        mDatabaseNames.push_back(plain);
        const char last = name.back();
        if (last == 's' || last == 'S') {
            const std::string single = name.substr(0, name.size() - 1);
            if (!single.empty())
                mDatabaseNames.push_back(Phrase{single, {WordKey(single)}, 0});
        } else {
            const std::string plural = name + "s";
            mDatabaseNames.push_back(Phrase{plural, {WordKey(plural)}, 0});
        }
    }
}

const FieldInfo* Catalogue::field(WORD id) const {
    for (const FieldInfo& f : mFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

// Runs work between the percent calls -2 and -1. Success, failure and a stop each send the closing
// -1, so the progress display isn't left open.
template <typename F> void Catalogue::scan(F&& work) {
    ScanProgress progress{&mSession, false};
    mSession.percent(&DBCALLBACKS::percentLex, -2);
    try {
        if (mSession.userAborted())
            throw EngineError(DBERR_USERABORT, "The question was stopped.");
        // The handler lives only inside this block, so it is gone before the closing percent
        // calls.
        SqliteDb::ProgressHandler asking(mFile.db(), kStepsBetweenQuestions, AskDuringScan,
                                         &progress);
        work();
    } catch (const SqliteError& e) {
        mSession.percent(&DBCALLBACKS::percentLex, -1);
        // The low byte of an SQLite result code is the primary code, so extended codes are
        // recognised too.
        if (progress.aborted || (e.code() & 0xFF) == SQLITE_INTERRUPT)
            throw EngineError(DBERR_USERABORT, "The question was stopped.");
        throw;
    } catch (...) {
        mSession.percent(&DBCALLBACKS::percentLex, -1);
        throw;
    }
    // The statement may finish although the user asked to stop. Throwing here keeps the caller
    // from caching that result.
    if (progress.aborted) {
        mSession.percent(&DBCALLBACKS::percentLex, -1);
        throw EngineError(DBERR_USERABORT, "The question was stopped.");
    }
    mSession.percent(&DBCALLBACKS::percentLex, 100);
    mSession.percent(&DBCALLBACKS::percentLex, -1);
}

// Keeps the order of the candidates. Hidden, unknown, picture and other unlisted types are passed
// over without a query.
std::vector<WORD> Catalogue::holders(std::string_view value, std::span<const WORD> candidates) {
    std::vector<WORD> out;
    const std::string key = WordKey(value);
    for (const WORD id : candidates) {
        const FieldInfo* info = field(id);
        if (!info || !info->searchable || !Listable(info->type))
            continue;
        // The entry is keyed by WordKey, so spellings that share a key share one answer.
        const auto cached = mCache.holds.find({id, key});
        bool holds = false;
        if (cached != mCache.holds.end()) {
            holds = cached->second;
        } else {
            RetrieveSpec spec;
            // CriteriaValue quotes where needed, so a value such as "Smith or Jones" is searched
            // as one text and not as two terms.
            spec.criteria.emplace_back(id, CriteriaValue(value));
            const Condition condition = CompileRetrieve(mFile, spec);
            scan([&] {
                Statement st(mFile.db(),
                             "SELECT EXISTS (SELECT 1 FROM records r WHERE " + condition.sql + ")");
                BindCondition(st, condition);
                holds = st.step() && st.columnInt(0) != 0;
            });
            mCache.holds[{id, key}] = holds;
        }
        if (holds)
            out.push_back(id);
    }
    return out;
}

// The reference points into the cache map or at the static empty value. Later insertions don't
// move map entries, but a Catalogue built after the database changed clears them, so don't keep
// the reference that long.
const std::optional<std::vector<std::string>>& Catalogue::values(WORD fieldId) {
    static const std::optional<std::vector<std::string>> none;
    const FieldInfo* info = field(fieldId);
    if (!info || !info->searchable || !Listable(info->type))
        return none;
    const auto cached = mCache.values.find(fieldId);
    if (cached != mCache.values.end())
        return cached->second;
    std::optional<std::vector<std::string>> list;
    const std::string column = detail::Column(fieldId);
    scan([&] {
        std::vector<std::string> found;
        if (info->type == DBTYPE_TEXT) {
            // One more than the limit tells that there are too many.
            Statement st(mFile.db(), "SELECT DISTINCT " + column +
                                         " COLLATE zvtext FROM records WHERE " + column +
                                         " IS NOT NULL ORDER BY 1 LIMIT ?1");
            // With a limit of 100 this asks for 101 rows: 100 or fewer make the list, 101 leave it
            // without a value.
            st.bind(1, static_cast<std::int64_t>(mLimit + 1));
            while (st.step())
                found.push_back(ValueFormat::TextFromUtf8(st.columnText(0)));
        } else {
            std::vector<std::string> keywords;
            Statement st(mFile.db(),
                         "SELECT " + column + " FROM records WHERE " + column + " IS NOT NULL");
            // The map is sorted by collation key and keeps the first spelling met, so keywords
            // come out once each and in order.
            std::map<std::string, std::string> byKey;
            while (st.step()) {
                keywords.clear();
                AddKeywords(st.columnText(0), keywords);
                for (std::string& k : keywords) {
                    std::string text = ValueFormat::TextFromUtf8(k);
                    byKey.emplace(Collation::Key(text), std::move(text));
                }
                // One keyword past the limit already settles the answer, so the remaining records
                // needn't be read.
                if (byKey.size() > mLimit)
                    break;
            }
            for (auto& [key, text] : byKey)
                found.push_back(std::move(text));
        }
        if (found.size() <= mLimit)
            list = std::move(found);
    });
    // A list that was too long is cached as well, as an empty optional, so the scan isn't repeated
    // for it.
    return mCache.values[fieldId] = std::move(list);
}

// Read afresh on each call and not cached. Items the user may not use are left out, so they are
// neither offered nor matched.
std::vector<StoredName> Catalogue::names(std::span<const WORD> kinds) {
    std::vector<StoredName> out;
    ItemStore store(mFile);
    if (!store.hasTables())
        return out;
    for (const WORD kind : kinds)
        for (StoredItem& item : store.items(kind)) {
            if (!MayUse(mSession, item.access))
                continue;
            StoredName n;
            n.keys = KeysOf(item.name);
            n.name = std::move(item.name);
            n.kind = kind;
            out.push_back(std::move(n));
        }
    std::stable_sort(out.begin(), out.end(), [](const StoredName& a, const StoredName& b) {
        return Collation::Compare(a.name, b.name) < 0;
    });
    return out;
}

// A text that parses to an empty value counts as unreadable.
bool Catalogue::parses(WORD type, std::string_view text) const {
    Value value;
    std::string error;
    return ValueFormat::Parse(type, text, mFile.settings(), value, error) == DB_OK &&
           !IsEmpty(value);
}

// An unknown field answers 1, a fault at the first place, so callers need only test for nonzero.
std::size_t Catalogue::criteriaFault(WORD fieldId, std::string_view criteria) const {
    const FieldDef* f = mFile.field(fieldId);
    if (!f)
        return 1;
    return CriteriaErrorPosition(*f, criteria, mFile.settings());
}

} // namespace dbeng::assistant
