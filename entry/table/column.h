#pragma once
// The columns of a table view: cColumn, one column (the id of the field it
// shows, its width, its left position, its title); cColumnList, the ordered
// columns of a view, which owns them; and cColumnInfo, the persistable
// holder of a column list.
//
// Stored forms (object-stream records, little-endian):
//   column (0xF060): version 1 (1), id (2), width (2), start (2), attribute
//     (2), then the title as a persistent string;
//   column information (0xF061): a 32-bit count, then one column record per
//     column in list order. No version byte.

#include "entry/entry_ids.h"

#include "shell/persist/persistent.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <memory>

class cColumn : public cObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    cColumn() = default;
    explicit cColumn(cStreamInit) {}
    cColumn(WORD id, WORD width, WORD start, const cString& name)
        : mId(id), mWidth(width), mStart(start), mName(name) {}
    ~cColumn() override;

    WORD GetId() const { return mId; }
    WORD GetWidth() const { return mWidth; }
    WORD GetStart() const { return mStart; }
    void SetStart(WORD start) { mStart = start; }
    const cString& GetName() const { return mName; }
    WORD GetAttribute() const { return mAttribute; }
    WORD IsCustomised() const { return mCustomised; }
    // Sets the width and marks the column customised.
    void SetWidth(WORD width) {
        mWidth = width;
        mCustomised = 1;
    }

    WORD GetClassID() const override { return kClassIdColumn; }
    void Write(cObjectStream& stream) const override;
    // A version below 1 leaves the column as it is; a read column counts as
    // customised.
    void Read(cObjectStream& stream) override;

private:
    WORD mId = 0;
    WORD mWidth = 0;
    WORD mStart = 0;
    cString mName;
    WORD mAttribute = 0;
    WORD mCustomised = 0;
    WORD mAlignment = 0;
};

class cColumnList : public cOrderedCollection {
    OSTREL_DECLARE_CLASS()
public:
    explicit cColumnList(std::size_t capacity = 10);
    ~cColumnList() override;

    cColumn* ColumnAt(std::size_t index) const { return AtAs<cColumn>(index); }
    // The first column with the id, -1 when none has it.
    long FindById(WORD id) const;
    // Column 0 starts at the origin's low 16 bits, every further one where
    // the one before it ends.
    void RecalcPositions();
    // Start plus width of the last column; 0 for an empty list.
    DWORD GetTotalWidth() const;
    DWORD GetOrigin() const { return mOrigin; }
    void SetOrigin(DWORD origin) { mOrigin = origin; }

private:
    DWORD mOrigin = 0;
};

class cColumnInfo : public cObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    cColumnInfo() = default;
    explicit cColumnInfo(cStreamInit) {}
    // Holds `columns` for writing, without owning it.
    explicit cColumnInfo(cColumnList* columns) : mBorrowed(columns) {}
    ~cColumnInfo() override;

    WORD GetClassID() const override { return kClassIdColumnInfo; }
    void Write(cObjectStream& stream) const override;
    // Makes a new column list and reads the columns into it.
    void Read(cObjectStream& stream) override;
    // The list read, handed over.
    std::unique_ptr<cColumnList> TakeColumns() { return std::move(mColumns); }

private:
    const cColumnList* Columns() const { return mColumns ? mColumns.get() : mBorrowed; }

    std::unique_ptr<cColumnList> mColumns;
    cColumnList* mBorrowed = nullptr;
};
