/*
 * Keeps the columns of a table as a run of adjacent horizontal spans, answers which one lies under
 * a pixel, and stores and reloads them. RecalcPositions derives each start from the widths before
 * it, and the hit tests and the total width rely on those starts, so it has to run after a change
 * of width, order or count; MoveColumn does so itself. cColumnInfo carries a list through an
 * object stream, column by column, and hands the finished list to its taker.
 */
#include "entry/table/column.h"

#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_string.h"

#include <string>

OSTREL_DEFINE_CLASS(cColumn, cObject)
OSTREL_DEFINE_CLASS(cColumnList, cOrderedCollection)
OSTREL_DEFINE_CLASS(cColumnInfo, cObject)

namespace {

constexpr BYTE kColumnVersion = 1;
// Every column takes a record of at least 7 bytes: a count the bytes left
// cannot hold is damage, refused before anything is made for it.
constexpr DWORD kMinColumnRecord = 7;

} // namespace

// ---- cColumn ------------------------------------------------------------------------

cColumn::~cColumn() = default;

void cColumn::Write(cObjectStream& stream) const {
    stream.WriteByte(kColumnVersion);
    stream.WriteWord(mId);
    stream.WriteWord(mWidth);
    // The stored form keeps 16-bit starts; a list is laid out again after
    // it is read.
    stream.WriteWord(static_cast<WORD>(mStart));
    stream.WriteWord(mAttribute);
    cPersistentString(mName).Write(stream);
}

// Reads every field into a local before touching a member, so the column changes only once the
// whole record has been read. The order mirrors Write.
void cColumn::Read(cObjectStream& stream) {
    if (stream.ReadByte() < kColumnVersion)
        return;
    const WORD id = stream.ReadWord();
    const WORD width = stream.ReadWord();
    // Only the low 16 bits come back: a start of 70000 was written as 4464 and stays so until
    // RecalcPositions.
    const WORD start = stream.ReadWord();
    const WORD attribute = stream.ReadWord();
    cPersistentString name;
    name.Read(stream);
    mId = id;
    mWidth = width;
    mStart = start;
    mAttribute = attribute;
    mName = cString(name);
    mCustomised = 1;
}

// Both ends count: with start 100, width 80 and margin 3 the right edge is 180, and x from 176 to
// 184 answers 1.
WORD cColumn::IsNearRightEdge(LONG x, LONG margin) const {
    const LONG right = mStart + mWidth;
    return right - margin - 1 <= x && x <= right + margin + 1 ? 1 : 0;
}

void cColumn::CopyFrom(const cColumn& other) {
    mId = other.mId;
    mStart = other.mStart;
    SetWidth(other.mWidth);
    mName = other.mName;
}

// ---- cColumnList ----------------------------------------------------------------------

cColumnList::cColumnList(std::size_t capacity)
    : cOrderedCollection(cCollection::Ownership::Owns, capacity ? capacity : 1) {}

cColumnList::~cColumnList() = default;

long cColumnList::FindById(WORD id) const {
    for (std::size_t i = 0; i < Count(); ++i)
        if (const cColumn* column = ColumnAt(i); column && column->GetId() == id)
            return static_cast<long>(i);
    return -1;
}

WORD cColumnList::GetColumnId(LONG index, LONG& id) const {
    if (!IsValidIndex(index))
        return 2;
    // The id is sign-extended: 40000 comes out as -25536, and casting that back to WORD gives
    // 40000 again.
    id = static_cast<SHORT>(ColumnAt(static_cast<std::size_t>(index))->GetId());
    return 0;
}

WORD cColumnList::GetColumnStart(LONG index, LONG& start) const {
    if (!IsValidIndex(index))
        return 3;
    start = ColumnAt(static_cast<std::size_t>(index))->GetStart();
    return 0;
}

WORD cColumnList::GetColumnWidth(LONG index, LONG& width) const {
    if (!IsValidIndex(index))
        return 3;
    width = ColumnAt(static_cast<std::size_t>(index))->GetWidth();
    return 0;
}

WORD cColumnList::GetAlignment(LONG index, WORD& alignment) const {
    if (!IsValidIndex(index))
        return 3;
    alignment = ColumnAt(static_cast<std::size_t>(index))->GetAlignment();
    return 0;
}

// With an origin of 10 and widths 80 and 50 the starts become 10 and 90, and GetTotalWidth then
// answers 140, the right edge rather than the sum of the widths.
void cColumnList::RecalcPositions() {
    // Starts sum in 32 bits: a wide font takes many columns past 32,767.
    LONG position = static_cast<LONG>(mOrigin & 0xFFFF);
    for (std::size_t i = 0; i < Count(); ++i) {
        cColumn* column = ColumnAt(i);
        if (!column)
            continue;
        column->SetStart(position);
        position += column->GetWidth();
    }
}

