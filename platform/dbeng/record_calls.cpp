// The record calls: record handles, reading and putting field texts, and
// adding, changing and deleting records.

#include "platform/dbeng/attached_objects.h"
#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/record_checks.h"
#include "platform/dbeng/security.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace dbeng;

namespace dbeng {

// A new record with a required field empty is refused, naming the first such
// field in database order.
void RequireRequiredFields(EngineSession& s, const RecordObject& r) {
    if (!s.database().fieldFacts().required)
        return;
    for (const FieldDef& f : s.database().fields()) {
        if (!f.required)
            continue;
        const Value* v = r.find(f.id);
        if (!v || IsEmpty(*v))
            throw EngineError(DBERR_REQUIRED,
                              "The field " + f.label +
                                  " must be filled in before the record "
                                  "is added.",
                              f.id);
    }
}

// A value entered into a field with a check must meet it; an empty value
// is left to the required mark. `fields` are those entered: all on an add,
// the changed ones on an update, so that a check added later does not stop
// changes to other fields of an older record.
void RequireChecks(EngineSession& s, const RecordObject& r, const std::vector<WORD>& fields) {
    DatabaseFile& db = s.database();
    if (!db.fieldFacts().check)
        return;
    for (WORD id : fields) {
        const FieldDef* f = db.field(id);
        if (!f || f->check.empty())
            continue;
        const Value* v = r.find(id);
        if (v && !MeetsFieldCheck(db, *f, *v))
            throw EngineError(DBERR_REQUIRED,
                              "The value of the field " + f->label + " does not meet its check " +
                                  f->check + ".",
                              f->id);
    }
}

// The ids of the fields that have a check, in database order: those an
// added record's values are held against.
std::vector<WORD> FieldsWithChecks(const DatabaseFile& db) {
    std::vector<WORD> ids;
    if (!db.fieldFacts().check)
        return ids;
    for (const FieldDef& f : db.fields())
        if (!f.check.empty())
            ids.push_back(f.id);
    return ids;
}

} // namespace dbeng

namespace {

// A field's text in a list of one text per field: DBERR_NOFIELD when the
// list has none for that id.
std::string& TextOf(RecordObject& list, WORD fieldId) {
    auto it = list.texts.find(fieldId);
    if (it == list.texts.end())
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(fieldId) + ".");
    return it->second;
}

// A stored object's text: `length` bytes taken as they are.
void PutObjectText(EngineSession& s, RecordObject& list, WORD fieldId, LPCSTR text, WORD length) {
    FieldOf(s, fieldId);
    Require(text != nullptr || length == 0, "No text was given.");
    if (length > DB_MAXOBJECTTEXT)
        throw EngineError(DBERR_BADARGUMENT,
                          "A stored object's text can have at most " +
                              std::to_string(DB_MAXOBJECTTEXT) + " bytes.",
                          fieldId);
    if (length == 0)
        list.texts.erase(fieldId);
    else
        list.texts[fieldId] = std::string(text, length);
}

// A record's field value as the user may read it, where it is kept: empty
// for a field hidden from the user.
ValueView ReadableValue(EngineSession& s, const RecordObject& r, WORD fieldId) {
    if (FieldHidden(s, fieldId))
        return {};
    return r.held().view(fieldId);
}

std::string ValueText(EngineSession& s, WORD handle, WORD fieldId, bool display) {
    RecordObject& r = s.record(handle);
    if (r.kind == RecordObject::Kind::FieldTexts && r.textsOf == RecordObject::Texts::Object) {
        // A field of the database without a text reads empty.
        FieldOf(s, fieldId);
        auto it = r.texts.find(fieldId);
        return it == r.texts.end() ? std::string() : it->second;
    }
    if (r.kind == RecordObject::Kind::FieldTexts)
        return TextOf(r, fieldId);
    const FieldDef& f = FieldOf(s, fieldId);
    const ValueView v = ReadableValue(s, r, fieldId);
    DatabaseFile& db = s.database();
    return display ? ValueFormat::DisplayText(f.format.type, f.format, v, db.settings())
                   : ValueFormat::PlainText(f.format.type, f.format, v, db.settings());
}

// Keeps `r` as the record stored last, for the fields' programs (ditto).
// A record read by a walk may hold only some of its values, the others read
// from the file when asked for; with a program to ask, they are all made now,
// so that a later change or deletion of the stored record changes nothing of
// what it was stored with.
void KeepAsStoredLast(EngineSession& s, const RecordObject& r) {
    s.previousRecord = r.held();
    if (s.database().fieldFacts().program)
        s.previousRecord->all();
}

// The field a text is put into: DBERR_NOFIELD for a field the database
// lacks, DBERR_SECURITY for one the user may not change.
const FieldDef& WritableField(EngineSession& s, WORD fieldId) {
    const FieldDef& f = FieldOf(s, fieldId);
    RequireWritable(s, fieldId);
    return f;
}

