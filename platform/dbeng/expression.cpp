/*
 * Turns the texts of criteria and programs into trees, in two steps. Tokenize first cuts the whole
 * text into tokens closed by an End token; a parser then walks that list with one index, and End
 * is what stops its loops. Criteria become a flat list of terms, while programs go through
 * recursive descent with one method for each level of binding, the loosest first. The first error
 * throws a SyntaxError with its 1-based position, so a caller gets a complete tree or none. The
 * results hold their own strings and do not depend on the source text.
 */
#include "platform/dbeng/expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace dbeng::expr {

namespace {

bool IsBlank(char c) {
    // A line break inside a text comes as 0xFF 0x01; both bytes count as
    // blanks between words.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x01' || c == '\xFF';
}

// Beyond ASCII these are the letters of code page 1252; 0xD7 and 0xF7 are left out because they
// are the signs for multiplication and division. Digits count as well, but Tokenize tests for a
// number first, so a bare name cannot begin with one.
bool IsNameChar(char c) {
    // The character tests of the C library are undefined for negative values, which a plain char
    // above 0x7F can have.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A ||
           u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F;
}

// Only a to z change, which is enough for the keywords and function names; accented letters stay
// as typed.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The word must be given in capitals, since only the token's text is raised. Testing the kind
// keeps quoted text from acting as a keyword, so "or" in quotes can be searched for.
bool IsWord(const Token& t, const char* word) {
    return t.kind == TokenKind::Word && Upper(t.text) == word;
}

bool IsOp(const Token& t, const char* op) {
    return t.kind == TokenKind::Operator && t.text == op;
}

} // namespace

// The result holds at least the End token, even for an empty text. The order of the branches
// matters: ".." is tried before words and numbers, and the criteria branch comes before those that
// only programs use.
std::vector<Token> Tokenize(std::string_view text, LexMode mode) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (true) {
        bool blank = false;
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
            blank = true;
        }
        Token t;
        // For the End token this is the text's length plus one, the place where something more was
        // expected.
        t.position = i + 1;
        t.blankBefore = blank;
        if (i >= text.size()) {
            out.push_back(std::move(t));
            return out;
        }
        const char c = text[i];
        if (c == '"') {
            std::size_t j = i + 1;
            for (;;) {
                // The index i still stands on the opening quote here, so an unclosed text is
                // reported where it began.
                if (j >= text.size())
                    throw SyntaxError(i + 1, "The quoted text is not closed.");
                if (text[j] == '"') {
                    // Two quotes in a row stand for one and do not end the text: "a""b" takes six
                    // characters and yields the three characters a"b.
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        t.text += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                t.text += text[j++];
            }
            t.kind = TokenKind::Quoted;
            i = j + 1;
        } else if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            t.kind = TokenKind::Operator;
            t.text = "..";
            i += 2;
        } else if (c == '<' || c == '>' || c == '=' ||
                   (mode == LexMode::Program && c == ':' && i + 1 < text.size() &&
                    text[i + 1] == '=')) {
            t.kind = TokenKind::Operator;
            t.text = c;
            // The longer operator wins, so "<=" is one token and not "<" followed by "=". In
            // criteria a colon never gets here, and 12:30 stays one value.
            if (i + 1 < text.size() &&
                ((c == '<' && (text[i + 1] == '=' || text[i + 1] == '>')) ||
                 (c == '>' && text[i + 1] == '=') || (c == ':' && text[i + 1] == '=')))
                t.text += text[++i];
            ++i;
        } else if (mode == LexMode::Criteria) {
            std::size_t j = i;
            // A single point belongs to the word, so 3.5 is one token while 3..5 gives three.
            // Comparison signs do not stop the word either: they are operators only where a token
            // begins, and a<b is one word. The first character has passed the earlier branches, so
            // the loop takes at least one.
            while (j < text.size() && !IsBlank(text[j]) && text[j] != '"' &&
                   !(text[j] == '.' && j + 1 < text.size() && text[j + 1] == '.'))
                ++j;
            t.kind = TokenKind::Word;
            t.text = std::string(text.substr(i, j - i));
            i = j;
        } else if (c == '[') {
            // The first "]" ends the label, since there is no way to write one inside it.
            const std::size_t close = text.find(']', i + 1);
            if (close == std::string_view::npos)
                throw SyntaxError(i + 1, "The field label in brackets is not closed.");
            t.kind = TokenKind::Label;
            t.text = std::string(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < text.size() &&
                    std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            std::size_t j = i;
            bool point = false;
            // A second point ends the number: 1.2.3 gives 1.2 and then .3.
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                       (text[j] == '.' && !point))) {
                point = point || text[j] == '.';
                ++j;
            }
            t.kind = TokenKind::Number;
            t.text = std::string(text.substr(i, j - i));
            // A number too large for a real is no number.
            if (!std::isfinite(std::strtod(t.text.c_str(), nullptr)))
                throw SyntaxError(t.position, "The number is too large.");
            i = j;
        } else if (IsNameChar(c)) {
            std::size_t j = i;
            while (j < text.size() && IsNameChar(text[j]))
                ++j;
            t.kind = TokenKind::Word;
            t.text = std::string(text.substr(i, j - i));
            i = j;
        } else if (std::string_view("+-*/&(),;").find(c) != std::string_view::npos) {
            t.kind = TokenKind::Operator;
            t.text = c;
            ++i;
        } else {
            throw SyntaxError(i + 1, "This character has no meaning in a program.");
        }
        out.push_back(std::move(t));
    }
}

