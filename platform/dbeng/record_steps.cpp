// The record steps: where the fields' programs run as a record is entered.
// A field's program runs in the engine's interpreter when the field is left
// (the field step and the field-program step), once for each state of the
// record; what it asks of the front end goes through the start block's
// callbacks. The record's start, edit and closing steps have no programs of
// their own to run: they make sure they were asked about a record of an
// open database, as the front end relies on.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/program_interpreter.h"
#include "platform/dbeng/update_run.h"

using namespace dbeng;

namespace {

DBSTATUS Step(WORD session, WORD record) {
    return Call(session, [&](EngineSession& s) { RecordOf(s, record); });
}

// A program's requests, told to the front end through the callbacks. A
// callback that throws fails the step.
class CallbackEffects : public ProgramEffects {
public:
    explicit CallbackEffects(EngineSession& s) : mSession(s) {}

    void assigned(WORD fieldId, const std::string& text) override {
        std::string copy = text;
        tell(mSession.block().callbacks.progAssign, fieldId, WORD{0},
             static_cast<WORD>(std::min<std::size_t>(copy.size(), 0xFFFF)),
             static_cast<void*>(copy.data()));
    }
    void message(const std::string& text) override {
        tell(mSession.block().callbacks.atMessage, text.c_str());
    }
    void help(const std::string& text, WORD fieldId) override {
        tell(mSession.block().callbacks.atHelp, text.c_str(), fieldId);
    }
    void layout(const std::string& name) override {
        std::string copy = name;
        tell(mSession.block().callbacks.atLayout, static_cast<void*>(copy.data()));
    }
    void ditto(WORD fieldId) override { tell(mSession.block().callbacks.ditto, fieldId); }

private:
    template <class Entry, class... Args> void tell(Entry entry, Args... args) {
        if (!entry)
            return;
        try {
            entry(mSession.number(), args...);
        } catch (...) {
            throw EngineError(DBERR_CALLBACK, "The program's request could not be shown.");
        }
    }

    EngineSession& mSession;
};

// The field's program bound to the database as it is now. A program stored
// before a field it names was renamed or removed no longer binds.
std::optional<BoundProgram> ProgramOf(EngineSession& s, const FieldDef& f) {
    if (!f.hasProgram())
        return std::nullopt;
    try {
        return BindProgram(s.database(), f.program);
    } catch (const expr::SyntaxError& e) {
        throw EngineError(DBERR_BADVALUE,
                          "The program of the field " + f.label + " no longer fits the database: " +
                              e.what() + " (character " + std::to_string(e.position()) + ")",
                          f.id);
    }
}

// Runs the program of `fieldId` over the record as the field is left, unless
// it ran since the record last changed. A program that fails leaves the
// record as it was.
void RunFieldProgram(EngineSession& s, RecordObject& r, WORD fieldId) {
    if (fieldId == 0)
        return;
    const FieldDef& f = FieldOf(s, fieldId);
    const auto ran = r.programRan.find(fieldId);
    if (ran != r.programRan.end() && ran->second == r.edits)
        return;
    const std::optional<BoundProgram> program = ProgramOf(s, f);
    if (!program)
        return;
    const FieldValues values = r.values();
    const std::vector<WORD> changed = r.changed;
    try {
        CallbackEffects effects(s);
        const ProgramOutcome outcome =
            RunProgram(s.database(), *program, r, ProgramMode::Entry, effects, fieldId,
                       s.previousRecord ? &s.previousRecord->all() : nullptr);
        if (outcome.nextField)
            r.stepField = outcome.nextField;
    } catch (...) {
        r.setValues(values);
        r.changed = changed;
        throw;
    }
    r.programRan[fieldId] = r.edits;
}

DBSTATUS FieldStep(WORD session, WORD record, WORD fieldId) {
    return Call(session,
                [&](EngineSession& s) { RunFieldProgram(s, RecordOf(s, record), fieldId); });
}

} // namespace

namespace dbeng {

WORD TakeTypedValue(EngineSession& s, RecordObject& r, const FieldDef& f, Value value,
                    DWORD acceptWord) {
    const std::optional<BoundProgram> program = ProgramOf(s, f);
    const std::optional<Value> before =
        r.find(f.id) ? std::optional<Value>(*r.find(f.id)) : std::nullopt;
    r.set(f.id, std::move(value));
    if (!program)
        return DBACCEPT_STORED;
    // The program judges the record with the new value; Check mode changes
    // nothing else and tells nobody.
    struct Quiet : ProgramEffects {
        void assigned(WORD, const std::string&) override {}
        void message(const std::string&) override {}
        void help(const std::string&, WORD) override {}
        void layout(const std::string&) override {}
        void ditto(WORD) override {}
    } quiet;
    ProgramOutcome outcome;
    try {
        outcome = RunProgram(s.database(), *program, r, ProgramMode::Check, quiet, f.id,
                             s.previousRecord ? &s.previousRecord->all() : nullptr);
    } catch (...) {
        r.set(f.id, before.value_or(Value{}));
        throw;
    }
    using Verdict = ProgramOutcome::Verdict;
    const bool refused = outcome.verdict == Verdict::Refuse ||
                         (outcome.verdict == Verdict::Confirm && acceptWord == 0);
    if (!refused)
        return DBACCEPT_STORED;
    r.set(f.id, before.value_or(Value{}));
    if (!outcome.text.empty())
        CallbackEffects(s).message(outcome.text);
    return outcome.verdict == Verdict::Refuse ? DBACCEPT_REFUSED : DBACCEPT_CONFIRM;
}

} // namespace dbeng

extern "C" {

DBSTATUS DbOp1132(WORD session, WORD record, WORD) {
    return Step(session, record);
}

DBSTATUS DbNavStep1083(WORD session, WORD record) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        if (s.updateRun)
            UpdateRunFieldPrograms(s, r);
    });
}

DBSTATUS DbNavStep1084(WORD session, WORD record, void* answer) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        // The record's start runs no program, so it names no field.
        if (answer)
            *static_cast<WORD*>(answer) = 0;
        if (s.updateRun)
            UpdateRunStartValues(s, r);
    });
}

DBSTATUS DbNavStep1085(WORD session, WORD record) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        if (s.updateRun)
            UpdateRunEntryRules(s, r);
    });
}

DBSTATUS DbNavStep1086(WORD session, WORD record, WORD fieldId, WORD, WORD) {
    return FieldStep(session, record, fieldId);
}

DBSTATUS DbNavStep1087(WORD session, WORD record, WORD fieldId, WORD, WORD) {
    return FieldStep(session, record, fieldId);
}

DBSTATUS DbNavStep1088(WORD session, WORD record, WORD run) {
    return Call(session, [&](EngineSession& s) {
        if (run == 1) {
            s.database();
            s.updateRun.reset();
            return;
        }
        Require(run == 0, "The end of steps is 0 for a record or 1 for a run.");
        RecordObject& r = RecordOf(s, record);
        if (s.updateRun)
            UpdateRunPrograms(s, r);
        r.stepField = 0;
        r.programRan.clear();
    });
}

DBSTATUS DbGetStepField(WORD session, WORD record, WORD* fieldId) {
    if (fieldId)
        *fieldId = 0;
    return Call(session, [&](EngineSession& s) {
        Require(fieldId != nullptr, "No place for the field was given.");
        RecordObject& r = RecordOf(s, record);
        *fieldId = r.stepField;
        r.stepField = 0;
    });
}

} // extern "C"
