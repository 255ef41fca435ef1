/*
 * Turns a question's tokens into a finished answer, a list of what may come next, or a refusal at
 * one token, and packs a finished answer into a binary block. Tokenize cuts typed text into
 * tokens, Parse runs a recursive descent parser over the whole token list from its start, and
 * AnswerBlock writes the result. The parser's methods share one cursor and one outcome, and they
 * stop early by throwing Stop once that outcome is filled. Each choice offered carries the token
 * that stands for it, so chosen and typed questions pass through the same rules. Names, fields and
 * values are checked against the Catalogue during parsing.
 */
#include "platform/dbeng/assistant_grammar.h"

#include "platform/dbeng/assistant_catalogue.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"

#include <algorithm>
#include <map>

namespace dbeng::assistant {

namespace {

// The stored kinds a question names by their words.
constexpr WORD kKindLabels = 21;
constexpr WORD kKindFreeFormReport = 22;
constexpr WORD kKindColumnarReport = 23;
constexpr WORD kKindRetrieve = 8;
constexpr WORD kKindUpdate = 11;
constexpr WORD kKindExport = 17;
constexpr WORD kKindScript = 25;
constexpr WORD kKindForm = DBITEM_FORM;

// The owner kinds of the answer's objects (DbSaveObjectData).
constexpr WORD kOwnerRetrieve = 8;
constexpr WORD kOwnerValues = 11;

// The items of the answer block.
constexpr BYTE kItemRetrieve = 1;
constexpr BYTE kItemSort = 3;
constexpr BYTE kItemValues = 4;
constexpr BYTE kItemText = 7;
constexpr BYTE kItemMark = 8;
constexpr BYTE kItemTask = 9;
// Eleven two-byte entries fill bytes 0 to 21 of the head, the action takes bytes 22 and 23, and
// the items begin at byte 24.
constexpr std::size_t kItemIndexCount = 11;
constexpr std::size_t kActionOffset = 22;
constexpr std::size_t kHeadSize = 24;

// Item 1's flags: the criteria of any one field suffice.
constexpr BYTE kRetrieveAnyField = 0x02;
// Item 4's flags: every option off (a bit clear turns one on).
constexpr BYTE kValuesNoOptions = 0x07;

// The moves of item 9 for action 10: the kind, then records or fields.
constexpr BYTE kMoveFirst = 1;
constexpr BYTE kMoveLast = 2;
constexpr BYTE kMovePrevious = 3;
constexpr BYTE kMoveNext = 4;
constexpr BYTE kMoveFields = 1;
constexpr BYTE kMoveRecords = 2;

// The longest question, in characters.
constexpr std::size_t kMaxQuestion = 1000;

// Thrown inside the parser when it stops: the outcome is filled.
struct Stop {};

// Compares without regard to case; `upper` must be given in capitals. The cast keeps characters
// above 127 from reaching toupper as negative numbers.
bool IsCriteriaWord(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i])
            return false;
    return true;
}

// The types that are offered comparisons of size and ranges. Yes/no fields are not among them.
bool Orderable(WORD type) {
    return type == DBTYPE_NUMBER || type == DBTYPE_MONEY || type == DBTYPE_DATE ||
           type == DBTYPE_TIME || type == DBTYPE_TEXT || type == DBTYPE_KEYWORD;
}
bool Textual(WORD type) {
    return type == DBTYPE_TEXT || type == DBTYPE_KEYWORD;
}
bool Temporal(WORD type) {
    return type == DBTYPE_DATE || type == DBTYPE_TIME;
}

// The text typed for a value of a field type: the state code and prompt.
struct TypedValue {
    int state;
    Prompt prompt;
};
// Chooses how a value is asked for when no list of values is offered. Types without a case of
// their own are typed as text.
TypedValue TypedValueOf(WORD type) {
    switch (type) {
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
        return {kTypedNumber, Prompt::Number};
    case DBTYPE_DATE:
        return {kTypedDate, Prompt::Date};
    case DBTYPE_TIME:
        return {kTypedTime, Prompt::Time};
    default:
        return {kTypedText, Prompt::Text};
    }
}

// A comparison of the grammar and the criteria it makes.
struct Comparison {
    Word word;
    const char* before;
    const char* after;
};
// The value goes between the two parts: Contains with lon makes "*lon*", AtLeast with 5 makes
// ">=5". The entries are tried from the top and the first whose word comes next is taken.
constexpr Comparison kComparisons[] = {
    {Word::Contains, "*", "*"}, {Word::Starts, "", "*"},   {Word::Ends, "*", ""},
    {Word::Over, ">", ""},      {Word::After, ">", ""},    {Word::Under, "<", ""},
    {Word::Before, "<", ""},    {Word::AtLeast, ">=", ""}, {Word::AtMost, "<=", ""},
};

// One parser reads one token list once. It keeps references to the language and the catalogue and
// a view of the tokens, so these must outlive it.
class Parser {
public:
    Parser(const Language& language, Catalogue& catalogue, std::span<const Token> tokens,
           bool typedStart)
        : L(language), C(catalogue), T(tokens), mTypedStart(typedStart) {}

    // Moves the outcome out, so it may be called only once. On a refusal or an unfinished question
    // the answer part may be half filled; it is whole only when the kind is Complete.
    Outcome run() {
        try {
            std::size_t length = 0;
            for (const Token& t : T)
                length += t.space.size() + t.text.size();
            if (length > kMaxQuestion) {
                // The first token that reaches past the longest question.
                std::size_t at = 0, i = 0;
                // Tokens of 600 and 500 characters reach 1100 at the second one, so the token with
                // index 1 is refused.
                for (; i < T.size(); ++i) {
                    at += T[i].space.size() + T[i].text.size();
                    if (at > kMaxQuestion)
                        break;
                }
                // refuse reports the cursor, so the cursor is moved to the token that went too
                // far.
                mAt = i;
                refuse();
            }
            question();
            // The question is complete: nothing may follow it.
            if (mAt < T.size())
                refuse();
            mOut.kind = Outcome::Kind::Complete;
        } catch (const Stop&) {
        }
        return std::move(mOut);
    }

private:
    // ---- the tokens
    bool atEnd() const { return mAt >= T.size(); }
    // The caller must have checked atEnd first; there is no token past the last.
    const Token& peek() const { return T[mAt]; }

