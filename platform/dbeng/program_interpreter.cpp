/*
 * Binds a parsed program to a database and runs it on one record. BindProgram checks the labels
 * and stores the field ids under their label keys; RunProgram looks names up there, so a program
 * must be bound before it runs, and against a file whose fields still have those ids. Running
 * walks the statement tree, evaluates expressions to Datum values and turns each result into the
 * form its field keeps. Assignments go into the record at once, so later statements read the new
 * values, and ProgramEffects is told of them. A failure throws EngineError and leaves earlier
 * assignments in place.
 */
#include "platform/dbeng/program_interpreter.h"

#include "platform/dbeng/collation.h"
#include "platform/dbeng/local_clock.h"
#include "platform/dbeng/number_text.h"
#include "platform/dbeng/value_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace dbeng {

using expr::Node;
using expr::NodeKind;
using ProgramStatement = expr::Statement;
using expr::StatementKind;
using expr::SyntaxError;

namespace {

constexpr long kSecondsPerDay = 24L * 60 * 60;

// ---- binding -------------------------------------------------------------------------

class Binder {
public:
    Binder(const DatabaseFile& file, BoundProgram& out) : mFile(file), mOut(out) {}

    // Walks both branches of an if, whichever would run, so a wrong label is refused when the
    // program is bound and not only when its branch is taken.
    void statements(const std::vector<ProgramStatement>& list) {
        for (const ProgramStatement& s : list) {
            // The number is taken straight from the expression's node without evaluating it, so it
            // has to be a literal. Once an order is set, later order statements do not replace it.
            if (s.kind == StatementKind::Order) {
                if (!mOut.order)
                    mOut.order = static_cast<WORD>(s.expression->value);
                continue;
            }
            if (!s.target.empty())
                field(s.target, s.position);
            if (s.expression)
                expression(*s.expression);
            statements(s.then);
            statements(s.otherwise);
        }
    }

private:
    void field(const std::string& label, std::size_t position) {
        const std::string key = DatabaseFile::LabelKey(label);
        for (const FieldDef& f : mFile.fields())
            if (DatabaseFile::LabelKey(f.label) == key) {
                if (f.format.type == DBTYPE_PICTURE)
                    throw SyntaxError(position, "A picture field has no value a program can use.");
                // Stored under the label's key because id() looks names up by the same key; a
                // label used several times stores the same id again.
                mOut.fields[key] = f.id;
                return;
            }
        throw SyntaxError(position, "No field has this label.");
    }

    void expression(const Node& n) {
        if (n.kind == NodeKind::Field)
            field(n.text, n.position);
        for (const auto& a : n.args)
            expression(*a);
    }

    const DatabaseFile& mFile;
    BoundProgram& mOut;
};

// ---- values --------------------------------------------------------------------------

// A value while a program runs. Dates are day numbers (NumberText), times
// seconds since midnight; money is a number.
struct Datum {
    enum class Kind { Empty, Number, Text, Date, Time, YesNo };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text; // code page 1252

    static Datum Of(Kind k, double n) {
        Datum d;
        d.kind = k;
        d.number = n;
        return d;
    }
    static Datum OfText(std::string t) {
        Datum d;
        d.kind = Kind::Text;
        d.text = std::move(t);
        return d;
    }
    // An empty value counts as a number because its number stays 0: an empty field plus 5 gives 5.
    // Dates, times and texts do not pass, so number() refuses them.
    bool numeric() const {
        return kind == Kind::Number || kind == Kind::YesNo || kind == Kind::Empty;
    }
};

// True only when all three parts were read; text after the third number does not matter.
bool ParseIso(const std::string& kept, const char* form, int& a, int& b, int& c) {
    return std::sscanf(kept.c_str(), form, &a, &b, &c) == 3;
}

class Interpreter {
public:
    // `own` is the field whose program runs: value statements store into it and failure messages
    // name it. `previous` may be null, and ditto then does nothing.
    Interpreter(const DatabaseFile& file, const BoundProgram& program, RecordObject& record,
                ProgramMode mode, ProgramEffects& effects, WORD own, const FieldValues* previous)
        : mFile(file), mProgram(program), mRecord(record), mMode(mode), mEffects(effects),
          mOwn(own), mPrevious(previous) {}

    ProgramOutcome run() {
        statements(mProgram.program.statements);
        return mOutcome;
    }

private:
    // Answers false once confirm or refuse has decided: nothing more runs.
    bool statements(const std::vector<ProgramStatement>& list) {
        for (const ProgramStatement& s : list)
            if (!statement(s))
                return false;
        return true;
    }