DWORD cColumnList::GetTotalWidth() const {
    if (IsEmpty())
        return 0;
    const cColumn* last = ColumnAt(Count() - 1);
    return last ? static_cast<DWORD>(last->GetStart() + last->GetWidth()) : 0;
}

WORD cColumnList::FindColumnAt(LONG x, LONG& index) const {
    if (IsEmpty())
        return 5;
    if (x < 0 || x > static_cast<LONG>(GetTotalWidth()))
        return 3;
    for (std::size_t i = 0; i < Count(); ++i) {
        const cColumn* column = ColumnAt(i);
        // Both edges are inclusive and the first match wins: with starts 0 and 80, x = 80 is
        // column 0 and x = 81 is column 1.
        if (column->GetStart() <= x && x <= column->GetStart() + column->GetWidth()) {
            index = static_cast<LONG>(i);
            return 0;
        }
    }
    index = static_cast<LONG>(Count() - 1);
    return 0;
}

WORD cColumnList::FindColumnAtClamped(LONG x, LONG& index) const {
    if (IsEmpty())
        return 5;
    if (x < 0) {
        index = 0;
        return 0;
    }
    if (x > static_cast<LONG>(GetTotalWidth())) {
        index = static_cast<LONG>(Count() - 1);
        return 0;
    }
    return FindColumnAt(x, index);
}

// The border tested is that of the column FindColumnAt picks: with two columns of 80 from 0 and
// margin 3, x from 76 to 80 hits column 0, while 81 already belongs to column 1 and is measured
// against 160.
WORD cColumnList::IsOnColumnBorder(LONG x, LONG& index) const {
    if (FindColumnAt(x, index) != 0)
        return 0;
    return ColumnAt(static_cast<std::size_t>(index))->IsNearRightEdge(x, mBorderMargin);
}

WORD cColumnList::GetTextRight(LONG index, LONG& right) const {
    if (!IsValidIndex(index))
        return 3;
    const cColumn* column = ColumnAt(static_cast<std::size_t>(index));
    right = column->GetStart() + column->GetWidth() - mBorderMargin;
    return 0;
}

WORD cColumnList::MoveColumn(LONG destination, LONG source) {
    if (!IsValidIndex(destination) || !IsValidIndex(source))
        return 3;
    if (destination == source)
        return 0;
    // The destination counts after the removal: moving column 0 of A B C D to 2 leaves B C D and
    // then gives B C A D. Ownership goes out with Detach and back with InsertAt.
    std::unique_ptr<cObject> column = Detach(static_cast<std::size_t>(source));
    InsertAt(static_cast<std::size_t>(destination), column.release());
    RecalcPositions();
    mModified = 1;
    return 0;
}

// Reading or copying a column also marks it customised, so a list filled that way answers 1
// without any sizing by the user.
WORD cColumnList::IsModified() const {
    if (mModified)
        return 1;
    for (std::size_t i = 0; i < Count(); ++i)
        if (const cColumn* column = ColumnAt(i); column && column->IsCustomised())
            return 1;
    return 0;
}

void cColumnList::CopyFrom(const cColumnList& other) {
    while (Count() < other.Count())
        Add(std::make_unique<cColumn>());
    mOrigin = other.mOrigin;
    mVerticalOrigin = other.mVerticalOrigin;
    mBorderMargin = other.mBorderMargin;
    mSpareWord = other.mSpareWord;
    mModified = other.IsModified();
    for (std::size_t i = 0; i < other.Count(); ++i)
        ColumnAt(i)->CopyFrom(*other.ColumnAt(i));
}

// ---- cColumnInfo ------------------------------------------------------------------------

cColumnInfo::~cColumnInfo() = default;

void cColumnInfo::Write(cObjectStream& stream) const {
    const cColumnList* columns = Columns();
    const DWORD count = columns ? static_cast<DWORD>(columns->Count()) : 0;
    stream.WriteDword(count);
    for (DWORD i = 0; i < count; ++i)
        stream.WriteObject(columns->ColumnAt(i), true);
}

void cColumnInfo::Read(cObjectStream& stream) {
    auto columns = std::make_unique<cColumnList>(50);
    const DWORD count = stream.ReadDword();
    // With 70 bytes left a count of 10 passes and 11 is refused.
    if (count > stream.BytesLeft() / kMinColumnRecord)
        stream.Refuse("a table view counts more columns than its data holds");
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cColumn> column;
        stream.ReadObject(column);
        // A null entry must not get in, as the index lookups above use ColumnAt's result
        // unchecked.
        if (!column)
            stream.Refuse("a table view's column is missing");
        columns->Add(std::move(column));
    }
    mColumns = std::move(columns);
}