    // Reports the token under the cursor. Callers that have read past the faulty part set mAt back
    // before calling. The index equals the token count when nothing is left to point at.
    [[noreturn]] void refuse() {
        mOut.kind = Outcome::Kind::Refused;
        mOut.refused = mAt;
        throw Stop{};
    }
    // Ends the parse where the tokens ran out and hands back what may follow. Callers use it only
    // at the end of the tokens.
    [[noreturn]] void expect(Expectation e) {
        mOut.kind = Outcome::Kind::Incomplete;
        mOut.expectation = std::move(e);
        throw Stop{};
    }

    // How many tokens from `at` the phrase's words take (0 for none).
    std::size_t matchKeys(std::size_t at, const std::vector<std::string>& keys) const {
        if (keys.empty())
            return 0;
        // The match is whole or nothing, and only typed words take part: a quoted text never
        // counts as a grammar word or a label, which lets users quote values that look like one.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (at + k >= T.size() || T[at + k].kind != Token::Kind::Word ||
                T[at + k].key != keys[k])
                return 0;
        }
        return keys.size();
    }
    // How many tokens the element takes at `at`: a chosen element one, a
    // typed phrase its words.
    std::size_t matchWord(std::size_t at, Word w) const {
        if (at >= T.size())
            return 0;
        const Token& t = T[at];
        // A chosen element stands for one word of the grammar and is not compared by its text.
        if (t.kind == Token::Kind::Element)
            return t.element == w ? 1 : 0;
        if (w == Word::End && t.kind == Token::Kind::End)
            return 1;
        // The longest phrase wins, so a short phrase that begins a longer one doesn't leave the
        // rest behind as stray words.
        std::size_t best = 0;
        for (const Phrase& p : L.of(w))
            best = std::max(best, matchKeys(at, p.keys));
        return best;
    }
    void skipFillers() {
        while (!atEnd()) {
            const std::size_t n = matchWord(mAt, Word::Filler);
            if (n == 0)
                return;
            mAt += n;
        }
    }
    // Takes the element when it comes next (after fillers).
    bool accept(Word w) {
        // When the word doesn't come next, the cursor returns to before the fillers. A failed
        // accept therefore changes nothing, and callers can try one alternative after another.
        const std::size_t before = mAt;
        skipFillers();
        if (const std::size_t n = matchWord(mAt, w)) {
            mAt += n;
            return true;
        }
        mAt = before;
        return false;
    }
    // The longest field label typed at `at` among the fields `fit` takes.
    template <typename Fit>
    std::pair<const FieldInfo*, std::size_t> matchField(std::size_t at, Fit&& fit) const {
        if (at >= T.size())
            return {nullptr, 0};
        const Token& t = T[at];
        // A chosen field is looked up again, so one that is unknown or no longer fits is not
        // accepted just because its token is there.
        if (t.kind == Token::Kind::Field) {
            const FieldInfo* f = C.field(t.field);
            return f && fit(*f) ? std::make_pair(f, std::size_t{1})
                                : std::make_pair(nullptr, std::size_t{0});
        }
        const FieldInfo* best = nullptr;
        std::size_t length = 0;
        for (const FieldInfo& f : C.fields()) {
            const std::size_t n = matchKeys(at, f.keys);
            // With the labels "Name" and "Name of Firm", the words "name of firm" give the second
            // field with length 3. On equal length the field listed first stays.
            if (n > length && fit(f)) {
                best = &f;
                length = n;
            }
        }
        return {best, length};
    }

    // ---- the choices
    Choice wordChoice(Word w) const {
        Choice c;
        c.label = L.text(w);
        c.canonical = c.label;
        Token t;
        // The end has a token kind of its own; matchWord accepts it beside the typed phrases for
        // the end.
        t.kind = w == Word::End ? Token::Kind::End : Token::Kind::Element;
        t.element = w;
        t.text = c.label;
        c.tokens.push_back(std::move(t));
        return c;
    }
    Choice fieldChoice(const FieldInfo& f) const {
        Choice c;
        c.label = f.label;
        c.second = L.typeName(f.type);
        c.canonical = f.label;
        Token t;
        t.kind = Token::Kind::Field;
        t.field = f.id;
        t.text = f.label;
        c.tokens.push_back(std::move(t));
        return c;
    }
    // The token remembers the field the value came from. value() takes it only for that field, and
    // bareValue() uses it to search that field alone.
    Choice valueChoice(const std::string& value, WORD field) const {
        Choice c;
        c.label = value;
        c.canonical = value;
        Token t;
        t.kind = Token::Kind::Value;
        t.text = value;
        t.value = value;
        t.field = field;
        c.tokens.push_back(std::move(t));
        return c;
    }
    Expectation words(Prompt prompt, std::initializer_list<Word> ws, bool mayEnd) const {
        return words(prompt, std::vector<Word>(ws), mayEnd);
    }
    Expectation words(Prompt prompt, const std::vector<Word>& ws, bool mayEnd) const {
        Expectation e;
        // Where the question may already end, the prompt is More, whatever prompt the caller
        // passed.
        e.prompt = mayEnd ? Prompt::More : prompt;
        for (const Word w : ws)
            e.choices.push_back(wordChoice(w));
        endable(e, mayEnd);
        return e;
    }
    void endable(Expectation& e, bool mayEnd) const {
        if (!mayEnd)
            return;
        e.mayEnd = true;
        e.choices.push_back(wordChoice(Word::End));
    }
    template <typename Fit> Expectation fieldsExpected(Fit&& fit) const {
        Expectation e;
        e.prompt = Prompt::Field;
        e.fieldChoices = true;
        for (const FieldInfo& f : C.fields())
            if (fit(f))
                e.choices.push_back(fieldChoice(f));
        return e;
    }
    // A field: chosen or typed, else what is offered; refused when none fits.
    template <typename Fit> const FieldInfo& field(Fit&& fit) {
        skipFillers();
        if (atEnd()) {
            Expectation e = fieldsExpected(fit);
            // An empty list of choices would leave the user stuck, for example when each field has
            // already been used.
            if (e.choices.empty())
                refuse();
            expect(std::move(e));
        }
        const auto [f, n] = matchField(mAt, fit);
        if (!f)
            refuse();
        mAt += n;
        return *f;
    }

    // ---- the whole question
    void question() {
        // Nothing entered yet: either free typing is asked for, or the opening phrases are
        // offered, each label led by its shortcut key.
        if (atEnd()) {
            if (mTypedStart) {
                Expectation e;
                e.prompt = Prompt::Question;
                e.typed = kTypedQuestion;
                expect(std::move(e));
            }
            Expectation e;
            e.prompt = Prompt::Start;
            e.keys = true;
            for (const auto& [w, phrase] : L.starts) {
                Choice c;
                c.label = std::string(1, phrase.key) + phrase.text;
                c.canonical = phrase.text;
                c.key = phrase.key;
                Token t;
                t.kind = Token::Kind::Element;
                t.element = w;
                t.text = phrase.text;
                c.tokens.push_back(std::move(t));
                e.choices.push_back(std::move(c));
            }
            expect(std::move(e));
        }
        // Filler is only a placeholder here; a length of 0 means that no opening matched.
        Word start = Word::Filler;
        std::size_t length = 0;
        const Token& t = peek();
        if (t.kind == Token::Kind::Element && IsStart(t.element)) {
            start = t.element;
            length = 1;
        } else {
            // The longest opening phrase wins, as with fields and grammar words.
            for (const auto& [w, phrase] : L.starts) {
                const std::size_t n = matchKeys(mAt, phrase.keys);
                if (n > length) {
                    start = w;
                    length = n;
                }
            }
        }
        if (length == 0)
            refuse();
        mAt += length;
        // Each branch reads the rest of its question and either returns or throws Stop. Tokens
        // left over after a return are refused in run().
        switch (start) {
        case Word::Show:
            show();
            break;
        case Word::Sort:
            // A question that opens with sorting is a show question without conditions, so it
            // shares the show action.
            mOut.answer.action = kActionShow;
            order(false);
            accept(Word::End);
            break;
        case Word::GoTo:
            goTo();
            break;
        case Word::Add:
            add();
            break;
        case Word::Delete:
            remove();
            break;
        case Word::Change:
            change();
            break;
        case Word::Print:
            report(kActionPrint);
            break;
        case Word::Preview:
            report(kActionRun);
            break;
        case Word::Run:
            runTask();
            break;
        default:
            refuse();
        }
    }

    // RECORDS: a records word or the database's own name.
    void records() {
        skipFillers();
        if (atEnd()) {
            Expectation e;
            e.prompt = Prompt::Records;
            e.choices.push_back(wordChoice(Word::Records));
            if (!C.databaseNames().empty()) {
                // The name as a plural, as the records word is.
                const Phrase* plural = &C.databaseNames().front();
                for (const Phrase& p : C.databaseNames())
                    if (p.text.back() == 's' || p.text.back() == 'S')
                        plural = &p;
                const Phrase& name = *plural;
                Choice c;
                c.label = name.text;
                c.canonical = name.text;
                Token tk;
                // The name is offered as a plain word with its key, so choosing it matches just as
                // typing it does. One key is enough, since the catalogue takes no name with a
                // blank.
                tk.kind = Token::Kind::Word;
                tk.text = name.text;
                tk.key = name.keys.front();
                c.tokens.push_back(std::move(tk));
                e.choices.push_back(std::move(c));
            }
            expect(std::move(e));
        }
        if (const std::size_t n = matchWord(mAt, Word::Records)) {
            mAt += n;
            return;
        }
        for (const Phrase& p : C.databaseNames())
            if (const std::size_t n = matchKeys(mAt, p.keys)) {
                mAt += n;
                return;
            }
        refuse();
    }

    // ---- show, find, list
    void show() {
        mOut.answer.action = kActionShow;
        records();
        bool conditionsTaken = false, sorted = false;
        for (;;) {
            if (atEnd())
                expect(words(Prompt::More, showFollow(conditionsTaken, sorted), true));
            if (accept(Word::End))
                return;
            if (!conditionsTaken && !sorted && accept(Word::Where)) {
                conditions(false, showFollow(true, false));
                conditionsTaken = true;
                continue;
            }
            if (!sorted && accept(Word::Sorted)) {
                order(true);
                sorted = true;
                continue;
            }
            if (accept(Word::In)) {
                // "in the form NAME", or a bare value.
                if (accept(Word::Form)) {
                    formName();
                    return;
                }
                // After conditions or an order, "in" can only lead to a form, because a bare value
                // would be a second set of conditions.
                if (conditionsTaken || sorted) {
                    if (atEnd())
                        expect(words(Prompt::Words, {Word::Form}, false));
                    refuse();
                }
                conditions(true, showFollow(true, false));
                conditionsTaken = true;
                continue;
            }
            refuse();
        }
    }

    // The words that may follow in a show question, the end among them.
    static std::vector<Word> showFollow(bool conditionsTaken, bool sorted) {
        std::vector<Word> out;
        if (!conditionsTaken && !sorted)
            out = {Word::Where, Word::In, Word::Sorted};
        else if (!sorted)
            out = {Word::In, Word::Sorted};
        else
            out = {Word::In};
        return out;
    }

    // The form is the last part of a show question, so an end must follow its name.
    void formName() {
        const WORD kinds[] = {kKindForm};
        mOut.answer.form = storedName(kinds).name;
        // Nothing follows the form but the end.
        if (atEnd())
            expect(words(Prompt::More, {}, true));
        if (!accept(Word::End))
            refuse();
    }

    // ---- conditions
    struct FieldTerms {
        WORD field = 0;
        std::vector<std::string> terms;
    };

    // Conditions after where (a field first) or after in (a bare value
    // first). `bare` true: the first condition is a bare value.
    // `follow`: the words that may come after them (the end too).
    void conditions(bool bare, const std::vector<Word>& follow) {
        // Holds one entry per field. The criteria go into the answer only when the list is
        // complete, because later terms may still join the last field.
        std::vector<FieldTerms> fields;
        // Stays empty while there is one field. The first joining word between fields sets it, and
        // the later ones must agree with it.
        std::optional<bool> anyField; // "or" (true) or "and" (false) across fields
        if (bare)
            fields.push_back(bareValue());
        else
            fields.push_back(fieldCondition());
        for (;;) {
            if (atEnd()) {
                // The joining words come first, then whatever the calling question allows after
                // its conditions.
                std::vector<Word> next{Word::And, Word::Or};
                next.insert(next.end(), follow.begin(), follow.end());
                expect(words(Prompt::More, next, true));
            }
            // "or" before a value or a comparison: a term of the same field;
            // before a field (or "where"): another field.
            const std::size_t before = mAt;
            const bool orWord = accept(Word::Or);
            const bool andWord = !orWord && accept(Word::And);
            if (!orWord && !andWord)
                break;
            if (atEnd()) {
                // Offer the words that go on: another field, or (after "or")
                // a comparison on the same field.
                Expectation e;
                e.prompt = Prompt::Words;
                e.choices.push_back(wordChoice(Word::Where));
                if (orWord) {
                    const FieldInfo* f = C.field(fields.back().field);
                    // A comparison may follow only "or", since further terms for the same field
                    // are alternatives.
                    for (const Word w : comparisonWords(f ? f->type : DBTYPE_TEXT))
                        e.choices.push_back(wordChoice(w));
                }
                expect(std::move(e));
            }
            const bool whereWord = accept(Word::Where);
            // A field is looked for before a value, so a word after "or" that is a field's label
            // starts a new condition. The match only looks ahead; fieldCondition() reads the field
            // again.
            const auto [other, n] =
                matchField(mAt, [](const FieldInfo& f) { return f.searchable; });
            if (whereWord || other) {
                const std::size_t at = mAt;
                // A and B or C across fields has no single reading in the answer, which holds one
                // flag for the whole list. The refusal points at the joining word that disagrees.
                if (anyField && *anyField != orWord) {
                    // "and" and "or" mixed across fields.
                    mAt = before;
                    refuse();
                }
                anyField = orWord;
                FieldTerms next = fieldCondition();
                // A field may have only one criteria text, so naming it again is refused at its
                // second mention.
                for (const FieldTerms& f : fields)
                    if (f.field == next.field) {
                        mAt = at;
                        refuse();
                    }
                fields.push_back(std::move(next));
                continue;
            }
            if (andWord) {
                // Two conditions on one field joined by "and".
                refuse();
            }
            // The last field came from the catalogue, through field() or through the holders, so
            // the lookup finds it.
            const FieldInfo* f = C.field(fields.back().field);
            fields.back().terms.push_back(comparison(*f));
        }
        // City with the terms Paris and Rome becomes "Paris or Rome". A value that contains the
        // word "or" was quoted by CriteriaValue, so it can't be taken for the joint between two
        // terms.
        for (FieldTerms& f : fields) {
            std::string criteria;
            for (const std::string& t : f.terms)
                criteria += (criteria.empty() ? "" : " or ") + t;
            mOut.answer.criteria.emplace_back(f.field, std::move(criteria));
        }
        if (anyField && *anyField)
            mOut.answer.anyField = true;
    }

    // Decides only what is offered. A date field gets is, not, after, before, at least, at most
    // and between; a yes/no field gets is and not. What is typed is judged in comparison().
    static std::vector<Word> comparisonWords(WORD type) {
        std::vector<Word> out{Word::Is, Word::Not};
        if (Textual(type)) {
            out.push_back(Word::Contains);
            out.push_back(Word::Starts);
            out.push_back(Word::Ends);
        }
        if (Orderable(type)) {
            if (Temporal(type)) {
                out.push_back(Word::After);
                out.push_back(Word::Before);
            } else {
                out.push_back(Word::Over);
                out.push_back(Word::Under);
            }
            out.push_back(Word::AtLeast);
            out.push_back(Word::AtMost);
            out.push_back(Word::Between);
        }
        return out;
    }

    // The reference from field() is used at once for the comparison, so the term is built for the
    // type of the field just read.
    FieldTerms fieldCondition() {
        const FieldInfo& f = field([](const FieldInfo& x) { return x.searchable; });
        FieldTerms out;
        out.field = f.id;
        out.terms.push_back(comparison(f));
        return out;
    }

    FieldTerms bareValue() {
        // Kept so that a value found nowhere is refused at its own place and not after it.
        const std::size_t at = mAt;
        skipFillers();
        std::string value;
        WORD chosen = 0;
        if (atEnd()) {
            Expectation e;
            e.prompt = Prompt::Text;
            e.typed = kTypedText;
            expect(std::move(e));
        }
        // A chosen value brings its field along, which narrows the search to that field. A typed
        // value leaves chosen at 0 and is searched in the searchable text and keyword fields.
        if (peek().kind == Token::Kind::Value) {
            value = peek().value;
            chosen = peek().field;
            ++mAt;
        } else {
            value = typedValue(false);
        }
        if (value.empty()) {
            mAt = at;
            refuse();
        }
        std::vector<WORD> candidates;
        for (const FieldInfo& f : C.fields())
            if (f.searchable && Textual(f.type) && (chosen == 0 || f.id == chosen))
                candidates.push_back(f.id);
        // This may scan the records. The parser starts from the first token each time, so later
        // steps of the question ask again and are answered from the cache while the database is
        // unchanged.
        const std::vector<WORD> holders = C.holders(value, candidates);
        if (holders.empty()) {
            mAt = at;
            // Moves past the fillers so that the refusal points at the value itself.
            skipFillers();
            refuse();
        }
        WORD field = holders.front();
        // Paris held by both City and Birthplace can't be settled here, so the user picks one.
        // With a single holder no question is asked and no further token is read.
        if (holders.size() > 1) {
            if (atEnd()) {
                Expectation e;
                e.prompt = Prompt::Pick;
                e.promptArgument = value;
                e.fieldChoices = true;
                for (const WORD id : holders) {
                    Choice c = fieldChoice(*C.field(id));
                    c.tokens.front().kind = Token::Kind::Pick;
                    e.choices.push_back(std::move(c));
                }
                expect(std::move(e));
            }
            const Token& t = peek();
            // The pick must be one of the holders; another field's token is refused even if that
            // field exists.
            if ((t.kind != Token::Kind::Pick && t.kind != Token::Kind::Field) ||
                std::find(holders.begin(), holders.end(), t.field) == holders.end())
                refuse();
            field = t.field;
            ++mAt;
        }
        FieldTerms out;
        out.field = field;
        // The value is searched as it stands, without wildcards, so the term matches what the
        // holders lookup tested.
        out.terms.push_back(CriteriaValue(value));
        return out;
    }

    // Whether the element or phrase at `at` may carry the question on after
    // a typed value: its end is there.
    bool goesOn(std::size_t at, bool inRange) const {
        static constexpr Word kOn[] = {Word::And,        Word::Or,        Word::Sorted,
                                       Word::Then,       Word::For,       Word::In,
                                       Word::Descending, Word::Ascending, Word::End};
        // Inside a range only the word before the upper value ends the lower one, so words such as
        // the one for sorting stay part of the value there.
        if (inRange)
            return matchWord(at, Word::And) != 0;
        for (const Word w : kOn)
            if (matchWord(at, w))
                return true;
        return false;
    }

    // A typed value: a quoted text whole, else the words up to where the
    // question can go on. Empty when none was typed.
    std::string typedValue(bool inRange) {
        // A value that contains one of the words that carry the question on has to be quoted,
        // since the unquoted form stops in front of that word. If the first word is already such a
        // word, nothing is read and the empty result makes the callers refuse.
        if (atEnd())
            return {};
        if (peek().kind == Token::Kind::Quoted)
            return T[mAt++].text;
        std::string out;
        while (!atEnd() && peek().kind == Token::Kind::Word && !goesOn(mAt, inRange)) {
            // Blanks typed between two words are kept as they were, so "New  York" keeps both and
            // is compared in that form.
            if (!out.empty())
                out += peek().space.empty() ? " " : peek().space;
            out += peek().text;
            ++mAt;
        }
        return out;
    }

    // What may be given at a value of the field: its stored values or typed
    // text by its type (yes/no fields their two words).
    Expectation valueExpected(const FieldInfo& f, std::initializer_list<Word> extra, bool lists) {
        Expectation e;
        for (const Word w : extra)
            e.choices.push_back(wordChoice(w));
        if (f.type == DBTYPE_YESNO) {
            e.prompt = Prompt::Value;
            e.choices.push_back(wordChoice(Word::Yes));
            e.choices.push_back(wordChoice(Word::No));
            return e;
        }
        if (lists && Textual(f.type)) {
            const auto& values = C.values(f.id);
            if (values) {
                e.prompt = Prompt::Value;
                e.ordered = true;
                for (const std::string& v : *values)
                    e.choices.push_back(valueChoice(v, f.id));
                return e;
            }
        }
        // Typing goes without a list of choices, so the extra words collected above are dropped
        // again.
        e.choices.clear();
        const TypedValue typed = TypedValueOf(f.type);
        e.prompt = typed.prompt;
        e.typed = typed.state;
        return e;
    }

    // One value of the field: chosen or typed, read by its type. `lists`:
    // the stored values are offered. Answers the value as typed.
    std::string value(const FieldInfo& f, bool lists, bool inRange = false) {
        if (atEnd())
            expect(valueExpected(f, {}, lists));
        const std::size_t at = mAt;
        std::string v;
        // Whatever phrase was used, the answer gets the fixed word yes or no. Other texts for a
        // yes/no field go on to the parse test below.
        if (f.type == DBTYPE_YESNO) {
            if (accept(Word::Yes))
                return "yes";
            if (accept(Word::No))
                return "no";
        }
        const Token& t = peek();
        // A value chosen for another field doesn't pass here. typedValue() then reads nothing,
        // because the token is not a word, and the value is refused.
        if (t.kind == Token::Kind::Value && t.field == f.id) {
            ++mAt;
            v = t.value;
        } else {
            v = typedValue(inRange);
        }
        // Text and keyword values are taken as they are; other types must read as a value under
        // the database's settings. The cursor goes back so that the refusal marks the start of the
        // value.
        if (v.empty() || (!Textual(f.type) && !C.parses(f.type, v))) {
            mAt = at;
            refuse();
        }
        return v;
    }

    // A comparison of the field and its value: the criteria of one term.
    std::string comparison(const FieldInfo& f) {
        const std::size_t start = mAt;
        // The word for "is" is optional in front of the other comparisons: with or without it,
        // over and 5 give ">5".
        const bool is = accept(Word::Is);
        if (atEnd()) {
            if (is)
                expect(valueExpected(f, {Word::Not, Word::Empty}, true));
            Expectation e;
            e.prompt = Prompt::Comparison;
            for (const Word w : comparisonWords(f.type))
                e.choices.push_back(wordChoice(w));
            e.choices.push_back(wordChoice(Word::Empty));
            expect(std::move(e));
        }
        std::string term;
        if (accept(Word::Not)) {
            if (atEnd())
                expect(valueExpected(f, {Word::Empty}, true));
            // "=" alone finds empty fields and "<>" alone finds filled ones; neither takes a
            // value.
            if (accept(Word::Empty))
                term = "<>";
            else
                term = "not " + CriteriaValue(value(f, true));
        } else if (accept(Word::Empty)) {
            term = "=";
        } else if (accept(Word::Between)) {
            // 5 and 10 give "5..10". Each bound is read and checked by itself, and the lower one
            // with inRange set so that it stops only at the joining word.
            const std::string low = value(f, false, true);
            if (atEnd())
                expect(words(Prompt::Words, {Word::And}, false));
            if (!accept(Word::And))
                refuse();
            const std::string high = value(f, false);
            term = CriteriaValue(low) + ".." + CriteriaValue(high);
        } else {
            const Comparison* found = nullptr;
            for (const Comparison& c : kComparisons)
                if (accept(c.word)) {
                    found = &c;
                    break;
                }
            if (found) {
                // Patterns apply to text, so contains, starts and ends are refused for numbers,
                // dates and the like, although the typed words were recognised.
                const bool wild = found->word == Word::Contains || found->word == Word::Starts ||
                                  found->word == Word::Ends;
                if (wild && !Textual(f.type)) {
                    mAt = start;
                    refuse();
                }
                // The wildcard stands outside any quotes that CriteriaValue adds, so a star typed
                // within the value stays an ordinary character.
                term = std::string(found->before) + CriteriaValue(value(f, false)) + found->after;
            } else {
                term = CriteriaValue(value(f, true));
            }
        }
        // The criteria language has the last word on each finished term. The place it answers
        // counts within the term and not in tokens, so the refusal marks the start of the
        // comparison instead.
        if (const std::size_t fault = C.criteriaFault(f.id, term)) {
            (void)fault;
            mAt = start;
            refuse();
        }
        return term;
    }

    // ---- the order; `inShow`: a form may follow.
    void order(bool inShow) {
        std::vector<std::pair<WORD, bool>> levels;
        for (;;) {
            // Fields already used as a level don't fit, so they are neither offered nor accepted
            // again. When none is left at the end of the tokens, field() refuses.
            const FieldInfo& f = field([&](const FieldInfo& x) {
                if (!x.searchable)
                    return false;
                for (const auto& [id, d] : levels)
                    if (id == x.id)
                        return false;
                return true;
            });
            bool descending = false, directed = false;
            if (accept(Word::Descending))
                descending = directed = true;
            else if (accept(Word::Ascending))
                directed = true;
            levels.emplace_back(f.id, descending);
            // Stored before each possible stop, so an unfinished question already carries the
            // levels read so far.
            mOut.answer.sort = levels;
            if (atEnd()) {
                std::vector<Word> next{Word::Then};
                // A direction is offered only while none was given. Without one the level is
                // ascending.
                if (!directed)
                    next.push_back(Word::Descending);
                if (inShow)
                    next.push_back(Word::In);
                expect(words(Prompt::More, next, true));
            }
            if (!accept(Word::Then))
                return;
        }
    }

    // ---- go to
    void goTo() {
        mOut.answer.action = kActionMove;
        // Pairs each word with its code for item 9. No code is 0, so a move of 0 below means that
        // no word matched.
        static constexpr std::pair<Word, BYTE> kMoves[] = {{Word::First, kMoveFirst},
                                                           {Word::Last, kMoveLast},
                                                           {Word::Next, kMoveNext},
                                                           {Word::Previous, kMovePrevious}};
        skipFillers();
        if (atEnd())
            expect(
                words(Prompt::Words, {Word::First, Word::Last, Word::Next, Word::Previous}, false));
        BYTE move = 0;
        for (const auto& [w, code] : kMoves)
            if (accept(w)) {
                move = code;
                break;
            }
        if (move == 0)
            refuse();
        if (atEnd())
            expect(words(Prompt::Words, {Word::Record, Word::Field}, false));
        BYTE scope = 0;
        if (accept(Word::Record))
            scope = kMoveRecords;
        else if (accept(Word::Field))
            scope = kMoveFields;
        else
            refuse();
        // A move travels in the task fields: next record sets taskKind 4 and taskSecond 2, and the
        // name stays empty.
        mOut.answer.task = true;
        mOut.answer.taskKind = move;
        mOut.answer.taskSecond = scope;
        // The end is optional here, because the question is already complete without it.
        accept(Word::End);
    }

    // ---- add
    void add() {
        mOut.answer.action = kActionAdd;
        records();
        if (atEnd())
            expect(words(Prompt::Words, {Word::With}, false));
        if (!accept(Word::With) && !accept(Word::Where))
            refuse();
        // Reads one field and its value per round. Values keep the form they were typed in, unlike
        // in change(), which stores expressions.
        for (;;) {
            const FieldInfo& f = field([&](const FieldInfo& x) {
                if (!x.writable || x.type == DBTYPE_PICTURE)
                    return false;
                // A record takes one value per field, so a field that already has one no longer
                // fits.
                for (const auto& [id, v] : mOut.answer.values)
                    if (id == x.id)
                        return false;
                return true;
            });
            mOut.answer.values.emplace_back(f.id, value(f, false));
            if (atEnd())
                expect(words(Prompt::More, {Word::And}, true));
            if (accept(Word::End))
                return;
            if (!accept(Word::And))
                refuse();
        }
    }

    // ---- delete
    void remove() {
        mOut.answer.action = kActionDelete;
        skipFillers();
        // Two ways lead on: the current record, marked in the answer, or the records that meet
        // conditions.
        if (atEnd()) {
            Expectation e;
            e.prompt = Prompt::Records;
            e.choices.push_back(wordChoice(Word::This));
            e.choices.push_back(wordChoice(Word::Records));
            expect(std::move(e));
        }
        if (accept(Word::This)) {
            if (atEnd())
                expect(words(Prompt::Words, {Word::Record}, false));
            // The plural records word is accepted in place of the singular one, and the next step
            // also skips it where it follows the singular.
            if (!accept(Word::Record) && matchWord(mAt, Word::Records) == 0)
                refuse();
            if (matchWord(mAt, Word::Records))
                mAt += matchWord(mAt, Word::Records);
            mOut.answer.mark = true;
            accept(Word::End);
            return;
        }
        records();
        recordConditions();
        // Set for deletions by conditions, not for the current record. AnswerBlock doesn't write
        // it, so a caller finds it only in the Answer.
        mOut.answer.asks = true;
    }

    // Conditions that must be given: after where or a bare value after in.
    void recordConditions() {
        if (atEnd())
            expect(words(Prompt::Words, {Word::Where, Word::In}, false));
        if (accept(Word::Where))
            conditions(false, {});
        else if (accept(Word::In))
            conditions(true, {});
        else
            refuse();
        if (atEnd())
            expect(words(Prompt::More, {}, true));
        if (!accept(Word::End))
            refuse();
    }

    // ---- change
    void change() {
        mOut.answer.action = kActionChange;
        // Collects the new values before the records are named. The word for "for" leaves the
        // loop, the word for "and" starts the next field.
        for (;;) {
            const FieldInfo& f = field([&](const FieldInfo& x) {
                if (!x.writable || x.type == DBTYPE_PICTURE)
                    return false;
                for (const auto& [id, v] : mOut.answer.values)
                    if (id == x.id)
                        return false;
                return true;
            });
            if (atEnd())
                expect(words(Prompt::Words, {Word::To}, false));
            if (!accept(Word::To))
                refuse();
            // An unquoted value stops in front of the words for "and" and "for", which is how the
            // loop gets to see them.
            const std::string v = value(f, false);
            mOut.answer.values.emplace_back(f.id, Expression(f.type, v));
            if (atEnd())
                expect(words(Prompt::Words, {Word::And, Word::For}, false));
            if (accept(Word::For))
                break;
            if (!accept(Word::And))
                refuse();
        }
        records();
        recordConditions();
        mOut.answer.asks = true;
    }

    // A value given by a change, as an expression of the program language.
    static std::string Expression(WORD type, const std::string& value) {
        switch (type) {
        case DBTYPE_NUMBER:
        case DBTYPE_MONEY:
        case DBTYPE_YESNO:
            return value;
        default: {
            std::string out = "\"";
            for (const char c : value)
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            return out + "\"";
        }
        }
    }

    // ---- reports and tasks
    void report(BYTE action) {
        mOut.answer.action = action;
        skipFillers();
        if (atEnd())
            expect(words(Prompt::Words, {Word::Report, Word::Labels}, false));
        std::vector<WORD> kinds;
        if (accept(Word::Report))
            kinds = {kKindFreeFormReport, kKindColumnarReport};
        else if (accept(Word::Labels))
            kinds = {kKindLabels};
        else
            refuse();
        task(kinds);
    }

    void runTask() {
        mOut.answer.action = kActionRun;
        skipFillers();
        if (atEnd())
            expect(words(Prompt::Words, {Word::Retrieve, Word::Update, Word::Export, Word::Script},
                         false));
        static constexpr std::pair<Word, WORD> kTasks[] = {{Word::Retrieve, kKindRetrieve},
                                                           {Word::Update, kKindUpdate},
                                                           {Word::Export, kKindExport},
                                                           {Word::Script, kKindScript}};
        // The word decides the stored kind, so the name that follows is searched among items of
        // that kind alone.
        for (const auto& [w, kind] : kTasks)
            if (accept(w)) {
                const WORD kinds[] = {kind};
                task(kinds);
                return;
            }
        refuse();
    }

    // Takes the kind from the item found, since a report may be of either of two kinds. The kinds
    // used here, 8 to 25, fit the single byte.
    void task(std::span<const WORD> kinds) {
        const StoredName n = storedName(kinds);
        mOut.answer.task = true;
        mOut.answer.taskKind = static_cast<BYTE>(n.kind);
        mOut.answer.taskSecond = 0;
        mOut.answer.taskName = n.name;
        accept(Word::End);
    }

    // A stored item's name: chosen, or typed words naming one.
    StoredName storedName(std::span<const WORD> kinds) {
        // The names are read anew, so the result is returned as a copy and doesn't depend on this
        // list.
        const std::vector<StoredName> names = C.names(kinds);
        if (atEnd()) {
            Expectation e;
            // With no names to offer, the user is asked to type one instead of seeing an empty
            // list.
            if (names.empty()) {
                e.prompt = Prompt::TypedName;
                e.typed = kTypedName;
            } else {
                e.prompt = Prompt::Name;
                e.ordered = true;
                for (const StoredName& n : names) {
                    Choice c;
                    c.label = n.name;
                    c.canonical = n.name;
                    Token t;
                    t.kind = Token::Kind::Name;
                    t.text = n.name;
                    t.itemKind = n.kind;
                    c.tokens.push_back(std::move(t));
                    e.choices.push_back(std::move(c));
                }
            }
            expect(std::move(e));
        }
        const Token& t = peek();
        if (t.kind == Token::Kind::Name) {
            // A chosen name must still be among the usable items, and its kind must agree, because
            // two items of different kinds may share a name.
            for (const StoredName& n : names)
                if (n.kind == t.itemKind && Collation::Compare(n.name, t.text) == 0) {
                    ++mAt;
                    return n;
                }
            refuse();
        }
        if (t.kind == Token::Kind::Quoted) {
            // A quoted name has to match whole. Among equal names of different kinds the first in
            // the list is taken.
            for (const StoredName& n : names)
                if (Collation::Compare(n.name, t.text) == 0) {
                    ++mAt;
                    return n;
                }
            refuse();
        }
        const StoredName* best = nullptr;
        std::size_t length = 0;
        for (const StoredName& n : names) {
            // Unquoted words take the longest name they spell out: with the items "Sales" and
            // "Sales by Month", typing "sales by month" finds the second.
            const std::size_t k = matchKeys(mAt, n.keys);
            if (k > length) {
                best = &n;
                length = k;
            }
        }
        if (!best)
            refuse();
        mAt += length;
        return *best;
    }

    const Language& L;
    Catalogue& C;
    std::span<const Token> T;
    // Matters only while there are no tokens: it chooses between free typing and the list of
    // openings.
    bool mTypedStart;
    // Index of the next unread token, and the place a refusal reports. It may equal the token
    // count.
    std::size_t mAt = 0;
    // Filled as parsing goes on, so parts of the answer are present before the question is known
    // to be valid.
    Outcome mOut;
};

