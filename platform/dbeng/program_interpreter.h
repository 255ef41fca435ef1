#pragma once
// The engine's interpreter of programs (the language of dbeng.h). A program
// is bound to a database first: parsed, and every label it names resolved to
// a field id. It then runs over a record in memory: it reads the record's
// values, sets fields and tells the front end what it asks for through
// ProgramEffects. Nothing of it ever becomes SQL or shell text.

#include "platform/dbeng/database_file.h"
#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/expression.h"

#include <map>
#include <string>
#include <string_view>

namespace dbeng {

// A program with its labels resolved.
struct BoundProgram {
    expr::Program program;
    std::map<std::string, WORD> fields; // DatabaseFile::LabelKey(label) -> field id
    // The number "order n" gives the program, 0 for none.
    WORD order = 0;
};

// Parses and binds `text`. Throws expr::SyntaxError for a syntax error, a
// label no field has and a picture field named.
BoundProgram BindProgram(const DatabaseFile& file, std::string_view text);
// The 1-based position of BindProgram's first error, 0 when there is none.
std::size_t ProgramErrorPosition(const DatabaseFile& file, std::string_view text);

// What a running program asks of whoever runs it.
class ProgramEffects {
public:
    virtual ~ProgramEffects() = default;
    // A field was set (its value as typed in the record now).
    virtual void assigned(WORD fieldId, const std::string& text) = 0;
    virtual void message(const std::string& text) = 0;
    virtual void help(const std::string& text, WORD fieldId) = 0;
    virtual void layout(const std::string& name) = 0;
    // A field took the previous record's value.
    virtual void ditto(WORD fieldId) = 0;
};

// How a program runs. Entry runs every statement but confirm and refuse, as
// the field is left; Check runs only the conditions, confirm and refuse, as
// a value is typed: it changes nothing and tells nobody. Update runs a mass
// update's program of a field as Entry does, and its value (a statement
// that is an expression) becomes the value of the field it is the program of.
enum class ProgramMode { Entry, Check, Update };

struct ProgramOutcome {
    enum class Verdict { Accept, Confirm, Refuse };
    Verdict verdict = Verdict::Accept;
    std::string text;   // the text of confirm or refuse
    WORD nextField = 0; // the field goto named last, 0 for none
};

// Runs the program over `record`. `own` is the field whose program it is
// (the field help is asked for); `previous` the values of the record stored
// before (ditto), null for none. A value that cannot be worked with (a text
// in arithmetic, a division by zero, a value that does not fit the field it
// is given to) throws EngineError (DBERR_BADVALUE) naming the field; the
// fields set before stay set, as the record in memory is only stored later.
ProgramOutcome RunProgram(const DatabaseFile& file, const BoundProgram& program,
                          RecordObject& record, ProgramMode mode, ProgramEffects& effects, WORD own,
                          const FieldValues* previous);

// A value typed for field `f` of the record, judged by the field's program
// (record_steps.cpp): the record takes it and the answer is DBACCEPT_STORED,
// unless the program refuses it (DBACCEPT_REFUSED) or asks the user to
// confirm it while `acceptWord` is 0 (DBACCEPT_CONFIRM); then the record
// keeps its value and the program's text goes to _ATMESSAGE.
WORD TakeTypedValue(EngineSession& s, RecordObject& r, const FieldDef& f, Value value,
                    DWORD acceptWord);

} // namespace dbeng