// ---- criteria -------------------------------------------------------------------------

bool Pattern::hasWildcard() const {
    // Zero can mean "none" because value() starts patterns at position 1 or later.
    return wildcardPosition() != 0;
}

std::size_t Pattern::wildcardPosition() const {
    for (std::size_t i = 0; i < wild.size(); ++i)
        if (wild[i])
            return position + i;
    return 0;
}

namespace {

// Reads terms separated by a lone "or". A term is a value, a range, a comparison or "not" before
// another term. The source text is kept beside the tokens because value() copies the blanks
// between words from it, so it must outlive the parser.
class CriteriaParser {
public:
    CriteriaParser(std::string_view text)
        : mText(text), mTokens(Tokenize(text, LexMode::Criteria)) {}

    Criteria parse() {
        Criteria out;
        if (peek().kind == TokenKind::End)
            return out;
        for (;;) {
            out.terms.push_back(term());
            const Token& t = peek();
            if (t.kind == TokenKind::End)
                return out;
            if (isOr(t)) {
                // A term has to follow the "or", so "A or" fails in value() at the end of the
                // text.
                ++mAt;
                continue;
            }
            throw SyntaxError(t.position, "\"or\" or the end of the criteria was expected here.");
        }
    }

private:
    const Token& peek() const { return mTokens[mAt]; }

    // Whether the token is "or" standing alone between blanks (or before the end).
    bool isOr(const Token& t) const {
        const Token& after = *(&t + 1);
        return IsWord(t, "OR") && (&t == &mTokens.front() || t.blankBefore) &&
               (after.kind == TokenKind::End || after.blankBefore);
    }

    // A value's pieces up to the end, ".." or a lone "or"; the blanks between
    // pieces are the value's own. Throws when there is none.
    Pattern value() {
        Pattern p;
        const Token& first = peek();
        p.position = first.position;
        if (first.kind == TokenKind::End || IsOp(first, "..") || isOr(first))
            throw SyntaxError(first.position, "A value was expected here.");
        // This is the 0-based offset just past the last piece copied. Starting it at the first
        // piece drops leading blanks, and trailing ones are dropped because blanks are copied only
        // when another piece follows.
        std::size_t end = first.position - 1;
        while (peek().kind != TokenKind::End && !IsOp(peek(), "..") && !isOr(peek())) {
            const Token& t = peek();
            // Copies the gap as typed. For "New  York" with two blanks, end is 3 and the second
            // word is at position 6, so offsets 3 and 4 are copied.
            for (std::size_t k = end; k + 1 < t.position; ++k) {
                p.text += mText[k];
                p.wild.push_back(false);
            }
            const bool quoted = t.kind == TokenKind::Quoted;
            for (char c : t.text) {
                p.text += c;
                // Each character added to text adds one entry to wild, which keeps the two the
                // same length. Inside quotes "*" and "?" are ordinary characters.
                p.wild.push_back(!quoted && (c == '*' || c == '?'));
            }
            // A quoted piece is longer in the source than in the token, so its length there has to
            // be worked out again, or the next gap would start too early.
            end = t.position - 1 + (quoted ? QuotedLength(t) : t.text.size());
            ++mAt;
        }
        return p;
    }

