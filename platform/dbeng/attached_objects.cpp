// The object records of attached objects and the bodies that go with their
// records.

#include "platform/dbeng/attached_objects.h"

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"

#include <algorithm>
#include <vector>

using namespace dbeng;

namespace {

// Gives a body reference, where 0 means no body: a missing value and one that is not an integer
// both give 0.
std::int64_t ReferenceIn(const Value* v) {
    if (!v)
        return 0;
    if (auto* i = std::get_if<std::int64_t>(v))
        return *i;
    return 0;
}

std::int64_t ReferenceIn(const FieldValues& values, WORD field) {
    for (const auto& [id, v] : values)
        if (id == field)
            return ReferenceIn(&v);
    return 0;
}

const FieldDef& PictureField(EngineSession& s, WORD slot) {
    const FieldDef& f = FieldOf(s, slot);
    if (f.format.type != DBTYPE_PICTURE)
        throw EngineError(DBERR_BADARGUMENT, "The field " + f.label + " holds no attached object.",
                          f.id);
    return f;
}

bool HasPictureFields(const DatabaseFile& db) {
    return std::any_of(db.fields().begin(), db.fields().end(),
                       [](const FieldDef& f) { return f.format.type == DBTYPE_PICTURE; });
}

// The object record of a slot: what the handle keeps, else the stored body.
ObjectSlot SlotOf(const RecordObject& r, WORD slot) {
    // Looks up without inserting, since WriteWithBodies takes its short path while slots is empty;
    // merely reading a slot must not change that.
    auto it = r.slots.find(slot);
    if (it != r.slots.end())
        return it->second;
    ObjectSlot fresh;
    fresh.reference = static_cast<DWORD>(ReferenceIn(r.find(slot)));
    return fresh;
}

} // namespace

namespace dbeng {

void WriteWithObjectBodies(EngineSession& s, RecordObject& r, const std::function<void()>& write) {
    DatabaseFile& db = s.database();
    detail::Guarded("storing the record's attached objects", [&] {
        Transaction t(db.db());
        // Loaded before write() runs, while the record still holds the old references. A handle
        // without a rid has no stored record, so each earlier reference counts as 0.
        const std::optional<FieldValues> stored =
            r.rid ? db.loadRecord(r.rid) : std::optional<FieldValues>();
        std::vector<std::int64_t> named, dropped;
        for (const auto& [slot, o] : r.slots) {
            if (!db.field(slot))
                continue;
            const std::int64_t before = stored ? ReferenceIn(*stored, slot) : 0;
            const std::int64_t now = o.reference;
            // The second test catches a field with no value in the handle yet: its reference reads
            // as 0 and equals a cleared slot, but an empty value must still be set and marked as
            // changed.
            if (ReferenceIn(r.find(slot)) != now || !r.find(slot)) {
                r.set(slot, now ? Value(now) : Value{});
                if (std::find(r.changed.begin(), r.changed.end(), slot) == r.changed.end())
                    r.changed.push_back(slot);
            }
            // Going from body 12 to 15 names 15 and drops 12; clearing 12 names 0 and drops 12; an
            // unchanged reference appears in neither list.
            if (now != before) {
                named.push_back(now);
                dropped.push_back(before);
            }
        }
        write();
        ItemStore(db).adopt(named, dropped);
        t.commit();
    });
    db.commitBulkGroupIfDue();
}

void EraseWithBodies(EngineSession& s, RecordObject& r, const std::function<void()>& erase) {
    DatabaseFile& db = s.database();
    if (!HasPictureFields(db)) {
        erase();
        return;
    }
    detail::Guarded("deleting the record's attached objects", [&] {
        Transaction t(db.db());
        std::vector<std::int64_t> bodies;
        // The references are collected before erase() removes the record that holds them. A
        // picture field without a body adds a 0 to the list.
        if (const std::optional<FieldValues> stored = db.loadRecord(r.rid))
            for (const FieldDef& f : db.fields())
                if (f.format.type == DBTYPE_PICTURE)
                    bodies.push_back(ReferenceIn(*stored, f.id));
        erase();
        ItemStore(db).adopt({}, bodies);
        t.commit();
    });
    db.commitBulkGroupIfDue();
    // Without this, a later write through the handle would still name the deleted bodies.
    r.slots.clear();
}

void DropFieldWithBodies(EngineSession& s, WORD fieldId, const std::function<void()>& drop) {
    DatabaseFile& db = s.database();
    const FieldDef* f = db.field(fieldId);
    if (!f || f->format.type != DBTYPE_PICTURE) {
        drop();
        return;
    }
    detail::Guarded("deleting the field's attached objects", [&] {
        Transaction t(db.db());
        std::vector<std::int64_t> bodies;
        {
            // The references must be read before the column goes with its field. The inner block
            // ends the query before drop() runs, as SQLite can refuse a schema change while a
            // statement is still reading the table.
            Statement st(db.db(), "SELECT " + detail::Column(fieldId) + " FROM records WHERE " +
                                      detail::Column(fieldId) + " IS NOT NULL");
            while (st.step())
                bodies.push_back(st.columnInt(0));
        }
        drop();
        ItemStore(db).adopt({}, bodies);
        t.commit();
    });
}

} // namespace dbeng