// Tells whether a value written bare would be read as criteria syntax. An empty value, outer
// blanks, quotes, wildcards, "..", and a leading <, > or = call for quotes.
bool NeedsQuotes(std::string_view value) {
    if (value.empty() || value.front() == ' ' || value.back() == ' ')
        return true;
    if (value.find_first_of("\"*?") != std::string_view::npos ||
        value.find("..") != std::string_view::npos)
        return true;
    if (value.front() == '<' || value.front() == '>' || value.front() == '=')
        return true;
    // A word "or" standing alone, or "not" first, reads as the language's.
    std::size_t start = 0;
    bool first = true;
    while (start <= value.size()) {
        std::size_t end = value.find(' ', start);
        if (end == std::string_view::npos)
            end = value.size();
        const std::string_view word = value.substr(start, end - start);
        // "Smith or Jones" and "not known" need quotes; "why not" and "orange" don't, since "not"
        // counts only as the first word and "or" only as a whole word.
        if (IsCriteriaWord(word, "OR") || (first && IsCriteriaWord(word, "NOT")))
            return true;
        first = false;
        start = end + 1;
    }
    return false;
}

// Writes the low byte first: 25 becomes the bytes 25 and 0. Both bytes must already exist in
// `out`, as it overwrites and doesn't append.
void PutWord(std::string& out, std::size_t at, std::size_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

} // namespace