// Refuses a text that does not fit its field's type, naming the field.
[[noreturn, gnu::cold]] void RefuseText(DBSTATUS status, const FieldDef& f, std::string_view in,
                                        const std::string& why) {
    throw EngineError(
        status, "\"" + std::string(in) + "\" does not fit the field " + f.label + ": " + why + ".",
        f.id);
}

// DbPutFieldText for a handle that holds no record: a stored object's text,
// a text of a list, or a block, which takes no text.
[[gnu::cold]] void PutOtherText(EngineSession& s, RecordObject& r, WORD fieldId, LPCSTR text,
                                WORD length, std::string_view in) {
    if (r.kind == RecordObject::Kind::FieldTexts && r.textsOf == RecordObject::Texts::Object) {
        PutObjectText(s, r, fieldId, text, length);
        return;
    }
    if (r.kind == RecordObject::Kind::FieldTexts) {
        TextOf(r, fieldId) = std::string(in);
        return;
    }
    throw EngineError(DBERR_BADHANDLE, "The handle holds a block of data, not fields.");
}

// Sets a field of a record in memory from typed text, refused as
// WritableField and RefuseText say, the record then as it was.
void PutRecordText(EngineSession& s, RecordObject& r, WORD fieldId, std::string_view in) {
    const FieldDef& f = WritableField(s, fieldId);
    const DBINTLSETTINGS& settings = s.database().settings();
    RecordValues& values = r.held();
    if (values.empty()) {
        // A new record takes a value for most fields: room for them all
        // at once.
        values.reserve(s.database().fields().size());
        r.changed.reserve(s.database().fields().size());
    }
    std::string why;
    std::size_t listed;
    if (Value* fresh = values.placeNew(fieldId, listed)) {
        // A field without a value yet is parsed into its place, and taken
        // out again when the text is refused.
        if (DBSTATUS st = ValueFormat::Parse(f.format.type, in, settings, *fresh, why)) {
            values.dropNew();
            RefuseText(st, f, in, why);
        }
        ++r.edits;
        // A field the values did not list is on no changed list yet.
        r.changed.push_back(fieldId);
        return;
    }
    Value v;
    if (DBSTATUS st = ValueFormat::Parse(f.format.type, in, settings, v, why))
        RefuseText(st, f, in, why);
    ++r.edits;
    values.replace(listed, std::move(v));
    if (std::find(r.changed.begin(), r.changed.end(), fieldId) == r.changed.end())
        r.changed.push_back(fieldId);
}

// Stores a new record's values as a new record: the right to add, then its
// required fields and checks, then the write. Refused, it adds nothing.
void AddNewRecord(EngineSession& s, RecordObject& r) {
    RequireRight(s, kRightRecords, "Adding a record");
    WriteWithBodies(s, r, [&] {
        // After the attached objects are in the values, so that a
        // picture given counts as a value.
        RequireRequiredFields(s, r);
        RequireChecks(s, r, FieldsWithChecks(s.database()));
        r.rid = s.database().insertRecord(r.values());
    });
    r.changed.clear();
}

} // namespace

extern "C" {

DBSTATUS DbCreateHandle(WORD session, WORD* handle, WORD kind) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        if (kind != DBHANDLE_RECORD && kind != DBHANDLE_OBJECT)
            throw EngineError(DBERR_BADARGUMENT,
                              "Handles of kind " + std::to_string(kind) + " are not made here.");
        s.database();
        auto made = s.newRecordObject();
        if (kind == DBHANDLE_OBJECT) {
            made->kind = RecordObject::Kind::FieldTexts;
            made->textsOf = RecordObject::Texts::Object;
        }
        *handle = s.addRecord(std::move(made));
    });
}

DBSTATUS DbFreeHandle(WORD session, WORD handle) {
    return CallWithoutLook(session, [&](EngineSession& s) { s.freeHandle(handle); });
}

namespace {

// ValueText copied into the caller's buffer of `size` bytes (CopyOut's
// rules). A record's text whose plain and display forms are both itself in
// code page 1252 (any type but a date, a time or a picture) converts from
// where it is kept straight into the buffer.
void ValueTextOut(EngineSession& s, WORD handle, WORD fieldId, bool display, LPSTR buffer,
                  WORD size) {
    RecordObject& r = s.record(handle);
    if (r.kind != RecordObject::Kind::Record) {
        CopyOut(buffer, size, ValueText(s, handle, fieldId, display));
        return;
    }
    const FieldDef& f = FieldOf(s, fieldId);
    const ValueView v = ReadableValue(s, r, fieldId);
    const auto* text = std::get_if<std::string_view>(&v);
    if (text && f.format.type != DBTYPE_DATE && f.format.type != DBTYPE_TIME &&
        f.format.type != DBTYPE_PICTURE) {
        Require(buffer != nullptr, "No buffer was given.");
        EndCopy(buffer, size, ValueFormat::TextFromUtf8Into(*text, buffer, size));
        return;
    }
    const DBINTLSETTINGS& settings = s.database().settings();
    CopyOut(buffer, size,
            display ? ValueFormat::DisplayText(f.format.type, f.format, v, settings)
                    : ValueFormat::PlainText(f.format.type, f.format, v, settings));
}

} // namespace