    // In Check mode only conditions and the two verdict statements act; in the other modes the
    // verdicts are passed over. A value statement stores only in Update mode. An if answers what
    // its branch answered, so a verdict deep inside nested branches ends the whole program.
    bool statement(const ProgramStatement& s) {
        const bool entry = mMode != ProgramMode::Check;
        switch (s.kind) {
        case StatementKind::If:
            return statements(Truth(evaluate(*s.expression)) ? s.then : s.otherwise);
        case StatementKind::Confirm:
        case StatementKind::Refuse:
            if (entry)
                return true;
            mOutcome.verdict = s.kind == StatementKind::Confirm ? ProgramOutcome::Verdict::Confirm
                                                                : ProgramOutcome::Verdict::Refuse;
            mOutcome.text = text(evaluate(*s.expression));
            return false;
        case StatementKind::Value:
            if (mMode == ProgramMode::Update)
                assign(mOwn, evaluate(*s.expression), s.position);
            return true;
        case StatementKind::Order:
            return true;
        default:
            break;
        }
        if (!entry)
            return true;
        switch (s.kind) {
        case StatementKind::Assign:
            assign(id(s.target), evaluate(*s.expression), s.position);
            break;
        // Only notes the field: the statements after it still run, and a later goto replaces it.
        case StatementKind::Goto:
            mOutcome.nextField = id(s.target);
            break;
        case StatementKind::Message:
            mEffects.message(text(evaluate(*s.expression)));
            break;
        case StatementKind::Help:
            mEffects.help(text(evaluate(*s.expression)), mOwn);
            break;
        case StatementKind::Layout:
            mEffects.layout(text(evaluate(*s.expression)));
            break;
        case StatementKind::Ditto:
            ditto(id(s.target));
            break;
        default:
            break;
        }
        return true;
    }

    WORD id(const std::string& label) const {
        return mProgram.fields.at(DatabaseFile::LabelKey(label));
    }

    // Names the field that owns the program, even when another field's value caused the failure.
    // The noreturn mark is what lets number() end in this call without returning a value.
    [[noreturn]] void fail(const std::string& why) const {
        throw EngineError(DBERR_BADVALUE, "The program of " + label(mOwn) + " cannot run: " + why,
                          mOwn);
    }

    std::string label(WORD fieldId) const {
        const FieldDef* f = mFile.field(fieldId);
        return f ? "the field " + f->label : "a field";
    }

    // ---- reading and writing fields

    Datum read(WORD fieldId) const {
        const FieldDef& f = *mFile.field(fieldId);
        // A value the record lacks and one kept as empty read alike.
        const Value* v = mRecord.find(fieldId);
        if (!v || IsEmpty(*v))
            return {};
        const std::string* kept = std::get_if<std::string>(v);
        // A number may be kept as an integer or a real; a kept text gives 0 here.
        auto real = [&]() -> double {
            if (const auto* i = std::get_if<std::int64_t>(v))
                return static_cast<double>(*i);
            if (const auto* d = std::get_if<double>(v))
                return *d;
            return 0;
        };
        int a = 0, b = 0, c = 0;
        switch (f.format.type) {
        case DBTYPE_NUMBER:
            return Datum::Of(Datum::Kind::Number, real());
        case DBTYPE_MONEY:
            // Money is kept in ten-thousandths: a kept 125000 is 12.5 here. stored() multiplies by
            // the same factor, so the two must change together.
            return Datum::Of(Datum::Kind::Number, real() / 10000.0);
        case DBTYPE_YESNO:
            return Datum::Of(Datum::Kind::YesNo, real() != 0 ? 1 : 0);
        case DBTYPE_DATE:
            // A kept date that does not split into three numbers reads as empty and does not stop
            // the program.
            if (kept && ParseIso(*kept, "%d-%d-%d", a, b, c))
                return Datum::Of(Datum::Kind::Date, NumberText::DayNumber(a, b, c));
            return {};
        case DBTYPE_TIME:
            if (kept && ParseIso(*kept, "%d:%d:%d", a, b, c))
                return Datum::Of(Datum::Kind::Time, a * 3600.0 + b * 60.0 + c);
            return {};
        default:
            // Converted from the kept UTF-8 to code page 1252, where a character is one byte, so
            // that LEN, LEFT, RIGHT and MID can count bytes.
            return Datum::OfText(kept ? ValueFormat::TextFromUtf8(*kept) : std::string());
        }
    }