extern "C" {

// With slot 0, record->slot is the position of a walk: given picture fields 2 and 5, 0 leads to 2,
// 2 to 5, and 5 to a cleared record, which ends the walk. Passing that record in again starts
// over. A position that is no field also ends it.
DBSTATUS DbGetObjectData(WORD session, WORD handle, WORD slot, DBOBJECTRECORD* record) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No object record was given.");
        RecordObject& r = RecordOf(s, handle);
        if (slot == 0) {
            // The walk: the picture field after the record's slot.
            const auto& fields = s.database().fields();
            auto it = fields.begin();
            if (record->slot != 0) {
                it = std::find_if(fields.begin(), fields.end(),
                                  [&](const FieldDef& f) { return f.id == record->slot; });
                if (it != fields.end())
                    ++it;
            }
            it = std::find_if(it, fields.end(),
                              [](const FieldDef& f) { return f.format.type == DBTYPE_PICTURE; });
            if (it == fields.end()) {
                *record = DBOBJECTRECORD{};
                return;
            }
            slot = it->id;
        }
        PictureField(s, slot);
        // A field the user has no access to holds nothing for the user.
        const ObjectSlot o = FieldHidden(s, slot) ? ObjectSlot{} : SlotOf(r, slot);
        // The slot is filled in even for a hidden field, so that a walk can go on from it.
        record->slot = slot;
        record->engine = o.engine;
        record->reference = o.reference;
        record->object = o.object;
        record->state = o.state;
    });
}

// Changes only the handle; the field's value and the stored bodies follow when
// WriteWithObjectBodies runs.
DBSTATUS DbSetObjectData(WORD session, WORD handle, WORD slot, const DBOBJECTRECORD* record) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No object record was given.");
        RecordObject& r = RecordOf(s, handle);
        if (slot == 0)
            slot = record->slot;
        PictureField(s, slot);
        RequireWritable(s, slot);
        Require(record->state <= 3, "An object record's state is 0 to 3.");
        const DWORD reference = record->reference;
        // These need no look in the store: no body, the one the handle has now, or the one in the
        // record's value. The last lets a caller put the earlier body back after setting another.
        const bool known = reference == 0 || reference == SlotOf(r, slot).reference ||
                           reference == ReferenceIn(r.find(slot));
        if (!known &&
            !ItemStore(s.database()).isWaiting(reference, DBITEM_OBJECTBODY, s.database().owner()))
            throw EngineError(DBERR_BADARGUMENT,
                              "The body " + std::to_string(reference) +
                                  " is no attached object this session wrote for the record.",
                              slot);
        // Creates the slot's entry if there is none, so it comes after every check: a refused call
        // leaves the handle's slots as they were.
        ObjectSlot& o = r.slots[slot];
        o.engine = record->engine;
        o.reference = reference;
        o.object = record->object;
        o.state = record->state;
    });
}

} // extern "C"
