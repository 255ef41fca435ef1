// The dictionary and structure calls: counting and reading fields, their
// labels, formats and attributes, adding and deleting fields, checking and
// changing labels, and the list of field names.

#include "platform/dbeng/attached_objects.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"
#include "platform/dbeng/structure_change.h"

#include <memory>

using namespace dbeng;

namespace {

// A change that touches every record reports through _PERCENTINDEX and asks
// _CHECKFORUSERABORT.
WorkHooks StructureHooks(EngineSession& s) {
    // Both hooks hold `s` by reference, so they may be used just as long as the call that made
    // them runs.
    WorkHooks hooks;
    hooks.userAborted = [&s] { return s.userAborted(); };
    hooks.percent = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentIndex, v); };
    return hooks;
}

} // namespace

extern "C" {

DBSTATUS DbGetFieldCount(WORD session, WORD* count) {
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        *count = static_cast<WORD>(s.database().fields().size());
    });
}

DBSTATUS DbGetFieldIdByIndex(WORD session, WORD index, WORD* fieldId) {
    return Call(session, [&](EngineSession& s) {
        Require(fieldId != nullptr, "No place for the field id was given.");
        // The index counts from 0 in the dictionary's order: with 3 fields, 0 to 2 are taken and 3
        // is refused. It is no field id; the other calls want the id given back here.
        auto& fields = s.database().fields();
        if (index >= fields.size())
            throw EngineError(DBERR_NOFIELD,
                              "No field has the index " + std::to_string(index) + ".");
        *fieldId = fields[index].id;
    });
}

DBSTATUS DbGetFieldInfo(WORD session, WORD fieldId, WORD* info) {
    return Call(session, [&](EngineSession& s) {
        const FieldDef& f = FieldOf(s, fieldId);
        // With a null `info` the call still tells whether the field exists.
        if (info)
            *info = f.format.type;
    });
}

DBSTATUS DbGetFieldLabel(WORD session, WORD fieldId, LPSTR buffer) {
    return Call(session, [&](EngineSession& s) {
        // The caller's buffer needs DB_MAXLABEL + 1 bytes, as no size is passed in.
        CopyOut(buffer, DB_MAXLABEL + 1, FieldOf(s, fieldId).label);
    });
}

DBSTATUS DbGetFieldFormat(WORD session, WORD fieldId, DBFIELDFORMAT* format) {
    return Call(session, [&](EngineSession& s) {
        Require(format != nullptr, "No format record was given.");
        *format = FieldOf(s, fieldId).format;
    });
}

DBSTATUS DbSetFieldFormat(WORD session, WORD fieldId, const DBFIELDFORMAT* format) {
    return StructureCall(session, [&](EngineSession& s) {
        Require(format != nullptr, "No format record was given.");
        RequireRight(s, kRightFormats, "Changing a field's format");
        s.database().setFormat(fieldId, *format, StructureHooks(s));
    });
}

DBSTATUS DbGetAttr1116(WORD session, WORD fieldId, BYTE* value) {
    return Call(session, [&](EngineSession& s) {
        // Called for its refusal, so an unknown id is an error and not an answer of 0.
        FieldOf(s, fieldId);
        if (value)
            *value = FieldHidden(s, fieldId) ? 1 : 0;
    });
}

DBSTATUS DbGetAttr1118(WORD session, WORD fieldId, BYTE* value) {
    return Call(session, [&](EngineSession& s) {
        FieldOf(s, fieldId);
        if (value)
            *value = 0;
    });
}

// Adds a field, in spite of its name, and gives the new id through `fieldId`.
DBSTATUS DbGetFieldList(WORD session, LPCSTR label, const DBFIELDFORMAT* format, WORD* fieldId) {
    return StructureCall(session, [&](EngineSession& s) {
        Require(label != nullptr && fieldId != nullptr, "No label or no place for the id.");
        RequireRight(s, kRightStructure, "Adding a field");
        DBFIELDFORMAT f{};
        if (format)
            f = *format;
        else {
            // The rest of the record stays zero from the braces above; `decimals` needs a line of
            // its own because its default is -1.
            f.type = DBTYPE_TEXT;
            f.decimals = -1;
        }
        DatabaseFile& db = s.database();
        *fieldId = db.addField(label, f);
        // Set after the field exists, and just where the database has a stored form, so that a
        // failed add leaves no mark.
        if (ItemStore(db).anyOfKind(DBITEM_FORM))
            db.storeSetting(kFieldsAddedSetting, 1);
    });
}

