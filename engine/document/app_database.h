#pragma once
// cDbAppDatabase: the database object of every session the program opens.
// The lists of field labels it hands out for menus and dialogs are sorted by
// label unless the preferences ask for the database's own field order
// (FieldSortOrder not 0); the field menus of the report dialogs carry each
// field's id with its label.

#include "engine/session/db_database.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <memory>

// A field's label and id, ordered by label.
class cFieldMenuItem : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cFieldMenuItem(const cString& label, WORD fieldId) : mLabel(label), mFieldId(fieldId) {}
    const cString& GetLabel() const { return mLabel; }
    WORD GetFieldId() const { return mFieldId; }
    int Compare(const cObject& other) const override;

private:
    cString mLabel;
    WORD mFieldId;
};

// The field menu items of a field menu; it owns them.
class cFieldMenuList : public cOrderedCollection {
public:
    cFieldMenuList() : cOrderedCollection(cCollection::Ownership::Owns, 10) {}
    const cFieldMenuItem* ItemAt(std::size_t index) const { return AtAs<cFieldMenuItem>(index); }
};

class cDbAppDatabase : public cDbDatabase {
public:
    // `application` reaches the preferences (borrowed; null: the database's
    // own order).
    cDbAppDatabase(cDbSession* session, cObject* application);
    ~cDbAppDatabase() override;

    std::unique_ptr<cOrderedCollection> ListFieldLabels(WORD mask) override;
    // The fields whose information word has a bit of `mask`, hidden fields
    // left out, sorted as ListFieldLabels sorts. A failure frees the list
    // made so far and goes on.
    std::unique_ptr<cFieldMenuList> BuildFieldMenu(WORD mask);

private:
    // 1 when the preferences ask for lists sorted by label.
    bool SortsByLabel() const;

    cObject* mApplication;
};