    // The characters a quoted token took in the text.
    std::size_t QuotedLength(const Token& t) const {
        std::size_t n = 2;
        for (char c : t.text)
            n += c == '"' ? 2 : 1;
        return n;
    }

    Criterion term() {
        Criterion c;
        const Token& t = peek();
        // The lexer has already made "nothing" a single word, so only a separate "not" gets here.
        // It covers one term: "not A or B" means (not A) or B. The limit on the criteria's length
        // also bounds this recursion.
        if (IsWord(t, "NOT") && ((&t + 1)->kind == TokenKind::End || (&t + 1)->blankBefore ||
                                 (&t + 1)->kind != TokenKind::Word)) {
            ++mAt;
            c.kind = CriterionKind::Not;
            c.operand = std::make_unique<Criterion>(term());
            return c;
        }
        if (t.kind == TokenKind::Operator && t.text != "..") {
            static const std::pair<const char*, CriterionKind> ops[] = {
                {"<", CriterionKind::Less},      {"<=", CriterionKind::LessEqual},
                {">", CriterionKind::Greater},   {">=", CriterionKind::GreaterEqual},
                {"<>", CriterionKind::NotEqual}, {"=", CriterionKind::Equal}};
            for (auto& [text, kind] : ops)
                if (t.text == text)
                    c.kind = kind;
            ++mAt;
            const Token& after = peek();
            // Only "=" and "<>" may stand without a value; the other signs go on to value(), which
            // throws.
            const bool alone = after.kind == TokenKind::End || isOr(after);
            if (alone && t.text == "=") {
                c.kind = CriterionKind::Empty;
                return c;
            }
            if (alone && t.text == "<>") {
                c.kind = CriterionKind::NotEmpty;
                return c;
            }
            c.value = value();
            if (IsOp(peek(), ".."))
                throw SyntaxError(peek().position, "A comparison takes no range.");
            return c;
        }
        // A value with no ".." after it keeps the default kind, Equal. Both ends of a range are
        // required, so "..5" fails here and "5.." fails at the upper end.
        c.value = value();
        if (IsOp(peek(), "..")) {
            ++mAt;
            c.kind = CriterionKind::Range;
            c.upper = value();
            if (IsOp(peek(), ".."))
                throw SyntaxError(peek().position, "A range has two ends.");
        }
        return c;
    }

    std::string_view mText;
    std::vector<Token> mTokens;
    std::size_t mAt = 0;
};

} // namespace

Criteria ParseCriteria(std::string_view text) {
    // The length is tested before any token is made. Exactly 240 characters pass, and a longer
    // text is reported at position 241, the first one too many.
    if (text.size() > kMaxCriteria)
        throw SyntaxError(kMaxCriteria + 1, "Criteria may be at most 240 characters long.");
    return CriteriaParser(text).parse();
}

// ---- programs -------------------------------------------------------------------------

