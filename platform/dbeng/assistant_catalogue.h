#pragma once
// What the query assistant's grammar asks of the database: the fields as the
// session's user may use them, the database's own name, which fields hold a
// bare value, a field's stored values, the stored items' names, and whether
// a text reads as a field's value or as its criteria. Every lookup is a bound
// statement in the engine's collation; a scan reports through _PERCENTLEX
// and stops when the user asks (_CHECKFORUSERABORT), answering
// DBERR_USERABORT. What the lookups found is kept until the database
// changes.

#include "platform/dbeng/assistant_language.h"
#include "platform/dbeng/engine_session.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbeng::assistant {

struct FieldInfo {
    WORD id = 0;
    std::string label;             // code page 1252
    std::vector<std::string> keys; // its words' keys
    WORD type = 0;
    bool searchable = false; // the user may search and sort on it
    bool writable = false;   // the user may give it values
};

struct StoredName {
    std::string name; // as stored
    WORD kind = 0;
    std::vector<std::string> keys;
};

// What the lookups found, kept between the steps of one assistant while
// the database stays as it was.
struct CatalogueCache {
    std::pair<std::int64_t, std::int64_t> stamp{-1, -1};
    // By field id and the value's key: whether the field holds the value.
    std::map<std::pair<WORD, std::string>, bool> holds;
    // By field id: the stored values, or none when more than the limit.
    std::map<WORD, std::optional<std::vector<std::string>>> values;
};

class Catalogue {
public:
    // `limit`: the most values a list holds; `collationOrder`: fields listed
    // by their labels in the collation, else in the database's order.
    Catalogue(EngineSession& session, CatalogueCache& cache, std::size_t limit,
              bool collationOrder);

    std::size_t limit() const { return mLimit; }
    // The fields but those hidden from the user, in the order lists show
    // them.
    const std::vector<FieldInfo>& fields() const { return mFields; }
    const FieldInfo* field(WORD id) const;
    // The database's own name as a records word: its file's name without
    // the extension, with and without a closing "s".
    const std::vector<Phrase>& databaseNames() const { return mDatabaseNames; }

    // Of `candidates` (text and keyword fields), those that hold `value`
    // (code page 1252) in some record: a text field as its whole value, a
    // keyword field as one of its keywords, alike in the collation.
    std::vector<WORD> holders(std::string_view value, std::span<const WORD> candidates);
    // A text or keyword field's stored values (a keyword field's keywords),
    // once each in the collation, in its order; none when there are more
    // than the limit.
    const std::optional<std::vector<std::string>>& values(WORD fieldId);
    // The names of the stored items of the kinds the user may use, in the
    // collation's order.
    std::vector<StoredName> names(std::span<const WORD> kinds);
    // Whether `text` reads as a value of the type (the database's settings).
    bool parses(WORD type, std::string_view text) const;
    // 0 when `criteria` are criteria of the field, else the 1-based place
    // of their first fault.
    std::size_t criteriaFault(WORD fieldId, std::string_view criteria) const;

private:
    // Runs `work` as a scan: _PERCENTLEX reports it (-2, 100, -1) and the
    // user may stop it (DBERR_USERABORT).
    template <typename F> void scan(F&& work);

    EngineSession& mSession;
    DatabaseFile& mFile;
    CatalogueCache& mCache;
    std::size_t mLimit;
    std::vector<FieldInfo> mFields;
    std::vector<Phrase> mDatabaseNames;
};

} // namespace dbeng::assistant
