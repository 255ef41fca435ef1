/*
 * Compiles the parsed criteria of a field into an SQL condition and supplies the SQLite functions
 * that such conditions call. CompileRetrieve parses each field's text and passes it to
 * CompileCriteria, where a FieldCompiler picks the SQL form by criterion and field type. Values go
 * into the Condition's list and only their parameter numbers into the SQL, so text and list must
 * stay together until BindCondition binds them. MeetsCriteria runs the same compilation against a
 * single value. RegisterCollation must have run on a connection before it prepares any of these
 * conditions.
 */
#include "platform/dbeng/criteria_query.h"

#include "platform/dbeng/collation.h"
#include "platform/dbeng/database_file_internal.h"

#include <cstring>

namespace dbeng {

using namespace detail;
using expr::Criteria;
using expr::Criterion;
using expr::CriterionKind;
using expr::Pattern;
using expr::SyntaxError;

namespace {

// The operations zv_keywords applies to each keyword of a value.
enum KeywordOp : std::int64_t {
    // These numbers travel as a bound parameter from FieldCompiler::keyword to KeywordMeets, which
    // must read them the same way.
    kKwMatch = 0, // the pattern (places and wildcards)
    kKwLess,
    kKwLessEqual,
    kKwGreater,
    kKwGreaterEqual,
    kKwRange,
};

std::string Param(Condition& c, Value v) {
    // The value is added first, so the list's new size is its 1-based parameter number. As the
    // number is written out, the order in which values are added need not be their order in the
    // SQL.
    c.values.push_back(std::move(v));
    return "?" + std::to_string(c.values.size());
}

// A pattern's characters as places, its wildcards as Collation's bytes.
std::string PatternKey(const Pattern& p) {
    // Key keeps one byte per character, so the wildcard flags line up with it. "a*" becomes the
    // place of "a" followed by kAnyRun, while a "*" not flagged as a wildcard keeps its ordinary
    // place.
    std::string key = Collation::Key(p.text);
    for (std::size_t i = 0; i < p.wild.size(); ++i)
        if (p.wild[i])
            key[i] = static_cast<char>(p.text[i] == '*' ? Collation::kAnyRun : Collation::kAnyOne);
    return key;
}

// The literal characters before a pattern's only wildcard, a "*" at its end;
// empty when the pattern is not of that form.
std::string PrefixOf(const Pattern& p) {
    const std::size_t n = p.text.size();
    // A lone "*" is refused here as well, since it leaves no literal characters to search by. The
    // test relies on there being one wildcard flag for each character.
    if (n < 2 || !p.wild[n - 1] || p.text[n - 1] != '*')
        return {};
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (p.wild[i])
            return {};
    return Collation::Key(p.text.substr(0, n - 1));
}

void NoWildcard(const Pattern& p, const char* why) {
    // Position 0 means that there is no wildcard; any other value is passed on as the place of the
    // error.
    if (const std::size_t at = p.wildcardPosition())
        throw SyntaxError(at, why);
}

const char* CompareOp(CriterionKind k) {
    switch (k) {
    case CriterionKind::Less:
        return "<";
    case CriterionKind::LessEqual:
        return "<=";
    case CriterionKind::Greater:
        return ">";
    case CriterionKind::GreaterEqual:
        return ">=";
    default:
        return "=";
    }
}

// Compiles the criteria of one field, one term at a time. It keeps references to the field, the
// settings and the condition, so it must not outlive them; each term adds its values to that
// shared condition.
class FieldCompiler {
public:
    FieldCompiler(const FieldDef& f, const DBINTLSETTINGS& settings, Condition& c)
        : mField(f), mSettings(settings), mCond(c), mColumn("r." + Column(f.id)) {}