    // The value `d` takes in a field of `type`; a text is read as typed.
    Value stored(const FieldDef& f, const Datum& d) const {
        // A value whose kind fits the field is converted directly. The others leave the switch,
        // are written out by text() and parsed for the field's type, and fail the program if that
        // does not work. An empty value empties a field of any type.
        const WORD type = f.format.type;
        if (d.kind == Datum::Kind::Empty)
            return {};
        switch (type) {
        case DBTYPE_NUMBER:
            if (d.kind == Datum::Kind::Number || d.kind == Datum::Kind::YesNo) {
                if (!std::isfinite(d.number))
                    fail("the number is too large.");
                return d.number;
            }
            break;
        case DBTYPE_MONEY:
            // Below 9e14 the product with 10000 stays under 9e18 and so within 64 bits, whose
            // largest value is about 9.22e18. A NaN fails the comparison too; what fails it goes
            // on to the parsing below.
            if (d.kind == Datum::Kind::Number && std::fabs(d.number) < 9e14)
                return static_cast<std::int64_t>(std::llround(d.number * 10000.0));
            break;
        case DBTYPE_YESNO:
            if (d.kind == Datum::Kind::Number || d.kind == Datum::Kind::YesNo)
                return std::int64_t{d.number != 0};
            break;
        case DBTYPE_DATE:
            if (d.kind == Datum::Kind::Date) {
                int y = 0, m = 0, day = 0;
                if (!NumberText::DayToDate(dayNumber(d), y, m, day))
                    fail("the date lies outside the calendar.");
                char out[16];
                std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, day);
                return std::string(out);
            }
            break;
        case DBTYPE_TIME:
            if (d.kind == Datum::Kind::Time && std::isfinite(d.number)) {
                // Fractions of a second are cut off, so 48615.7 is kept as 13:30:15, and the
                // remainder keeps the hours below 24.
                const int t = static_cast<int>(std::fmod(d.number, kSecondsPerDay));
                char out[32];
                std::snprintf(out, sizeof out, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
                return std::string(out);
            }
            break;
        case DBTYPE_TEXT:
        case DBTYPE_KEYWORD:
            return ValueFormat::TextToUtf8(text(d));
        default:
            break;
        }
        Value v;
        std::string why;
        if (ValueFormat::Parse(type, text(d), mFile.settings(), v, why) != DB_OK)
            fail("\"" + text(d) + "\" is no value for " + label(f.id) + ".");
        return v;
    }

    void assign(WORD fieldId, const Datum& d, std::size_t) {
        const FieldDef& f = *mFile.field(fieldId);
        mRecord.set(fieldId, stored(f, d));
        changed(fieldId);
        // Read back after the change, so the text reported is that of the value the record now
        // holds.
        const Value* now = mRecord.find(fieldId);
        mEffects.assigned(
            fieldId, now ? ValueFormat::PlainText(f.format.type, f.format, *now, mFile.settings())
                         : std::string());
    }

    void ditto(WORD fieldId) {
        if (!mPrevious)
            return;
        // Stays empty when the previous values lack the field, so ditto then clears the field and
        // does not leave its old value.
        Value v;
        for (const auto& [id, value] : *mPrevious)
            if (id == fieldId)
                v = value;
        mRecord.set(fieldId, v);
        changed(fieldId);
        mEffects.ditto(fieldId);
        const FieldDef& f = *mFile.field(fieldId);
        mEffects.assigned(fieldId,
                          ValueFormat::PlainText(f.format.type, f.format, v, mFile.settings()));
    }

    // A field is added once, at the place of its first change, however often the program assigns
    // it.
    void changed(WORD fieldId) {
        auto& list = mRecord.changed;
        if (std::find(list.begin(), list.end(), fieldId) == list.end())
            list.push_back(fieldId);
    }

    // ---- expressions

    static bool Truth(const Datum& d) {
        // A date or a time is true by being there, so midnight is true although its number is 0.
        // Only an empty text is false, so the text "0" is true as well.
        switch (d.kind) {
        case Datum::Kind::Empty:
            return false;
        case Datum::Kind::Text:
            return !d.text.empty();
        case Datum::Kind::Number:
        case Datum::Kind::YesNo:
            return d.number != 0;
        default:
            return true;
        }
    }