// Blanks are kept as the leading space of the next token, and blanks at the end of the text give
// no token. The word, comma and quote branches each take at least one character, so the loop moves
// on.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = at;
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            ++at;
        if (at >= text.size())
            break;
        Token t;
        t.space = std::string(text.substr(begin, at - begin));
        t.at = at;
        if (text[at] == '"') {
            const std::size_t quote = at++;
            std::string inside;
            bool closed = false;
            while (at < text.size()) {
                if (text[at] == '"') {
                    // A doubled quote stands for one quote within the text: "a ""b"" c" in quotes
                    // reads as a "b" c.
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        inside += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                inside += text[at++];
            }
            // Reports where the quote opened, as a character offset into the text, since the
            // missing end has no place of its own.
            if (!closed)
                throw TypedError{quote};
            t.kind = Token::Kind::Quoted;
            t.text = std::move(inside);
            t.key = WordKey(t.text);
        } else if (text[at] == ',') {
            t.kind = Token::Kind::Word;
            t.text = ",";
            t.key = WordKey(t.text);
            ++at;
        } else {
            const std::size_t start = at;
            // A comma or a quote also ends a word, so Rome,Paris gives three tokens, the last two
            // with no space before them.
            while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' &&
                   text[at] != '\n' && text[at] != ',' && text[at] != '"')
                ++at;
            t.kind = Token::Kind::Word;
            t.text = std::string(text.substr(start, at - start));
            t.key = WordKey(t.text);
        }
        out.push_back(std::move(t));
    }
    return out;
}

