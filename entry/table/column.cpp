#include "entry/table/column.h"

#include "shell/persist/object_stream.h"
#include "shell/persist/persistent_string.h"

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
    stream.WriteWord(mStart);
    stream.WriteWord(mAttribute);
    cPersistentString(mName).Write(stream);
}

void cColumn::Read(cObjectStream& stream) {
    if (stream.ReadByte() < kColumnVersion)
        return;
    const WORD id = stream.ReadWord();
    const WORD width = stream.ReadWord();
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

void cColumnList::RecalcPositions() {
    WORD position = static_cast<WORD>(mOrigin & 0xFFFF);
    for (std::size_t i = 0; i < Count(); ++i) {
        cColumn* column = ColumnAt(i);
        if (!column)
            continue;
        column->SetStart(position);
        position = static_cast<WORD>(position + column->GetWidth());
    }
}

DWORD cColumnList::GetTotalWidth() const {
    if (IsEmpty())
        return 0;
    const cColumn* last = ColumnAt(Count() - 1);
    return last ? DWORD{last->GetStart()} + last->GetWidth() : 0;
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
    if (count > stream.BytesLeft() / kMinColumnRecord)
        stream.Refuse("a table view counts more columns than its data holds");
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cColumn> column;
        stream.ReadObject(column);
        if (!column)
            stream.Refuse("a table view's column is missing");
        columns->Add(std::move(column));
    }
    mColumns = std::move(columns);
}