DBSTATUS DbFieldAttrOp1096(WORD session, WORD fieldId) {
    return StructureCall(session, [&](EngineSession& s) {
        RequireRight(s, kRightStructure, "Deleting a field");
        // The deletion is passed as a function so that DropFieldWithBodies runs it as part of its
        // own work on the field; calling deleteField directly would skip that work.
        DropFieldWithBodies(s, fieldId,
                            [&] { s.database().deleteField(fieldId, StructureHooks(s)); });
    });
}

DBSTATUS DbFieldAttrOp1094(WORD session) {
    // Opens a structure change that DbBeginDesignChange commits.
    return Call(session, [&](EngineSession& s) { s.database().beginStructureChange(); });
}

// A trial of a label that changes nothing. A bad one is reported as an error with checkLabel's
// reason, unlike the trials that succeed and answer with a position. The second argument is
// ignored, and a null label is checked as an empty one.
DBSTATUS DbFieldAttrOp1064(WORD session, WORD, WORD fieldId, LPCSTR label) {
    return Call(session, [&](EngineSession& s) {
        std::string why;
        if (DBSTATUS st = s.database().checkLabel(fieldId, label ? label : "", why))
            throw EngineError(st, why);
    });
}

// Commits, whatever its name says: the counterpart of DbFieldAttrOp1094, which begins the change.
DBSTATUS DbBeginDesignChange(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().commitStructureChange(); });
}

DBSTATUS DbOp1163(WORD session, WORD* fieldsLeft) {
    return Call(session, [&](EngineSession& s) {
        Require(fieldsLeft != nullptr, "No place for the number was given.");
        *fieldsLeft = static_cast<WORD>(DB_MAXFIELDS - s.database().fields().size());
    });
}

DBSTATUS DbOp1153(WORD session, WORD fieldId, BYTE* bound) {
    return Call(session, [&](EngineSession& s) {
        // For a known field the answer is a constant 0; the lookup keeps an unknown id an error.
        FieldOf(s, fieldId);
        if (bound)
            *bound = 0;
    });
}

// Works on the text alone, so no field is read or changed. `output` needs room for DB_MAXLABEL + 1
// bytes.
DBSTATUS DbOp1169(WORD session, LPCSTR label, LPSTR output) {
    return Call(session, [&](EngineSession&) {
        Require(label != nullptr, "No label was given.");
        CopyOut(output, DB_MAXLABEL + 1, DatabaseFile::CollapseBlanks(label));
    });
}

DBSTATUS DbOp1162(WORD session, LPCSTR input, LPSTR output) {
    return Call(session, [&](EngineSession&) {
        Require(input != nullptr, "No text was given.");
        CopyOut(output, DB_MAXLABEL + 1, ValueFormat::FoldCase(input));
    });
}

DBSTATUS DbGetFieldSpec20(WORD session, WORD* handle) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        auto list = std::make_unique<RecordObject>();
        list->kind = RecordObject::Kind::FieldTexts;
        list->textsOf = RecordObject::Texts::Labels;
        for (const FieldDef& f : s.database().fields())
            list->texts[f.id] = f.label;
        *handle = s.addRecord(std::move(list));
    });
}

DBSTATUS DbPutFieldSpec20(WORD session, WORD handle) {
    return StructureCall(session, [&](EngineSession& s) {
        RecordObject& list = s.record(handle);
        // Both the kind and the texts must match, or a list of checks, say, could become field
        // names.
        if (list.kind != RecordObject::Kind::FieldTexts ||
            list.textsOf != RecordObject::Texts::Labels)
            throw EngineError(DBERR_BADHANDLE, "The handle is no list of field names.");
        RequireRight(s, kRightStructure, "Renaming fields");
        // The whole list goes over in one call, so setLabels sees all the new names together
        // rather than one rename at a time.
        s.database().setLabels(list.texts);
    });
}

} // extern "C"