Outcome Parse(const Language& language, Catalogue& catalogue, std::span<const Token> tokens,
              bool typedStart) {
    return Parser(language, catalogue, tokens, typedStart).run();
}

// Makes a criteria term that stands for the value itself. Plain values stay bare; in the others
// the quotes are doubled and the whole is wrapped, so O"K becomes "O""K".
std::string CriteriaValue(std::string_view value) {
    if (!NeedsQuotes(value))
        return std::string(value);
    std::string out = "\"";
    for (const char c : value)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Builds a 24-byte head and appends only the items the answer has; the index entry of an absent
// item stays 0. Going to the next record gives 28 bytes: the head, then 9, 4, 2 and the zero that
// closes the empty name.
std::string AnswerBlock(const Answer& answer) {
    std::string out(kHeadSize, '\0');
    PutWord(out, kActionOffset, answer.action);
    // Must run before the item's contents are added, because it records where they start.
    // Positions count from 1: the first item after the head stands at 25, and item 3 keeps its
    // position in bytes 4 and 5.
    auto item = [&](BYTE n) {
        PutWord(out, 2u * (n - 1u), out.size() + 1);
        out += static_cast<char>(n);
    };
    if (!answer.criteria.empty()) {
        item(kItemRetrieve);
        out += static_cast<char>(answer.anyField ? kRetrieveAnyField : 0);
        // Keyed by field, so a second text for the same field would replace the first. The parser
        // lets a field in only once, in the criteria as in the values.
        ObjectTexts texts;
        for (const auto& [field, criteria] : answer.criteria)
            texts[field] = criteria;
        out += WriteObjectData(kOwnerRetrieve, texts);
    }
    if (!answer.sort.empty()) {
        item(kItemSort);
        // Each level takes four bytes: the field id, D or A, and a zero. Field 3 descending and
        // then 5 ascending make eight bytes, and a zero id closes the list.
        for (const auto& [field, descending] : answer.sort) {
            PutLe16(out, field);
            out += descending ? "D" : "A";
            out += '\0';
        }
        PutLe16(out, 0);
    }
    if (!answer.values.empty()) {
        item(kItemValues);
        out += static_cast<char>(kValuesNoOptions);
        ObjectTexts texts;
        for (const auto& [field, v] : answer.values)
            texts[field] = v;
        out += WriteObjectData(kOwnerValues, texts);
    }
    if (!answer.form.empty()) {
        item(kItemText);
        // Two zero bytes stand between the item number and the form's name.
        out += std::string(2, '\0');
        out += answer.form;
        out += '\0';
    }
    if (answer.mark)
        item(kItemMark);
    // Serves both stored tasks and moves. For a move the first byte is the direction, the second
    // the scope, and the name is empty.
    if (answer.task) {
        item(kItemTask);
        out += static_cast<char>(answer.taskKind);
        out += static_cast<char>(answer.taskSecond);
        out += answer.taskName;
        out += '\0';
    }
    static_assert(kItemIndexCount * 2 == kActionOffset);
    return out;
}

} // namespace dbeng::assistant