    std::string term(const Criterion& t) {
        // Tested before the kind of criterion, so even a test for empty is refused on a picture
        // field.
        if (mField.format.type == DBTYPE_PICTURE)
            throw SyntaxError(1, "A picture field takes no criteria.");
        switch (t.kind) {
        case CriterionKind::Empty:
            return mColumn + " IS NULL";
        case CriterionKind::NotEmpty:
            return mColumn + " IS NOT NULL";
        case CriterionKind::Not:
            // Comparing an empty (NULL) column gives NULL, and NOT NULL is still NULL, which would
            // drop the record. With coalesce the inner result becomes 0 and its negation 1, so a
            // negated criterion also selects records whose field is empty.
            return "NOT coalesce((" + term(*t.operand) + "), 0)";
        case CriterionKind::NotEqual: {
            Criterion equal;
            equal.value = t.value;
            return "NOT coalesce((" + term(equal) + "), 0)";
        }
        default:
            break;
        }
        switch (mField.format.type) {
        case DBTYPE_TEXT:
            return text(t);
        case DBTYPE_KEYWORD:
            return keyword(t);
        default:
            return typed(t);
        }
    }

private:
    bool indexed() const { return mField.format.indexed != 0; }

    // Looks the records up in the index file instead of reading their columns. The key table is
    // shared by the indexed fields, hence the test on the field's id. The caller's condition has
    // already added its values, so an exact search can read "field = ?2 AND key = ?1".
    std::string keys(const std::string& condition) {
        return "r.rid IN (SELECT rid FROM idx.keys WHERE field = " +
               Param(mCond, std::int64_t{mField.id}) + " AND " + condition + ")";
    }

    // Compares the column itself under "zvtext", for fields without an index. The value is bound
    // as UTF-8, the form the collation's callback expects on both sides.
    std::string collated(const char* op, const Pattern& p) {
        return mColumn + " COLLATE zvtext " + op + " " +
               Param(mCond, ValueFormat::TextToUtf8(p.text));
    }

    std::string text(const Criterion& t) {
        if (t.kind == CriterionKind::Equal) {
            // An empty text is looked for as NULL, as the criterion for empty fields does.
            if (t.value.text.empty())
                return mColumn + " IS NULL";
            if (!t.value.hasWildcard())
                return indexed() ? keys("key = " + Param(mCond, Collation::Key(t.value.text)))
                                 : collated("=", t.value);
            const std::string prefix = PrefixOf(t.value);
            if (indexed() && !prefix.empty()) {
                // Keys that begin with the prefix are those from the prefix up to, but not
                // including, the prefix with its last byte raised by one. For "ab*" the prefix is
                // 136 144, so the search runs from 136 144 to below 136 145. The highest place is
                // 197, so the raised byte cannot wrap round to 0.
                std::string after = prefix;
                after.back() = static_cast<char>(after.back() + 1);
                return keys("key >= " + Param(mCond, prefix) + " AND key < " + Param(mCond, after));
            }
            // Other patterns are matched value by value, on indexed fields too, because a wildcard
            // before the end gives no single stretch of keys to search.
            return "zv_match(" + mColumn + ", " + Param(mCond, PatternKey(t.value)) + ")";
        }
        NoWildcard(t.value, "A wildcard has no place in a comparison.");
        if (t.kind == CriterionKind::Range) {
            NoWildcard(t.upper, "A wildcard has no place in a range.");
            // Both ends belong to the range, but longer texts sort after their beginnings: a range
            // from "a" to "b" takes in "b" and leaves out "ba".
            if (indexed())
                return keys("key BETWEEN " + Param(mCond, Collation::Key(t.value.text)) + " AND " +
                            Param(mCond, Collation::Key(t.upper.text)));
            return mColumn + " COLLATE zvtext BETWEEN " +
                   Param(mCond, ValueFormat::TextToUtf8(t.value.text)) + " AND " +
                   Param(mCond, ValueFormat::TextToUtf8(t.upper.text));
        }
        if (indexed())
            return keys(std::string("key ") + CompareOp(t.kind) + " " +
                        Param(mCond, Collation::Key(t.value.text)));
        return collated(CompareOp(t.kind), t.value);
    }