DBSTATUS DbGetFieldText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size) {
    return CallWithoutLook(
        session, [&](EngineSession& s) { ValueTextOut(s, handle, fieldId, false, buffer, size); });
}

DBSTATUS DbGetFieldDisplayText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size) {
    return CallWithoutLook(
        session, [&](EngineSession& s) { ValueTextOut(s, handle, fieldId, true, buffer, size); });
}

DBSTATUS DbPutFieldText(WORD session, WORD handle, WORD fieldId, LPCSTR text, WORD length) {
    return Call(session, [&](EngineSession& s) {
        std::string_view in;
        if (text)
            in = std::string_view(text, strnlen(text, length));
        RecordObject& r = s.record(handle);
        if (r.kind != RecordObject::Kind::Record) [[unlikely]] {
            PutOtherText(s, r, fieldId, text, length, in);
            return;
        }
        PutRecordText(s, r, fieldId, in);
    });
}

DBSTATUS DbListItem(WORD session, WORD handle, WORD fieldId, WORD* length) {
    return Call(session, [&](EngineSession& s) {
        Require(length != nullptr, "No place for the length was given.");
        std::size_t n = ValueText(s, handle, fieldId, false).size();
        if (s.record(handle).kind == RecordObject::Kind::Record)
            n = std::max(n, ValueText(s, handle, fieldId, true).size());
        *length = static_cast<WORD>(std::min<std::size_t>(n, 0xFFFE));
    });
}

WORD DbListCount(WORD session, WORD handle) {
    WORD count = 0;
    Call(session, [&](EngineSession& s) {
        RecordObject& r = s.record(handle);
        count = static_cast<WORD>(r.kind == RecordObject::Kind::FieldTexts &&
                                          r.textsOf != RecordObject::Texts::Object
                                      ? r.texts.size()
                                      : s.database().fields().size());
    });
    return count;
}

DBSTATUS DbAddRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, handle);
        AddNewRecord(s, r);
        KeepAsStoredLast(s, r);
        ReleaseLock(s, r);
    });
}

DBSTATUS DbAddRecordTexts(WORD session, const DBFIELDTEXT* texts, WORD count) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        Require(texts != nullptr || count == 0, "No field texts were given.");
        EngineSession::RecordToAdd toAdd(s);
        RecordObject& r = *toAdd;
        const DBINTLSETTINGS& settings = s.database().settings();
        for (const DBFIELDTEXT* t = texts; t != texts + count; ++t) {
            const std::string_view in = t->text
                                            ? std::string_view(t->text, strnlen(t->text, t->length))
                                            : std::string_view();
            const FieldDef& f = WritableField(s, t->fieldId);
            // Parsed into its place: a refusal refuses the whole record, so
            // the value it leaves there is never stored.
            std::string why;
            if (DBSTATUS st =
                    ValueFormat::Parse(f.format.type, in, settings, r.held().place(f.id), why))
                RefuseText(st, f, in, why);
        }
        AddNewRecord(s, r);
        // The record is kept as the one stored last; no handle stands for
        // it, so its values move there, and the room of the one kept before
        // serves the next record.
        if (!s.previousRecord)
            s.previousRecord.emplace();
        std::swap(*s.previousRecord, r.held());
    });
}

DBSTATUS DbUpdateRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RequireRight(s, kRightRecords, "Changing a record");
        RecordObject& r = StoredRecordOf(s, handle);
        RequireChecks(s, r, r.changed);
        ChangeStoredRecord(s, r, [&] {
            WriteWithBodies(s, r, [&] {
                // The values are written from where the record keeps them; a
                // change of a few fields, the usual, lists them without new room
                // (nor filling it first).
                std::array<DatabaseFile::ChangedValue, 16> few;
                std::vector<DatabaseFile::ChangedValue> many;
                if (r.changed.size() > few.size())
                    many.resize(r.changed.size());
                DatabaseFile::ChangedValue* changed = many.empty() ? few.data() : many.data();
                std::size_t n = 0;
                for (WORD id : r.changed)
                    if (const Value* v = r.find(id))
                        changed[n++] = {id, v};
                s.database().updateRecord(r.rid, std::span(changed, n));
            });
        });
        r.changed.clear();
        KeepAsStoredLast(s, r);
    });
}

DBSTATUS DbDeleteRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RequireRight(s, kRightDelete, "Deleting a record");
        RecordObject& r = StoredRecordOf(s, handle);
        ChangeStoredRecord(
            s, r, [&] { EraseWithBodies(s, r, [&] { s.database().deleteRecord(r.rid); }); });
        r.rid = 0;
        r.setValues({});
        r.changed.clear();
        ++r.edits;
    });
}

} // extern "C"