namespace {

// The functions of programs and how many arguments each takes.
const std::pair<const char*, std::size_t> kFunctions[] = {
    {"UPPER", 1}, {"LOWER", 1}, {"LEFT", 2}, {"RIGHT", 2}, {"MID", 3}, {"LEN", 1},
    {"TRIM", 1},  {"TODAY", 0}, {"YEAR", 1}, {"MONTH", 1}, {"DAY", 1}, {"DATE", 3},
    {"ROUND", 2}, {"ABS", 1},   {"TEXT", 1}, {"VALUE", 1}};

// Only bare words are reserved, so a field labelled End can still be written as [End].
bool IsReserved(const Token& t) {
    static const char* const words[] = {"IF",      "THEN",   "ELSE",   "END",     "AND",
                                        "OR",      "NOT",    "GOTO",   "MESSAGE", "HELP",
                                        "CONFIRM", "REFUSE", "LAYOUT", "DITTO"};
    if (t.kind != TokenKind::Word)
        return false;
    const std::string u = Upper(t.text);
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return u == w; });
}

// The methods share mAt and move it forward only. The token list does not change after
// construction, so references to tokens stay valid while the index moves on.
class ProgramParser {
public:
    explicit ProgramParser(std::string_view text) : mTokens(Tokenize(text, LexMode::Program)) {}

    Program parse() {
        Program p;
        p.statements = statements(false);
        if (peek().kind != TokenKind::End)
            throw SyntaxError(peek().position, "A statement was expected here.");
        return p;
    }

private:
    const Token& peek() const { return mTokens[mAt]; }
    // Callers look at the token first and never take End, which keeps the index inside the list.
    const Token& take() { return mTokens[mAt++]; }

    void expectOp(const char* op, const char* what) {
        if (!IsOp(peek(), op))
            throw SyntaxError(peek().position, what);
        ++mAt;
    }

    // Statements separated by ";" up to the end, or to "else" or "end" inside an "if".
    std::vector<Statement> statements(bool inIf) {
        std::vector<Statement> out;
        for (;;) {
            // Empty statements are skipped, so doubled and trailing semicolons do no harm.
            while (IsOp(peek(), ";"))
                ++mAt;
            const Token& t = peek();
            if (t.kind == TokenKind::End || (inIf && (IsWord(t, "ELSE") || IsWord(t, "END"))))
                return out;
            out.push_back(statement());
            const Token& after = peek();
            if (!IsOp(after, ";") && after.kind != TokenKind::End &&
                !(inIf && (IsWord(after, "ELSE") || IsWord(after, "END"))))
                throw SyntaxError(after.position, "\";\" was expected between two statements.");
        }
    }

    std::string label(const char* what) {
        const Token& t = peek();
        if (t.kind == TokenKind::Label || (t.kind == TokenKind::Word && !IsReserved(t))) {
            ++mAt;
            return t.text;
        }
        throw SyntaxError(t.position, what);
    }

