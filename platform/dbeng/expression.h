#pragma once
// The engine's expression language: one lexer and parser for the criteria
// typed into a search's fields and for programs, into trees of the engine's
// own. The language is described once, in dbeng.h ("criteria and
// programs"). Parsing knows no field: criteria values stay texts here and
// are read by their field's type when a search is compiled
// (criteria_query.h); a program's field references stay labels until the
// program is bound to a database (program_interpreter.h).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbeng::expr {

// The longest criteria text of one field, in characters.
constexpr std::size_t kMaxCriteria = 240;

// A text that is no criteria or program: the 1-based position of the first
// character in error (one past the end when more was expected).
class SyntaxError : public std::runtime_error {
public:
    SyntaxError(std::size_t position, const std::string& text)
        : std::runtime_error(text), mPosition(position) {}
    std::size_t position() const { return mPosition; }

private:
    std::size_t mPosition;
};

// ---- the lexer ----------------------------------------------------------------------
enum class TokenKind {
    End,
    Word,     // criteria: a run of value characters; programs: a name
    Number,   // programs only: digits with one decimal point
    Quoted,   // "..." with "" for one quote; `text` holds it unquoted
    Label,    // programs only: [...], a field's label with blanks or signs
    Operator, // < <= > >= <> = .. and, in programs, + - * / & ( ) , ; :=
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t position = 0; // 1-based
    bool blankBefore = false;
};

// Criteria and programs share the lexer; they differ in what stops a word:
// criteria values hold every character but blanks, quotes and "..", while
// program names are letters, digits and "_" and every sign is an operator.
enum class LexMode { Criteria, Program };
std::vector<Token> Tokenize(std::string_view text, LexMode mode);

// ---- criteria -------------------------------------------------------------------------
// A value as typed: its characters (code page 1252) and, for each, whether
// it is a wildcard ("*" or "?" outside quotes).
struct Pattern {
    std::string text;
    std::vector<bool> wild;
    std::size_t position = 0; // where the value begins, 1-based
    bool hasWildcard() const;
    // The position of the first wildcard, 0 for none.
    std::size_t wildcardPosition() const;
};

enum class CriterionKind {
    Equal, // a value alone (or after "="): an exact or wildcard match
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    NotEqual,
    Range,    // A..B, both ends included
    Empty,    // "=" alone
    NotEmpty, // "<>" alone
    Not,      // "not" before a term
};

struct Criterion {
    CriterionKind kind = CriterionKind::Equal;
    Pattern value; // the value, the lower end of a range
    Pattern upper; // the upper end of a range
    std::unique_ptr<Criterion> operand;
};

// The terms of one field's criteria, any of which a value may meet.
struct Criteria {
    std::vector<Criterion> terms;
};

// Throws SyntaxError. An empty or blank text has no terms.
Criteria ParseCriteria(std::string_view text);

// ---- programs -------------------------------------------------------------------------
enum class NodeKind {
    Number, // value
    Text,   // text
    Field,  // text: the label as typed
    Unary,  // op "-" or "not", args[0]
    Binary, // op, args[0] and args[1]
    Call,   // text: the function name, args
};

struct Node {
    NodeKind kind = NodeKind::Number;
    std::string text; // a text, a label, a function name (upper case)
    std::string op;   // + - * / & = <> < <= > >= and or not
    double value = 0;
    std::size_t position = 0;
    std::vector<std::unique_ptr<Node>> args;
};

enum class StatementKind {
    Assign,  // target := expression
    If,      // if condition then ... [else ...] end
    Goto,    // goto label: the next field
    Message, // message expression
    Help,    // help expression
    Confirm, // confirm expression: the user is asked whether the value stands
    Refuse,  // refuse expression: the value is not taken
    Layout,  // layout expression: the form to show
    Ditto,   // ditto label: the field takes the previous record's value
    Value,   // an expression alone: the program's value (a derived column)
    Order,   // order n: the program's number; expression holds n (a Number)
};

struct Statement {
    StatementKind kind = StatementKind::Assign;
    std::string target; // the label of Assign, Goto and Ditto
    std::size_t position = 0;
    std::unique_ptr<Node> expression; // or the condition of If
    std::vector<Statement> then;
    std::vector<Statement> otherwise;
};

struct Program {
    std::vector<Statement> statements;
};

// Throws SyntaxError. An empty or blank text is an empty program.
Program ParseProgram(std::string_view text);

} // namespace dbeng::expr
