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
// Starts are kept in 32 bits (many wide columns pass 32,767 pixels); the
// stored form keeps their low 16 bits, and a list read is laid out again.

#include "entry/entry_ids.h"

#include "foundation/persist/persistent.h"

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
    cColumn(WORD id, WORD width, LONG start, const cString& name)
        : mId(id), mWidth(width), mStart(start), mName(name) {}
    ~cColumn() override;

    WORD GetId() const { return mId; }
    WORD GetWidth() const { return mWidth; }
    LONG GetStart() const { return mStart; }
    void SetStart(LONG start) { mStart = start; }
    const cString& GetName() const { return mName; }
    void SetName(const cString& name) { mName = name; }
    WORD GetAttribute() const { return mAttribute; }
    WORD IsCustomised() const { return mCustomised; }
    // DrawText alignment flags of the column's cells (0 left, 1 centre, 2
    // right); set by the view that shows the column, never stored.
    WORD GetAlignment() const { return mAlignment; }
    void SetAlignment(WORD alignment) { mAlignment = alignment; }
    // 1 when x lies within `margin` (and one pixel more) of the right edge.
    WORD IsNearRightEdge(LONG x, LONG margin) const;
    // Takes the other column's id, start, width and title and counts as
    // customised; attribute and alignment stay.
    void CopyFrom(const cColumn& other);
    // Sets the width and marks the column customised.
    void SetWidth(WORD width) {
        mWidth = width;
        mCustomised = 1;
    }
    // The width of a column the user has not sized: it stays uncustomised.
    void SetDefaultWidth(WORD width) { mWidth = width; }

    WORD GetClassID() const override { return kClassIdColumn; }
    void Write(cObjectStream& stream) const override;
    // A version below 1 leaves the column as it is; a read column counts as
    // customised.
    void Read(cObjectStream& stream) override;

private:
    WORD mId = 0;
    WORD mWidth = 0;
    LONG mStart = 0;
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
    // 1 when the index names a column (a negative one never does).
    WORD IsValidIndex(LONG index) const { return static_cast<DWORD>(index) < Count() ? 1 : 0; }
    // 0, or 2 for an invalid index.
    WORD GetColumnId(LONG index, LONG& id) const;
    // 0, or 3 for an invalid index.
    WORD GetColumnStart(LONG index, LONG& start) const;
    WORD GetColumnWidth(LONG index, LONG& width) const;
    WORD GetAlignment(LONG index, WORD& alignment) const;
    // The first column with the id, -1 when none has it.
    long FindById(WORD id) const;
    // Column 0 starts at the origin's low 16 bits, every further one where
    // the one before it ends.
    void RecalcPositions();
    // Start plus width of the last column; 0 for an empty list.
    DWORD GetTotalWidth() const;
    // The column under x: 0, 3 when x lies left of the list or past its
    // total width, 5 for an empty list. A border belongs to the column on
    // its left.
    WORD FindColumnAt(LONG x, LONG& index) const;
    // As FindColumnAt, but left of the list is column 0 and right of it the
    // last column; 5 for an empty list.
    WORD FindColumnAtClamped(LONG x, LONG& index) const;
    // 1 when x is on the right border of the column under it (within the
    // border margin); `index` takes that column.
    WORD IsOnColumnBorder(LONG x, LONG& index) const;
    // Where a column's text ends: start + width - border margin; 0 or 3.
    WORD GetTextRight(LONG index, LONG& right) const;
    // Moves the column at `source` so that it ends at `destination`, the
    // others keeping their order; 3 for an invalid index.
    WORD MoveColumn(LONG destination, LONG source);
    // 1 when the order changed or any column was customised.
    WORD IsModified() const;
    // Takes the other list's columns (id, start, width, title), adding empty
    // ones when this list has fewer; columns past the other's count stay.
    void CopyFrom(const cColumnList& other);

    DWORD GetOrigin() const { return mOrigin; }
    void SetOrigin(DWORD origin) { mOrigin = origin; }
    DWORD GetVerticalOrigin() const { return mVerticalOrigin; }
    void SetVerticalOrigin(DWORD origin) { mVerticalOrigin = origin; }
    WORD GetBorderMargin() const { return mBorderMargin; }
    void SetBorderMargin(WORD margin) { mBorderMargin = margin; }
    WORD GetModifiedFlag() const { return mModified; }
    void SetModifiedFlag(WORD modified) { mModified = modified; }

private:
    DWORD mOrigin = 0;
    DWORD mVerticalOrigin = 0;
    WORD mBorderMargin = 0;
    WORD mSpareWord = 0;
    WORD mModified = 0;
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