    Statement statement() {
        Statement s;
        const Token& t = peek();
        s.position = t.position;
        static const std::pair<const char*, StatementKind> withValue[] = {
            {"MESSAGE", StatementKind::Message},
            {"HELP", StatementKind::Help},
            {"CONFIRM", StatementKind::Confirm},
            {"REFUSE", StatementKind::Refuse},
            {"LAYOUT", StatementKind::Layout}};
        // The keywords are tried before assignment, so a field labelled Message can be assigned
        // only as [Message].
        for (auto& [word, kind] : withValue)
            if (IsWord(t, word)) {
                ++mAt;
                s.kind = kind;
                s.expression = expression();
                return s;
            }
        if (IsWord(t, "GOTO") || IsWord(t, "DITTO")) {
            s.kind = IsWord(t, "GOTO") ? StatementKind::Goto : StatementKind::Ditto;
            ++mAt;
            // Here the position is that of the label, not of the keyword: 6 for "goto Name" at the
            // start of a text.
            s.position = peek().position;
            s.target = label("A field's label was expected here.");
            return s;
        }
        // "order n" gives the program its number; a label "order" followed by
        // a number would be no statement, so the word stays free for labels.
        if (IsWord(t, "ORDER") &&
            mTokens[std::min(mAt + 1, mTokens.size() - 1)].kind == TokenKind::Number) {
            ++mAt;
            const Token& number = take();
            s.kind = StatementKind::Order;
            s.expression = std::make_unique<Node>();
            s.expression->position = number.position;
            s.expression->value = std::stod(number.text);
            // The range is tested before the cast, because converting a real too large for a long
            // is undefined. The cast drops the fraction: 1.5 becomes 1, differs and is refused,
            // while 2.0 passes.
            if (s.expression->value < 1 || s.expression->value > 65535 ||
                s.expression->value != static_cast<double>(static_cast<long>(s.expression->value)))
                throw SyntaxError(number.position, "A program's number is a whole number from 1 "
                                                   "to 65535.");
            return s;
        }
        if (IsWord(t, "IF")) {
            ++mAt;
            s.kind = StatementKind::If;
            s.expression = expression();
            if (!IsWord(peek(), "THEN"))
                throw SyntaxError(peek().position, "\"then\" was expected here.");
            ++mAt;
            // A nested "if" takes its own "end", so an "else" belongs to the innermost "if" still
            // open.
            s.then = statements(true);
            if (IsWord(peek(), "ELSE")) {
                ++mAt;
                s.otherwise = statements(true);
            }
            if (!IsWord(peek(), "END"))
                throw SyntaxError(peek().position, "\"end\" was expected here.");
            ++mAt;
            return s;
        }
        // Only the token after the name tells the two forms apart: "Total := 1" assigns, while
        // "Total" alone is the program's value.
        const Token& after = mTokens[std::min(mAt + 1, mTokens.size() - 1)];
        if ((t.kind == TokenKind::Label || (t.kind == TokenKind::Word && !IsReserved(t))) &&
            IsOp(after, ":=")) {
            s.kind = StatementKind::Assign;
            s.target = t.text;
            mAt += 2;
        } else {
            s.kind = StatementKind::Value;
        }
        s.expression = expression();
        return s;
    }

