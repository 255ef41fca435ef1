#pragma once
// The query assistant's grammar: a question as tokens (the words typed, the
// choices taken) read from its start by a deterministic parser over the
// language data and the database's labels, values and stored names. The
// parser answers the finished question, what may come next (the choices,
// or the kind of text to type), or the first token that fits nothing. It
// builds no SQL: the answer holds criteria in the engine's criteria
// language, which a search compiles with every value bound.
//
// The grammar (words of the language data; RECORDS is a records word or the
// database's own name, with or without "s"):
//   show|find|list RECORDS [conditions] [sorted by ORDER] [in the form NAME]
//   sort by ORDER
//   go to [the] first|last|next|previous record|field
//   add [a] RECORDS with FIELD VALUE {and FIELD VALUE}
//   delete this record | delete RECORDS conditions
//   change FIELD to VALUE {and FIELD to VALUE} for RECORDS conditions
//   print|preview [the] report|labels NAME
//   run [the] retrieve spec|update|export|script NAME
// conditions: where|whose|with|who FIELD COMPARISON {and|or ...}, or a bare
// value after in|from|at: a text or keyword field's stored value, its field
// asked when several hold it. "or" before a value or a comparison joins
// terms of one field; before a field (or "or where") it joins fields, and
// then every field: option 2. "and" joins fields.
// COMPARISON: [is] VALUE, [is] not VALUE, is [not] empty, contains,
// starts with, ends with, over|after, under|before, at least, at most,
// between A and B. ORDER: FIELD [descending|ascending] {then FIELD ...}.
// A typed value ends where the question can go on; quotes keep it whole.

#include "platform/dbeng/assistant_language.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbeng::assistant {

class Catalogue;

inline constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

// One token of a question: a word typed (or a quoted text), or the meaning
// of a choice taken.
struct Token {
    enum class Kind : unsigned char {
        Word,    // a typed word: text, key
        Quoted,  // a typed quoted text, without its quotes
        Element, // a word of the grammar chosen: element, text
        Field,   // a field chosen: field
        Value,   // a value chosen: text shown, value (the criteria's), field
        Name,    // a stored name chosen: text, itemKind
        Pick,    // the field chosen for a bare value several fields hold
        End      // the question ends
    };
    Kind kind = Kind::Word;
    std::string text;
    std::string key;   // a typed word's key in the collation
    std::string value; // a chosen value's text in criteria and records
    std::string space; // the blanks typed before the word, inside its step
    Word element = Word::Filler;
    WORD field = 0;
    WORD itemKind = 0;
    // A typed token: its 0-based place in the text of its step.
    std::size_t at = kNoPlace;
};

// The tokens of a typed text (blanks separate words; a comma is a word of
// its own; "..." is one token, "" in it a quote). An unclosed quote throws
// TypedError at the quote.
struct TypedError {
    std::size_t at;
};
std::vector<Token> Tokenize(std::string_view text);

// One choice offered: what the list shows, what a script records and replay
// matches, and the tokens taking it adds.
struct Choice {
    std::string label;
    std::string second; // shown beside the label; empty for none
    std::string canonical;
    char key = 0;
    std::vector<Token> tokens;
};

// What may come next.
struct Expectation {
    Prompt prompt = Prompt::Words;
    std::string promptArgument; // for "%1" in the prompt
    // 0 while choices are offered; else the state code of the text to type
    // (kTyped... below).
    int typed = 0;
    std::vector<Choice> choices;
    bool mayEnd = false;       // the question may end here: (end) is offered last
    bool fieldChoices = false; // the choices are fields
    bool keys = false;         // each choice has a key character
    bool ordered = false;      // the choices are in the collation's order
};

// The state codes of typed text.
inline constexpr int kTypedQuestion = 15;
inline constexpr int kTypedText = 16;
inline constexpr int kTypedNumber = 17;
inline constexpr int kTypedDate = 18;
inline constexpr int kTypedTime = 19;
inline constexpr int kTypedName = 20;

// The finished question, as the answer block carries it.
struct Answer {
    BYTE action = 0;
    // Criteria by field id, in the criteria language.
    std::vector<std::pair<WORD, std::string>> criteria;
    bool anyField = false;
    // Sort levels in order: field id, descending.
    std::vector<std::pair<WORD, bool>> sort;
    // The values a new record takes (action 5: texts as typed) or a change
    // gives (action 6: expressions of the program language).
    std::vector<std::pair<WORD, std::string>> values;
    std::string form;
    bool mark = false; // item 8: the current record
    bool task = false; // item 9
    BYTE taskKind = 0;
    BYTE taskSecond = 0;
    std::string taskName;
    // The answer changes or deletes records: the front end asks first.
    bool asks = false;
};

// The answer codes of the answer block.
inline constexpr BYTE kActionPrint = 11;
inline constexpr BYTE kActionShow = 3;
inline constexpr BYTE kActionAdd = 5;
inline constexpr BYTE kActionChange = 6;
inline constexpr BYTE kActionDelete = 7;
inline constexpr BYTE kActionMove = 10;
inline constexpr BYTE kActionRun = 12;

struct Outcome {
    enum class Kind { Complete, Incomplete, Refused };
    Kind kind = Kind::Incomplete;
    Answer answer;
    Expectation expectation;
    // Refused: the token that fits nothing (tokens.size() for the end).
    std::size_t refused = 0;
};

// Reads the question. `typedStart`: with no tokens, the question is asked
// as typed text (else the starting words are offered). Throws EngineError
// for a failure of a lookup (DBERR_USERABORT when the user stopped one).
Outcome Parse(const Language& language, Catalogue& catalogue, std::span<const Token> tokens,
              bool typedStart);

// The answer block of an answer (the layout the front end's answer records
// read): the index of items 1 to 11, the action code at 22, the items.
std::string AnswerBlock(const Answer& answer);

// A value as criteria: as it is, or in quotes where the criteria language
// would read it otherwise.
std::string CriteriaValue(std::string_view value);

} // namespace dbeng::assistant