    // A keyword field holds several keywords in one text, so the whole column goes to zv_keywords
    // with an operation and up to two operands in key form. The second operand stays empty except
    // for a range.
    std::string keyword(const Criterion& t) {
        KeywordOp op = kKwMatch;
        std::string a, b;
        switch (t.kind) {
        case CriterionKind::Equal:
            if (t.value.text.empty())
                return mColumn + " IS NULL";
            // A value without wildcards goes the same way, as a pattern that only an equal key
            // matches.
            a = PatternKey(t.value);
            break;
        case CriterionKind::Range:
            NoWildcard(t.value, "A wildcard has no place in a range.");
            NoWildcard(t.upper, "A wildcard has no place in a range.");
            op = kKwRange;
            a = Collation::Key(t.value.text);
            b = Collation::Key(t.upper.text);
            break;
        // Negated and empty criteria were dealt with in term, so only the four comparisons are
        // left.
        default:
            NoWildcard(t.value, "A wildcard has no place in a comparison.");
            op = t.kind == CriterionKind::Less        ? kKwLess
                 : t.kind == CriterionKind::LessEqual ? kKwLessEqual
                 : t.kind == CriterionKind::Greater   ? kKwGreater
                                                      : kKwGreaterEqual;
            a = Collation::Key(t.value.text);
            break;
        }
        return "zv_keywords(" + mColumn + ", " + Param(mCond, std::int64_t{op}) + ", " +
               Param(mCond, a) + ", " + Param(mCond, b) + ")";
    }

    Value parsed(const Pattern& p) {
        NoWildcard(p, "Wildcards stand only in criteria of text and keyword fields.");
        Value v;
        std::string why;
        // A value that parses but comes out empty is refused too, since a comparison with NULL
        // would select nothing. The error is placed at the value's own position in the criteria
        // text.
        if (ValueFormat::Parse(mField.format.type, p.text, mSettings, v, why) != DB_OK ||
            IsEmpty(v))
            throw SyntaxError(p.position, "The value is " + (why.empty() ? "empty" : why) + ".");
        return v;
    }

    // Numbers and the other parsed types are compared by SQLite as bound values, without a
    // collation. A range includes both its ends.
    std::string typed(const Criterion& t) {
        if (t.kind == CriterionKind::Range)
            return mColumn + " BETWEEN " + Param(mCond, parsed(t.value)) + " AND " +
                   Param(mCond, parsed(t.upper));
        return mColumn + " " + CompareOp(t.kind) + " " + Param(mCond, parsed(t.value));
    }

