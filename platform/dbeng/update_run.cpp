// The update run of a mass update: the programs typed into the update form,
// one a field, bound when the run starts and run over each record at the end
// of its steps; the record's start, closing and edit steps take their
// meanings from the fields' own start values, programs and entry rules.

#include "platform/dbeng/update_run.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/record_checks.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/start_values.h"

#include <algorithm>
#include <memory>

namespace dbeng {

namespace {

// An update run tells the front end nothing: a program's messages, help and
// forms would come once for each of many records.
struct QuietEffects : ProgramEffects {
    void assigned(WORD, const std::string&) override {}
    void message(const std::string&) override {}
    void help(const std::string&, WORD) override {}
    void layout(const std::string&) override {}
    void ditto(WORD) override {}
};

// Whether `text` holds more than blanks and line breaks.
bool HasProgram(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xFF && i + 1 < text.size() && text[i + 1] == '\x01') {
            ++i;
            continue;
        }
        if (c != ' ' && c != '\t')
            return true;
    }
    return false;
}

// Runs `step` over the record; a step that fails puts the record back as it
// was.
template <typename F> void Undoably(RecordObject& r, F&& step) {
    const FieldValues values = r.values();
    const std::vector<WORD> changed = r.changed;
    const std::uint64_t edits = r.edits;
    try {
        step();
    } catch (...) {
        r.setValues(values);
        r.changed = changed;
        r.edits = edits;
        throw;
    }
}

void NoteChanged(RecordObject& r, WORD fieldId) {
    if (std::find(r.changed.begin(), r.changed.end(), fieldId) == r.changed.end())
        r.changed.push_back(fieldId);
}

// Every field the run changed must be one the user may write.
void RequireChangesWritable(EngineSession& s, const RecordObject& r,
                            const std::vector<WORD>& before) {
    for (WORD id : r.changed)
        if (std::find(before.begin(), before.end(), id) == before.end())
            RequireWritable(s, id);
}

} // namespace

void BeginUpdateRun(EngineSession& s, WORD spec) {
    DatabaseFile& db = s.database();
    RequireRight(s, kRightRecords, "Updating records");
    RecordObject& object = s.record(spec);
    if (object.kind != RecordObject::Kind::FieldTexts ||
        object.textsOf != RecordObject::Texts::Object)
        throw EngineError(DBERR_BADHANDLE, "The update specification is no stored object.");
    auto run = std::make_unique<UpdateRun>();
    for (const FieldDef& f : db.fields()) {
        const auto text = object.texts.find(f.id);
        if (text == object.texts.end() || !HasProgram(text->second))
            continue;
        if (f.format.type == DBTYPE_PICTURE)
            throw EngineError(DBERR_BADARGUMENT,
                              "The picture field " + f.label + " takes no update program.", f.id);
        RequireWritable(s, f.id);
        BoundProgram program;
        try {
            program = BindProgram(db, text->second);
        } catch (const expr::SyntaxError& e) {
            throw EngineError(DBERR_BADPROGRAM,
                              "The update program of the field " + f.label + " has an error: " +
                                  e.what() + " (character " + std::to_string(e.position()) + ").",
                              f.id);
        }
        // A program reads the values of the fields it names: one the user
        // may not see would show through the fields it sets.
        for (const auto& named : program.fields)
            if (FieldHidden(s, named.second))
                throw EngineError(DBERR_SECURITY,
                                  "The update program of the field " + f.label +
                                      " names a field the user may not see.",
                                  f.id);
        run->programs.emplace_back(f.id, std::move(program));
    }
    s.updateRun = std::move(run);
}

void UpdateRunStartValues(EngineSession& s, RecordObject& r) {
    Undoably(r, [&] {
        const std::vector<WORD> before = r.changed;
        for (const FieldDef& f : s.database().fields()) {
            if (f.startValue.empty())
                continue;
            if (const Value* held = r.find(f.id); held && !IsEmpty(*held))
                continue;
            Value v = StartValueOf(s.database(), f);
            if (IsEmpty(v))
                continue;
            r.set(f.id, std::move(v));
            NoteChanged(r, f.id);
            ++r.edits;
        }
        RequireChangesWritable(s, r, before);
    });
}

void UpdateRunPrograms(EngineSession& s, RecordObject& r) {
    Undoably(r, [&] {
        const std::vector<WORD> before = r.changed;
        QuietEffects quiet;
        for (const auto& [fieldId, program] : s.updateRun->programs) {
            RunProgram(s.database(), program, r, ProgramMode::Update, quiet, fieldId, nullptr);
            ++r.edits;
        }
        RequireChangesWritable(s, r, before);
    });
}

void UpdateRunFieldPrograms(EngineSession& s, RecordObject& r) {
    Undoably(r, [&] {
        const std::vector<WORD> before = r.changed;
        // The programs of the fields changed so far, in the order of fields,
        // each once, as leaving each field would run it.
        std::vector<WORD> run;
        for (const FieldDef& f : s.database().fields())
            if (f.hasProgram() &&
                std::find(r.changed.begin(), r.changed.end(), f.id) != r.changed.end())
                run.push_back(f.id);
        QuietEffects quiet;
        for (WORD id : run) {
            const FieldDef& f = FieldOf(s, id);
            BoundProgram program;
            try {
                program = BindProgram(s.database(), f.program);
            } catch (const expr::SyntaxError& e) {
                throw EngineError(DBERR_BADVALUE,
                                  "The program of the field " + f.label +
                                      " no longer fits the database: " + e.what(),
                                  f.id);
            }
            RunProgram(s.database(), program, r, ProgramMode::Entry, quiet, id, nullptr);
            ++r.edits;
        }
        RequireChangesWritable(s, r, before);
    });
}

void UpdateRunEntryRules(EngineSession& s, RecordObject& r) {
    RequireRequiredFields(s, r);
    RequireChecks(s, r, FieldsWithChecks(s.database()));
}

} // namespace dbeng

extern "C" {

DBSTATUS DbBeginUpdateRun(WORD session, WORD spec) {
    return dbeng::Call(session, [&](dbeng::EngineSession& s) { dbeng::BeginUpdateRun(s, spec); });
}

} // extern "C"