    // Written by the file's settings. An empty value gives an empty text, so joining it with &
    // adds nothing.
    std::string text(const Datum& d) const {
        std::string out, why;
        switch (d.kind) {
        case Datum::Kind::Empty:
            return {};
        case Datum::Kind::Text:
            return d.text;
        case Datum::Kind::YesNo:
            return ValueFormat::PlainText(DBTYPE_YESNO, DBFIELDFORMAT{},
                                          ValueView(std::int64_t{d.number != 0}), mFile.settings());
        case Datum::Kind::Date:
            if (NumberText::Format(DBTYPE_DATE, d.number, 0, mFile.settings(), out, why) != DB_OK)
                fail(why);
            return out;
        case Datum::Kind::Time:
            // A Datum holds seconds but the time is handed over in minutes: 48600 becomes 810,
            // which is 13:30.
            if (NumberText::Format(DBTYPE_TIME, d.number / 60.0, 0, mFile.settings(), out, why) !=
                DB_OK)
                fail(why);
            return out;
        case Datum::Kind::Number:
            if (NumberText::Format(DBTYPE_NUMBER, d.number, -1, mFile.settings(), out, why) !=
                DB_OK)
                fail(why);
            return out;
        }
        return {};
    }

    double number(const Datum& d) const {
        if (d.numeric())
            return d.number;
        fail("\"" + text(d) + "\" is no number.");
    }

    Datum arithmetic(const std::string& op, const Datum& a, const Datum& b) const {
        using K = Datum::Kind;
        // A date or time on the left keeps its kind, except that the difference of two of the same
        // kind is a plain number: days for dates, seconds for times. So 10:00 minus 09:00 gives
        // 3600.
        const bool dated = a.kind == K::Date || a.kind == K::Time;
        if (dated && (op == "+" || op == "-")) {
            if (b.kind == a.kind && op == "-")
                return Datum::Of(K::Number, (a.number - b.number));
            if (b.kind == K::Empty)
                return a;
            // Adding two dates, or mixing a date with a time, fails here, since number() refuses
            // both kinds.
            double n = number(b);
            if (a.kind == K::Time) {
                // Seconds added to a time wrap around the day.
                double t = std::fmod(a.number + (op == "+" ? n : -n), kSecondsPerDay);
                // fmod keeps the sign, so a time taken back past midnight comes out negative and
                // gets a day added: 01:00 less 7200 seconds is -3600, which becomes 82800, or
                // 23:00.
                return Datum::Of(K::Time, t < 0 ? t + kSecondsPerDay : t);
            }
            // floor keeps a date a whole day: half a day added changes nothing, half a day taken
            // off gives the day before.
            return Datum::Of(K::Date, std::floor(a.number + (op == "+" ? n : -n)));
        }
        // The operands change places so that 7 + date works like date + 7. This happens at most
        // once, as the date or time is then on the left. Minus is not turned round, so 7 - date
        // fails in number().
        if (op == "+" && (b.kind == K::Date || b.kind == K::Time))
            return arithmetic(op, b, a);
        const double x = number(a), y = number(b);
        if (op == "+")
            return Datum::Of(K::Number, x + y);
        if (op == "-")
            return Datum::Of(K::Number, x - y);
        if (op == "*")
            return Datum::Of(K::Number, x * y);
        // An empty divisor counts as 0 and fails here too.
        if (y == 0)
            fail("a division by zero.");
        return Datum::Of(K::Number, x / y);
    }

    int compare(const Datum& a, const Datum& b) const {
        using K = Datum::Kind;
        // One text makes it a comparison of texts: the other side is first written out by text(),
        // even when it is a number or a date.
        if (a.kind == K::Text || b.kind == K::Text)
            return Collation::Compare(text(a), text(b));
        // An empty value comes before a number, date or time and equals another empty one. So an
        // empty field is not equal to 0 here, although arithmetic counts it as 0.
        if (a.kind == K::Empty || b.kind == K::Empty)
            return (a.kind != K::Empty) - (b.kind != K::Empty);
        return (a.number > b.number) - (a.number < b.number);
    }

    Datum evaluate(const Node& n) const {
        using K = Datum::Kind;
        switch (n.kind) {
        case NodeKind::Number:
            return Datum::Of(K::Number, n.value);
        case NodeKind::Text:
            return Datum::OfText(n.text);
        case NodeKind::Field:
            return read(id(n.text));
        case NodeKind::Unary:
            // Any unary operator other than "not" is computed as a minus.
            if (n.op == "not")
                return Datum::Of(K::YesNo, !Truth(evaluate(*n.args[0])));
            return Datum::Of(K::Number, -number(evaluate(*n.args[0])));
        case NodeKind::Binary:
            return binary(n);
        case NodeKind::Call:
            return call(n);
        }
        return {};
    }