    std::unique_ptr<Node> binary(std::string op, std::size_t position, std::unique_ptr<Node> a,
                                 std::unique_ptr<Node> b) {
        auto n = std::make_unique<Node>();
        n->kind = NodeKind::Binary;
        n->op = std::move(op);
        n->position = position;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // Entered once for a whole expression and again for each parenthesis and argument, so ((1))
    // reaches depth 3. A throw leaves the count raised, which does not matter because the parser
    // is then given up.
    std::unique_ptr<Node> expression() {
        if (++mDepth > kMostDepth)
            throw SyntaxError(peek().position, "The expression is nested too deeply.");
        auto n = orTerm();
        --mDepth;
        return n;
    }

    std::unique_ptr<Node> orTerm() {
        auto n = andTerm();
        // Each round makes the tree so far the left operand, so operators of one level group from
        // the left; in sum() this makes 7 - 2 - 1 equal 4.
        while (IsWord(peek(), "OR")) {
            const std::size_t at = take().position;
            n = binary("or", at, std::move(n), andTerm());
        }
        return n;
    }

    std::unique_ptr<Node> andTerm() {
        auto n = notTerm();
        while (IsWord(peek(), "AND")) {
            const std::size_t at = take().position;
            n = binary("and", at, std::move(n), notTerm());
        }
        return n;
    }

    // "not" binds looser than a comparison, so "not a = b" negates the whole comparison. It cannot
    // follow an operator such as "=" unless it stands in parentheses.
    std::unique_ptr<Node> notTerm() {
        if (IsWord(peek(), "NOT")) {
            auto n = std::make_unique<Node>();
            n->kind = NodeKind::Unary;
            n->op = "not";
            n->position = take().position;
            // A run of "not" recurses without passing through expression(), so it is counted here
            // against the same limit.
            if (++mDepth > kMostDepth)
                throw SyntaxError(peek().position, "The expression is nested too deeply.");
            n->args.push_back(notTerm());
            --mDepth;
            return n;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison() {
        auto n = concatenation();
        const Token& t = peek();
        // This is a test and not a loop, so comparisons do not chain: in "1 < a < 5" the second
        // "<" is left over and the caller refuses it.
        if (t.kind == TokenKind::Operator && (t.text == "=" || t.text == "<>" || t.text == "<" ||
                                              t.text == "<=" || t.text == ">" || t.text == ">=")) {
            ++mAt;
            n = binary(t.text, t.position, std::move(n), concatenation());
        }
        return n;
    }

    // "&" binds looser than "+", so "A" & 1 + 2 joins A with the sum 3.
    std::unique_ptr<Node> concatenation() {
        auto n = sum();
        while (IsOp(peek(), "&")) {
            const std::size_t at = take().position;
            n = binary("&", at, std::move(n), sum());
        }
        return n;
    }

    std::unique_ptr<Node> sum() {
        auto n = product();
        while (IsOp(peek(), "+") || IsOp(peek(), "-")) {
            const Token& t = take();
            n = binary(t.text, t.position, std::move(n), product());
        }
        return n;
    }

    std::unique_ptr<Node> product() {
        auto n = unary();
        while (IsOp(peek(), "*") || IsOp(peek(), "/")) {
            const Token& t = take();
            n = binary(t.text, t.position, std::move(n), unary());
        }
        return n;
    }

    // The sign binds tighter than "*" and "/": -a * b negates a first, and 2 * -3 needs no
    // parentheses.
    std::unique_ptr<Node> unary() {
        if (IsOp(peek(), "-")) {
            auto n = std::make_unique<Node>();
            n->kind = NodeKind::Unary;
            n->op = "-";
            n->position = take().position;
            if (++mDepth > kMostDepth)
                throw SyntaxError(peek().position, "The expression is nested too deeply.");
            n->args.push_back(unary());
            --mDepth;
            return n;
        }
        return primary();
    }

    std::unique_ptr<Node> primary() {
        const Token& t = peek();
        auto n = std::make_unique<Node>();
        n->position = t.position;
        switch (t.kind) {
        case TokenKind::Number:
            ++mAt;
            n->kind = NodeKind::Number;
            n->value = std::stod(t.text);
            return n;
        case TokenKind::Quoted:
            ++mAt;
            n->kind = NodeKind::Text;
            n->text = t.text;
            return n;
        case TokenKind::Label:
            ++mAt;
            n->kind = NodeKind::Field;
            n->text = t.text;
            return n;
        case TokenKind::Word:
            if (IsReserved(t))
                break;
            ++mAt;
            // Function names are not reserved: a word is a call only when "(" follows, so Year
            // alone is still a field.
            if (IsOp(peek(), "(")) {
                const std::string name = Upper(t.text);
                const auto* function = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                                    [&](const auto& f) { return name == f.first; });
                if (function == std::end(kFunctions))
                    throw SyntaxError(t.position, "No function has this name.");
                ++mAt;
                n->kind = NodeKind::Call;
                n->text = name;
                if (!IsOp(peek(), ")"))
                    for (;;) {
                        n->args.push_back(expression());
                        if (!IsOp(peek(), ","))
                            break;
                        ++mAt;
                    }
                // The number of arguments is tested before the closing parenthesis, so "left(a" is
                // reported as a wrong count and not as a missing ")".
                if (n->args.size() != function->second)
                    throw SyntaxError(t.position,
                                      name + " takes " + std::to_string(function->second) +
                                          (function->second == 1 ? " value." : " values."));
                expectOp(")", "\")\" was expected here.");
                return n;
            }
            n->kind = NodeKind::Field;
            n->text = t.text;
            return n;
        case TokenKind::Operator:
            if (t.text == "(") {
                ++mAt;
                // The inner expression's node replaces the one made above; parentheses leave no
                // node of their own, and the grouping shows only in the tree's shape.
                n = expression();
                expectOp(")", "\")\" was expected here.");
                return n;
            }
            break;
        default:
            break;
        }
        throw SyntaxError(t.position, "A value was expected here.");
    }

    static constexpr int kMostDepth = 64;
    std::vector<Token> mTokens;
    std::size_t mAt = 0;
    int mDepth = 0;
};

} // namespace

Program ParseProgram(std::string_view text) {
    return ProgramParser(text).parse();
}

} // namespace dbeng::expr
