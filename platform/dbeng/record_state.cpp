// Calls on the state of a record in memory: copying it to a record set or a
// second handle, its changed flag, the holder of its lock, storing a typed
// value with an answer, preparing a new entry.

#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/program_interpreter.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/start_values.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <cstring>

using namespace dbeng;

namespace {

bool Contains(const std::vector<WORD>& ids, WORD id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsRecordSet(EngineSession& s, WORD handle) {
    try {
        s.recordSet(handle);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

} // namespace

extern "C" {

DBSTATUS DbCopyRecordState(WORD session, WORD from, WORD to) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& source = RecordOf(s, from);
        if (source.rid == 0)
            throw EngineError(DBERR_NORECORD, "The record has not been added yet.");
        if (IsRecordSet(s, to)) {
            if (!s.recordSet(to).standOn(source.rid))
                throw EngineError(DBERR_NORECORD, "The record was deleted meanwhile.");
            return;
        }
        RecordObject& target = RecordOf(s, to);
        if (&target == &source)
            return;
        if (!s.database().loadRecord(source.rid))
            throw EngineError(DBERR_NORECORD, "The record was deleted meanwhile.");
        // The target's own lock (on whatever record it stood for) goes first,
        // so no lock is left behind without a handle that can release it.
        ReleaseLock(s, target);
        target.rid = source.rid;
        target.setValues(source.values());
        target.changed = source.changed;
        ++target.edits; // the fields' programs see new values
    });
}

DBSTATUS DbGetRecordFlag(WORD session, WORD record, BYTE* flag) {
    if (flag)
        *flag = 0;
    return Call(session, [&](EngineSession& s) {
        Require(flag != nullptr, "No place for the flag was given.");
        RecordObject& r = RecordOf(s, record);
        bool pending;
        if (r.rid == 0)
            pending = std::any_of(r.values().begin(), r.values().end(), [&](const auto& field) {
                return !IsEmpty(field.second) &&
                       (!Contains(r.preset, field.first) || Contains(r.changed, field.first));
            });
        else
            pending = !r.changed.empty();
        // A picture given to the record and not yet stored is something to
        // store too, whether or not a value was typed.
        pending = pending || std::any_of(r.slots.begin(), r.slots.end(),
                                         [](const auto& slot) { return slot.second.state == 1; });
        *flag = pending ? 1 : 0;
    });
}

DBSTATUS DbGetRecordText(WORD session, WORD record, LPSTR buffer) {
    if (buffer)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr, "No buffer was given.");
        RecordObject& r = RecordOf(s, record);
        if (r.rid == 0)
            return;
        std::string name = win::Utf8ToCp1252(s.database().recordHolder(r.rid));
        std::size_t n = std::min<std::size_t>(name.size(), DB_RECORDTEXTSIZE - 1);
        std::memcpy(buffer, name.data(), n);
        buffer[n] = 0;
    });
}

DBSTATUS DbRecordOp1049(WORD session, WORD record, WORD fieldId, LPCSTR text, WORD* result,
                        DWORD acceptWord) {
    if (result)
        *result = DBACCEPT_REFUSED;
    return Call(session, [&](EngineSession& s) {
        Require(result != nullptr, "No place for the answer was given.");
        RecordObject& r = RecordOf(s, record);
        const FieldDef* f = s.database().field(fieldId);
        if (!f)
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(fieldId) + ".");
        RequireWritable(s, fieldId);
        std::string_view in = text ? std::string_view(text) : std::string_view();
        Value v;
        std::string why;
        if (ValueFormat::Parse(f->format.type, in, s.database().settings(), v, why) != DB_OK)
            return; // refused: the answer says so, the record keeps its value
        // The field's check is the same as the add's and the update's, held
        // as the value is typed so that the user hears of it in the field.
        if (!MeetsFieldCheck(s.database(), *f, v)) {
            *result = DBACCEPT_CHECK;
            return;
        }
        *result = TakeTypedValue(s, r, *f, std::move(v), acceptWord);
        if (*result == DBACCEPT_STORED &&
            std::find(r.changed.begin(), r.changed.end(), fieldId) == r.changed.end())
            r.changed.push_back(fieldId);
    });
}

DBSTATUS DbRecordOp1089(WORD session, WORD record) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        if (r.rid != 0)
            return; // a stored record keeps what it holds
        for (const FieldDef& f : s.database().fields()) {
            if (f.startValue.empty())
                continue;
            if (const Value* held = r.find(f.id); held && !IsEmpty(*held))
                continue; // what was typed already stays
            Value v = StartValueOf(s.database(), f);
            if (IsEmpty(v))
                continue;
            r.set(f.id, std::move(v));
            if (!Contains(r.preset, f.id))
                r.preset.push_back(f.id);
            ++r.edits; // the fields' programs see the new value
        }
    });
}

} // extern "C"