    Datum binary(const Node& n) const {
        using K = Datum::Kind;
        const std::string& op = n.op;
        if (op == "and" || op == "or") {
            // The right side is evaluated only when the left has not decided, so a test can guard
            // what follows it: with n at 0, n <> 0 and 10 / n > 1 answers no without dividing.
            const bool left = Truth(evaluate(*n.args[0]));
            if (op == "and" ? !left : left)
                return Datum::Of(K::YesNo, left);
            return Datum::Of(K::YesNo, Truth(evaluate(*n.args[1])));
        }
        const Datum a = evaluate(*n.args[0]);
        const Datum b = evaluate(*n.args[1]);
        if (op == "&")
            return Datum::OfText(text(a) + text(b));
        if (op == "+" || op == "-" || op == "*" || op == "/")
            return arithmetic(op, a, b);
        // The comparisons share this one three-way result; the last branch below takes what is
        // left, >=.
        const int c = compare(a, b);
        bool r = false;
        if (op == "=")
            r = c == 0;
        else if (op == "<>")
            r = c != 0;
        else if (op == "<")
            r = c < 0;
        else if (op == "<=")
            r = c <= 0;
        else if (op == ">")
            r = c > 0;
        else
            r = c >= 0;
        return Datum::Of(K::YesNo, r);
    }

    // A count from a number: whole, not below 0.
    std::size_t count(const Datum& d) const {
        const double n = std::floor(number(d));
        // The negated test gives 0 for a NaN as well, and the cap keeps the cast within range: 3.9
        // gives 3, -2 gives 0 and 1e20 gives 65535.
        return !(n > 0) ? 0 : n >= 65535 ? 65535 : static_cast<std::size_t>(n);
    }

    // Texts and numbers are not turned into dates here, and an empty value is refused too, so YEAR
    // of an empty date field stops the program.
    long day(const Datum& d) const {
        if (d.kind != Datum::Kind::Date)
            fail("\"" + text(d) + "\" is no date.");
        return dayNumber(d);
    }

    // A date's day number; days far outside the calendar are refused before
    // they become a whole number.
    long dayNumber(const Datum& d) const {
        // Negated so that a NaN is refused as well; converting a NaN or a number beyond the range
        // of long would be undefined.
        if (!(std::fabs(d.number) < 1e7))
            fail("the date lies outside the calendar.");
        return static_cast<long>(d.number);
    }