    const FieldDef& mField;
    const DBINTLSETTINGS& mSettings;
    Condition& mCond;
    std::string mColumn;
};

// ---- the functions registered with SQLite ---------------------------------------------

std::string_view TextArgument(sqlite3_value* v) {
    // The text must be fetched before its length, because fetching may convert the value and the
    // length has to be that of the converted text. The view points into SQLite's memory and is
    // used only during the call.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v)))
                : std::string_view();
}

int CompareKept(void*, int lengthA, const void* a, int lengthB, const void* b) {
    std::string_view sa(static_cast<const char*>(a), static_cast<std::size_t>(lengthA));
    std::string_view sb(static_cast<const char*>(b), static_cast<std::size_t>(lengthB));
    // A single flag covers both texts: if either needs converting, both are converted, so that
    // Compare sees the same encoding on each side.
    bool plain = true;
    for (char c : sa)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\n';
    for (char c : sb)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\n';
    try {
        if (plain)
            return Collation::Compare(sa, sb);
        return Collation::Compare(ValueFormat::TextFromUtf8(sa), ValueFormat::TextFromUtf8(sb));
    } catch (...) {
        return 0; // no exception may cross SQLite's frames
    }
}

void MatchFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // An empty field matches no pattern, not even "*".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    try {
        // Only the column's text is turned into a key; the pattern was bound as places and
        // wildcards by PatternKey.
        sqlite3_result_int(context, Collation::Matches(Collation::KeyOfKept(TextArgument(argv[0])),
                                                       TextArgument(argv[1])));
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

// A text's key in the collation (a blob that sorts byte by byte as the text
// does in "zvtext"), so that a sort computes each row's key once rather than
// comparing texts at every step; other values stay as they are.
void SortKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    try {
        const std::string key = Collation::KeyOfKept(TextArgument(argv[0]));
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the key is
        // destroyed when this block ends.
        sqlite3_result_blob(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

bool KeywordMeets(const std::string& key, std::int64_t op, std::string_view a, std::string_view b) {
    switch (op) {
    case kKwMatch:
        return Collation::Matches(key, a);
    case kKwLess:
        // Views of char compare their bytes as unsigned, so places above 127 sort after the lower
        // ones, as the collation wants.
        return std::string_view(key) < a;
    case kKwLessEqual:
        return std::string_view(key) <= a;
    case kKwGreater:
        return std::string_view(key) > a;
    case kKwGreaterEqual:
        return std::string_view(key) >= a;
    default:
        return std::string_view(key) >= a && std::string_view(key) <= b;
    }
}

// 1 when one of the value's keywords (its parts between ";" and line
// breaks, without their outer blanks) meets the operation.
void KeywordsFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    try {
        const std::string key = Collation::KeyOfKept(TextArgument(argv[0]));
        const std::int64_t op = sqlite3_value_int64(argv[1]);
        const std::string_view a = TextArgument(argv[2]), b = TextArgument(argv[3]);
        const char semicolon = static_cast<char>(Collation::Place(';'));
        const char lineBreak = static_cast<char>(Collation::Place('\xFF'));
        const char blank = static_cast<char>(Collation::Place(' '));
        std::size_t start = 0;
        bool met = false;
        // The loop runs one step past the last character, so the end of the text closes the last
        // keyword as a separator would. It stops at the first keyword that meets the operation.
        for (std::size_t i = 0; i <= key.size() && !met; ++i) {
            if (i < key.size() && key[i] != semicolon && key[i] != lineBreak)
                continue;
            std::size_t from = start, to = i;
            while (from < to && key[from] == blank)
                ++from;
            while (to > from && key[to - 1] == blank)
                --to;
            // The line break's second byte belongs to the break.
            if (from < to && key[from] == static_cast<char>(Collation::Place('\x01')))
                ++from;
            // An empty part, as between two semicolons, is no keyword and is not tested.
            if (to > from)
                met = KeywordMeets(key.substr(from, to - from), op, a, b);
            start = i + 1;
        }
        sqlite3_result_int(context, met ? 1 : 0);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

void CompileCriteria(const FieldDef& field, const Criteria& criteria,
                     const DBINTLSETTINGS& settings, Condition& into) {
    FieldCompiler compiler(field, settings, into);
    std::string sql;
    // The terms are alternatives, each in its own parentheses: two terms on a number field give
    // "(r.f4 = ?1) OR (r.f4 > ?2)". The SQL is added only after every term has compiled, but a
    // term that throws may leave values behind, so the condition must then be dropped.
    for (const Criterion& t : criteria.terms)
        sql += (sql.empty() ? "(" : " OR (") + compiler.term(t) + ")";
    into.sql += sql.empty() ? "1" : sql;
}

std::size_t CriteriaErrorPosition(const FieldDef& field, std::string_view text,
                                  const DBINTLSETTINGS& settings) {
    try {
        // The compiled condition is thrown away; compiling it serves only to find a value that
        // does not fit the field, which parsing alone would miss.
        Condition ignored;
        CompileCriteria(field, expr::ParseCriteria(text), settings, ignored);
        return 0;
    } catch (const SyntaxError& e) {
        return e.position();
    }
}

bool MeetsCriteria(DatabaseFile& file, const FieldDef& field, std::string_view criteria,
                   const Value& value) {
    // The value may not be stored yet and so may have no key in the index file. A copy of the
    // field marked as not indexed makes the compiler test the column instead.
    FieldDef unindexed = field;
    unindexed.format.indexed = 0;
    Condition c;
    CompileCriteria(unindexed, expr::ParseCriteria(criteria), file.settings(), c);
    if (c.sql.empty())
        return true;
    // The value becomes one more parameter after those of the criteria and stands as the only
    // column of a one-row table named r. For field 7 with one criteria value this gives "SELECT
    // (...) FROM (SELECT ?2 AS f7) AS r", so the condition's r.f7 finds it.
    const std::string slot = Param(c, value);
    Statement st(file.db(), "SELECT (" + c.sql + ") FROM (SELECT " + slot + " AS " +
                                detail::Column(field.id) + ") AS r");
    BindCondition(st, c);
    return st.step() && st.columnInt(0) != 0;
}

bool MeetsFieldCheck(DatabaseFile& file, const FieldDef& field, const Value& value) {
    if (field.check.empty() || IsEmpty(value))
        return true;
    try {
        // Only a syntax error lets the value through; other errors, such as a failing query, go on
        // to the caller.
        return MeetsCriteria(file, field, field.check, value);
    } catch (const expr::SyntaxError&) {
        return true;
    }
}

Condition CompileRetrieve(const DatabaseFile& file, const RetrieveSpec& spec) {
    Condition c;
    std::string joined;
    for (const auto& [id, text] : spec.criteria) {
        const FieldDef* f = file.field(id);
        if (!f)
            throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
        expr::Criteria parsed;
        Condition one;
        // The values gathered so far are lent to this field's condition so that its parameter
        // numbers go on from them: after a field that used ?1 and ?2, the next begins at ?3. They
        // must be moved back on each path that continues.
        one.values = std::move(c.values);
        try {
            parsed = expr::ParseCriteria(text);
            // Criteria without terms are left out rather than joined as "1", which under "or"
            // would select every record.
            if (parsed.terms.empty()) {
                c.values = std::move(one.values);
                continue;
            }
            CompileCriteria(*f, parsed, file.settings(), one);
        } catch (const SyntaxError& e) {
            throw EngineError(DBERR_BADVALUE,
                              "The criteria of " + f->label + " are in error at character " +
                                  std::to_string(e.position()) + ": " + e.what(),
                              id);
        }
        c.values = std::move(one.values);
        joined += (joined.empty() ? "(" : (spec.anyField ? " OR (" : " AND (")) + one.sql + ")";
    }
    if (joined.empty())
        joined = "1";
    // As with a negated term, coalesce brings in records whose condition comes out NULL. Without
    // any criteria the inner condition is 1, so its negation selects no record.
    c.sql = spec.nonMatching ? "NOT coalesce((" + joined + "), 0)" : joined;
    return c;
}

void BindCondition(Statement& st, const Condition& condition, int first) {
    int at = first;
    // Binding in list order from 1 gives each value the number that Param wrote for it. Each is
    // bound by the type it holds, and an empty one as NULL.
    for (const Value& v : condition.values) {
        if (auto* i = std::get_if<std::int64_t>(&v))
            st.bind(at, *i);
        else if (auto* d = std::get_if<double>(&v))
            st.bind(at, *d);
        else if (auto* s = std::get_if<std::string>(&v))
            st.bind(at, std::string_view(*s));
        else
            st.bindNull(at);
        ++at;
    }
}

void RegisterCollation(SqliteDb& db) {
    // The names must match those written into the SQL above, and the numbers are the argument
    // counts, on which the functions rely when they read argv without checking its length.
    db.defineCollation("zvtext", CompareKept);
    db.defineFunction("zv_match", 2, MatchFunction);
    db.defineFunction("zv_keywords", 4, KeywordsFunction);
    db.defineFunction("zv_sortkey", 1, SortKeyFunction);
}

} // namespace dbeng