    Datum call(const Node& n) const {
        using K = Datum::Kind;
        const std::string& f = n.text;
        // The arguments are evaluated first, left to right, so a failure in one stops the call
        // whatever the function. The branches index them without testing how many there are, so
        // the parsed call must bring as many as its function uses.
        std::vector<Datum> a;
        for (const auto& arg : n.args)
            a.push_back(evaluate(*arg));
        if (f == "UPPER" || f == "LOWER") {
            std::string t = text(a[0]);
            for (char& ch : t) {
                const auto u = static_cast<unsigned char>(ch);
                // In code page 1252 the accented capitals from 0xC0 to 0xDE lie 0x20 below their
                // small forms: 0xE9 becomes 0xC9. 0xD7 and 0xF7 are signs, not letters, and 0xDF
                // and 0xFF have no partner at that distance, so these four stay as they are.
                const bool accented = u >= 0xC0 && u != 0xD7 && u != 0xF7 && u != 0xDF;
                if (f == "UPPER" &&
                    ((u >= 'a' && u <= 'z') || (accented && u >= 0xE0 && u != 0xFF)))
                    ch = static_cast<char>(u - 0x20);
                else if (f == "LOWER" && ((u >= 'A' && u <= 'Z') || (accented && u < 0xE0)))
                    ch = static_cast<char>(u + 0x20);
            }
            return Datum::OfText(t);
        }
        if (f == "LEFT" || f == "RIGHT") {
            const std::string t = text(a[0]);
            // Limited to the text's length, since for RIGHT t.size() - k would otherwise wrap
            // around to a huge start.
            const std::size_t k = std::min(count(a[1]), t.size());
            return Datum::OfText(f == "LEFT" ? t.substr(0, k) : t.substr(t.size() - k));
        }
        if (f == "MID") {
            const std::string t = text(a[0]);
            // Positions count from 1, and a start of 0 or less is taken as 1. For abcdef with 3
            // and 2 the index is 2 and the result cd. A start past the end gives an empty text,
            // where substr could throw.
            const std::size_t from = std::max<std::size_t>(count(a[1]), 1) - 1;
            return Datum::OfText(from >= t.size() ? std::string() : t.substr(from, count(a[2])));
        }
        if (f == "LEN")
            return Datum::Of(K::Number, static_cast<double>(text(a[0]).size()));
        if (f == "TRIM") {
            const std::string t = text(a[0]);
            const auto first = t.find_first_not_of(' ');
            // The text is empty or all spaces; npos as a start would make substr throw.
            if (first == std::string::npos)
                return Datum::OfText({});
            return Datum::OfText(t.substr(first, t.find_last_not_of(' ') - first + 1));
        }
        if (f == "TEXT")
            return Datum::OfText(text(a[0]));
        if (f == "VALUE") {
            double v = 0;
            std::string why;
            if (NumberText::Parse(DBTYPE_NUMBER, text(a[0]), mFile.settings(), v, why) != DB_OK)
                fail("\"" + text(a[0]) + "\" is no number.");
            return Datum::Of(K::Number, v);
        }
        if (f == "TODAY") {
            // The tm structure counts years from 1900 and months from 0, hence the additions
            // below.
            const std::tm local = LocalNow();
            return Datum::Of(K::Date, NumberText::DayNumber(local.tm_year + 1900, local.tm_mon + 1,
                                                            local.tm_mday));
        }
        if (f == "YEAR" || f == "MONTH" || f == "DAY") {
            int y = 0, m = 0, d = 0;
            if (!NumberText::DayToDate(day(a[0]), y, m, d))
                fail("the date lies outside the calendar.");
            return Datum::Of(K::Number, f == "YEAR" ? y : f == "MONTH" ? m : d);
        }
        if (f == "DATE") {
            const double y = number(a[0]), m = number(a[1]), d = number(a[2]);
            // Negated so that a NaN is refused too. The limits are tested before the casts to int,
            // which cut off fractions.
            if (!(y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31))
                fail("no calendar has that date.");
            int yy = 0, mm = 0, dd = 0;
            const long days = NumberText::DayNumber(static_cast<int>(y), static_cast<int>(m),
                                                    static_cast<int>(d));
            // A day its month lacks, such as 31 April, passes the range test; it is refused when
            // its day number converts back to another day.
            if (!NumberText::DayToDate(days, yy, mm, dd) || dd != static_cast<int>(d))
                fail("no calendar has that date.");
            return Datum::Of(K::Date, days);
        }
        if (f == "ROUND") {
            const double places = std::floor(number(a[1]));
            // Negative places round to the left of the decimal point: with -2 the scale is 0.01,
            // so 1234 becomes 12.34, then 12, then 1200. Halves go away from zero.
            if (places < -15 || places > 15)
                fail("a number is rounded to at most 15 places.");
            const double scale = std::pow(10.0, places);
            return Datum::Of(K::Number, std::round(number(a[0]) * scale) / scale);
        }
        // ABS
        return Datum::Of(K::Number, std::fabs(number(a[0])));
    }

    const DatabaseFile& mFile;
    const BoundProgram& mProgram;
    RecordObject& mRecord;
    ProgramMode mMode;
    ProgramEffects& mEffects;
    WORD mOwn;
    const FieldValues* mPrevious;
    ProgramOutcome mOutcome;
};

} // namespace

// A label that does not bind throws SyntaxError with its position in the text, so no half-bound
// program is handed out.
BoundProgram BindProgram(const DatabaseFile& file, std::string_view text) {
    BoundProgram out;
    out.program = expr::ParseProgram(text);
    Binder(file, out).statements(out.program.statements);
    return out;
}

std::size_t ProgramErrorPosition(const DatabaseFile& file, std::string_view text) {
    try {
        BindProgram(file, text);
        return 0;
    } catch (const SyntaxError& e) {
        return e.position();
    }
}

// Each run has an interpreter of its own, so no verdict or next field carries over from an earlier
// run. The record and the effects are used by reference and changed while the program runs.
ProgramOutcome RunProgram(const DatabaseFile& file, const BoundProgram& program,
                          RecordObject& record, ProgramMode mode, ProgramEffects& effects, WORD own,
                          const FieldValues* previous) {
    return Interpreter(file, program, record, mode, effects, own, previous).run();
}

} // namespace dbeng
