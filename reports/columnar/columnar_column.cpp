/*
 * Holds the columns of a columnar report and stores and reloads them in a versioned form. The list
 * owns both the columns and the font registry that their font references point into, so the
 * registry has to outlive them, and much of the ordering here serves that. Reading builds
 * everything apart and takes it over only once it has been checked: each column checks its own
 * values, then the list checks the fonts, sets the owner and numbers the derived columns. Positive
 * field ids stand for database fields and negative ones for derived columns; 0 marks a derived
 * column that has no number yet.
 */
#include "reports/columnar/columnar_column.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/object_stream.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The break flags' bits in their stored order: AB, DB, MB, YB.
constexpr WORD kStoredBreakBits[] = {0x0001, 0x0008, 0x0004, 0x0002};
// The least bytes a column's record takes: its header and end, the version
// and the words of version 1, three null font records and three strings.
constexpr DWORD kMinColumnRecordBytes = 7 + 2 * 9 + 4;

// Each slot gets a reference object of its own, so giving one slot another font leaves the others
// as they are.
std::unique_ptr<cFontRef> DefaultFontRef(cColumnarColumnList& list) {
    return std::make_unique<cFontRef>(list.GetDefaultFont());
}

void WriteFont(cObjectStream& stream, const std::unique_ptr<cFontRef>& font) {
    stream.WriteObject(font.get(), true);
}

// Words are stored unsigned; the cast brings negative values back, so 0xFFFF reads as -1.
std::int16_t ReadShort(cObjectStream& stream) {
    return static_cast<std::int16_t>(stream.ReadWord());
}

} // namespace

// The new derived id is worked out from the columns already in the list, and this column is not
// among them yet. Add it before constructing the next derived column, or both get the same id.
cColumnarColumn::cColumnarColumn(cColumnarColumnList& list, std::int16_t fieldId)
    : mFieldId(fieldId != 0 ? fieldId : list.NewDerivedId()), mValueFont(DefaultFontRef(list)),
      mHeadingFont(DefaultFontRef(list)), mOwner(&list) {
    for (int i = 0; i < kColumnSummaryEntries; ++i) {
        mSummaryValueFont[i] = DefaultFontRef(list);
        mSummaryLabelFont[i] = DefaultFontRef(list);
    }
}

// Leaves every font slot empty and the owner null. Read fills the slots, and the list sets the
// owner.
cColumnarColumn::cColumnarColumn(cStreamInit) {}

cColumnarColumn::~cColumnarColumn() = default;

// An object that is no column compares as equal. The subtraction is done in int, so two 16-bit
// positions cannot overflow it.
int cColumnarColumn::Compare(const cObject& other) const {
    const auto* column = dynamic_cast<const cColumnarColumn*>(&other);
    return column ? mPosition - column->mPosition : 0;
}

// Always writes the newest version, in exactly the order Read expects. mPosition and mOwner are
// not stored.
void cColumnarColumn::Write(cObjectStream& stream) const {
    stream.WriteWord(kColumnarColumnVersion);
    // Derived ids only tell columns apart within one list, so -1 or -2 is stored as 0 and the
    // list's Read hands out new ones.
    stream.WriteWord(static_cast<WORD>(mFieldId < 0 ? 0 : mFieldId));
    stream.WriteWord(static_cast<WORD>(mColumnNumber));
    stream.WriteWord(static_cast<WORD>(mCsOption));
    stream.WriteWord(static_cast<WORD>(mTruncate));
    stream.WriteWord(static_cast<WORD>(mKOption));
    stream.WriteWord(static_cast<WORD>(mPageBreak));
    // The words do not follow the order of the bits: flags of 0x0009 (AB and DB) are written as 1,
    // 1, 0, 0.
    for (WORD bit : kStoredBreakBits)
        stream.WriteWord((mBreakFlags & bit) ? 1 : 0);
    stream.WriteWord(static_cast<WORD>(mWidthMode));
    stream.WriteDouble(mWidth.GetValue());
    stream.WriteLong(ScreenToLayout(mDeviceWidth.GetValue(), mDeviceWidth.GetAxis()).GetValue());
    stream.WriteWord(static_cast<WORD>(mSortKind));
    stream.WriteWord(static_cast<WORD>(mJustification));
    WriteFont(stream, mValueFont);
    mHeading.Write(stream);
    WriteFont(stream, mHeadingFont);
    stream.WriteWord(static_cast<WORD>(mFieldType));
    stream.WriteWord(mFormatBits);
    stream.WriteWord(static_cast<WORD>(mFormatKind));
    // The variant is also part of the format bits written above; from version 2 on, Read takes it
    // from this word.
    stream.WriteWord(mFormatBits & kFormatBitsVariant);
    mPictureFit.WriteTo(stream);
    // A formula without text is written as an empty one, so the two cannot be told apart after a
    // reload.
    if (mFormula.HasText()) {
        mFormula.Write(stream);
    } else {
        cPersistentString empty("");
        empty.Write(stream);
    }
    for (int i = 0; i < kColumnSummaryEntries; ++i) {
        stream.WriteWord(static_cast<WORD>(mSummaryOn[i]));
        mSummaryLabel[i].Write(stream);
        WriteFont(stream, mSummaryValueFont[i]);
        WriteFont(stream, mSummaryLabelFont[i]);
    }
}

// Reads into a column of its own and takes it over only when the whole
// record was sound.
void cColumnarColumn::Read(cObjectStream& stream) {
    cColumnarColumn c{cStreamInit{}};
    const WORD version = stream.ReadWord();
    if (version == 0)
        stream.Refuse("a columnar column of version 0");
    c.mFieldId = ReadShort(stream);
    // Write never stores a negative id, so one here means a damaged record.
    if (c.mFieldId < 0)
        stream.Refuse("a columnar column with a negative field id");
    c.mColumnNumber = ReadShort(stream);
    c.mCsOption = ReadShort(stream);
    // Fields that an older version lacks are not read and keep their member defaults; the version
    // tests must match the stored layout exactly, or every later field is read from the wrong
    // place.
    if (version >= 2) {
        c.mTruncate = ReadShort(stream);
        c.mKOption = ReadShort(stream);
        c.mPageBreak = ReadShort(stream);
    }
    if (version >= 3)
        for (WORD bit : kStoredBreakBits)
            if (stream.ReadWord() != 0)
                c.mBreakFlags |= bit;
    c.mWidthMode = ReadShort(stream);
    if (c.mWidthMode < kWidthAutomatic || c.mWidthMode > kWidthFixed)
        stream.Refuse("a columnar column with width mode " + std::to_string(c.mWidthMode));
    double inches = 0.0;
    if (version >= 4)
        inches = stream.ReadDouble();
    const LONG stored = stream.ReadLong();
    c.mDeviceWidth = LayoutToScreen(stored, kAxisHorizontal);
    // Older records carry only the internal width, which then gives both: a stored 1536 is 1536 /
    // 3072 = 0.5 inch. From version 4 on, the width in inches is taken as it was written.
    c.mWidth = version >= 4 ? cLength(inches, kAxisHorizontal) : cLength(c.mDeviceWidth);
    c.mSortKind = ReadShort(stream);
    c.mJustification = ReadShort(stream);
    if (c.mSortKind < 0 || c.mSortKind > kMaxColumnSortKind)
        stream.Refuse("a columnar column with sort kind " + std::to_string(c.mSortKind));
    if (c.mJustification < 0 || c.mJustification > kMaxColumnJustification)
        stream.Refuse("a columnar column with justification " + std::to_string(c.mJustification));
    stream.ReadObject(c.mValueFont);
    c.mHeading.Read(stream);
    stream.ReadObject(c.mHeadingFont);
    c.mFieldType = ReadShort(stream);
    c.mFormatBits = stream.ReadWord();
    if (version >= 2) {
        c.mFormatKind = ReadShort(stream);
        const WORD variant = stream.ReadWord() & kFormatBitsVariant;
        // Only the variant bits are replaced; the other format bits stay as read.
        c.mFormatBits = static_cast<WORD>((c.mFormatBits & ~kFormatBitsVariant) | variant);
    }
    if (version >= 5)
        c.mPictureFit.ReadFrom(stream);
    c.mFormula.Read(stream);
    for (int i = 0; i < kColumnSummaryEntries; ++i) {
        c.mSummaryOn[i] = ReadShort(stream);
        c.mSummaryLabel[i].Read(stream);
        stream.ReadObject(c.mSummaryValueFont[i]);
        stream.ReadObject(c.mSummaryLabelFont[i]);
    }
    // The record must end here. Checked before the fonts move into this
    // column: a refusal of the end byte afterwards would leave them in a
    // column the stream destroys only after the list, and the list's font
    // registry they refer to, are gone.
    cStream* bytes = stream.GetByteStream();
    const DWORD end = bytes->GetPosition();
    if (stream.ReadByte() != kRecordEnd)
        stream.Refuse("a columnar column's record does not end where its data does");
    // The end byte was only looked at. Going back leaves it for the stream, which reads it itself
    // when it closes the record.
    bytes->SetPosition(end);
    // Nothing from here on can refuse the record. A new stored field needs a line in this list as
    // well, or its value is lost with `c`. mPosition and mOwner keep what this column had.
    mFieldId = c.mFieldId;
    mColumnNumber = c.mColumnNumber;
    mFieldType = c.mFieldType;
    mKOption = c.mKOption;
    mCsOption = c.mCsOption;
    mBreakFlags = c.mBreakFlags;
    mWidthMode = c.mWidthMode;
    mDeviceWidth = c.mDeviceWidth;
    mWidth = c.mWidth;
    mSortKind = c.mSortKind;
    mJustification = c.mJustification;
    mValueFont = std::move(c.mValueFont);
    mHeading = std::move(c.mHeading);
    mHeadingFont = std::move(c.mHeadingFont);
    mSummaryOn = c.mSummaryOn;
    for (int i = 0; i < kColumnSummaryEntries; ++i) {
        mSummaryLabel[i] = std::move(c.mSummaryLabel[i]);
        mSummaryValueFont[i] = std::move(c.mSummaryValueFont[i]);
        mSummaryLabelFont[i] = std::move(c.mSummaryLabelFont[i]);
    }
    mFormula = std::move(c.mFormula);
    mPictureFit = c.mPictureFit;
    mTruncate = c.mTruncate;
    mPageBreak = c.mPageBreak;
    mFormatBits = c.mFormatBits;
    mFormatKind = c.mFormatKind;
}

cString cColumnarColumn::SummaryLabel(int entry) const {
    const cPersistentString& label = mSummaryLabel.at(static_cast<std::size_t>(entry));
    if (!label.IsEmpty())
        return label;
    return AppResourceModule().LoadGroupString(kSummaryLabelGroup, entry);
}

namespace {

// Both the owner and its registry are tested, because a list made for reading has no registry
// until its Read is done.
const cRegisteredFont* FontOrDefault(const std::unique_ptr<cFontRef>& slot,
                                     const cColumnarColumnList* owner) {
    if (slot)
        return slot->GetFont();
    return owner && owner->GetDefaultFont() ? owner->GetDefaultFont()->GetDefaultFont() : nullptr;
}

// The new reference is bound to the owner's registry, since the list's Read refuses a font that
// belongs to any other.
void SetSlotFont(std::unique_ptr<cFontRef>& slot, cColumnarColumnList* owner, const cFont& font) {
    if (!slot)
        slot = std::make_unique<cFontRef>(owner ? owner->GetDefaultFont() : nullptr);
    slot->SetFont(font);
}

// The slot keeps its own reference object and `reference` stays the caller's.
void CopySlotFont(std::unique_ptr<cFontRef>& slot, cColumnarColumnList* owner,
                  const cFontRef& reference) {
    if (!slot)
        slot = std::make_unique<cFontRef>(owner ? owner->GetDefaultFont() : nullptr);
    slot->Assign(reference);
}

// A negative entry turns into a huge index, so the at() calls throw std::out_of_range for it as
// they do for one that is too large.
std::size_t Entry(int entry) {
    return static_cast<std::size_t>(entry);
}

} // namespace

const cRegisteredFont* cColumnarColumn::HeadingFont() const {
    return FontOrDefault(mHeadingFont, mOwner);
}
const cRegisteredFont* cColumnarColumn::ValueFont() const {
    return FontOrDefault(mValueFont, mOwner);
}
const cRegisteredFont* cColumnarColumn::SummaryValueFont(int entry) const {
    return FontOrDefault(mSummaryValueFont.at(Entry(entry)), mOwner);
}
const cRegisteredFont* cColumnarColumn::SummaryLabelFont(int entry) const {
    return FontOrDefault(mSummaryLabelFont.at(Entry(entry)), mOwner);
}
void cColumnarColumn::SetHeadingFont(const cFont& font) {
    SetSlotFont(mHeadingFont, mOwner, font);
}
void cColumnarColumn::SetSummaryValueFont(int entry, const cFont& font) {
    SetSlotFont(mSummaryValueFont.at(Entry(entry)), mOwner, font);
}
void cColumnarColumn::SetSummaryLabelFont(int entry, const cFont& font) {
    SetSlotFont(mSummaryLabelFont.at(Entry(entry)), mOwner, font);
}
void cColumnarColumn::CopySummaryValueFont(int entry, const cFontRef& reference) {
    CopySlotFont(mSummaryValueFont.at(Entry(entry)), mOwner, reference);
}
void cColumnarColumn::CopySummaryLabelFont(int entry, const cFontRef& reference) {
    CopySlotFont(mSummaryLabelFont.at(Entry(entry)), mOwner, reference);
}

// Members are built in the order they are declared, so the registry exists by the time the large
// font refers to it. Declaring them the other way round would break this.
cColumnarColumnList::cColumnarColumnList()
    : mDefaultFont(std::make_unique<cFontRegistry>()),
      mLargeFont(std::make_unique<cFontRef>(mDefaultFont.get(),
                                            cFont(cString(kDefaultFontFace), kLargeFontSize, 0))) {}

// The registry is destroyed after this body, when no column or large font refers to it any more.
cColumnarColumnList::~cColumnarColumnList() {
    mColumns.clear();
    mLargeFont.reset();
}

// `column` must not be null. Only the owner is set: the fonts keep the registry they were made
// with, so the column should have been built for this list. The returned reference survives later
// growth, as the vector moves pointers and not columns.
cColumnarColumn& cColumnarColumnList::Add(std::unique_ptr<cColumnarColumn> column) {
    column->mOwner = this;
    mColumns.push_back(std::move(column));
    return *mColumns.back();
}

// `index` must be below Count(); it is not checked. Later columns move down by one, and pointers
// to the removed column become invalid.
void cColumnarColumnList::RemoveAt(std::size_t index) {
    mColumns.erase(mColumns.begin() + static_cast<std::ptrdiff_t>(index));
}

cColumnarColumn* cColumnarColumnList::FindByFieldId(std::int16_t fieldId) const {
    const int index = IndexOfFieldId(fieldId);
    return index < 0 ? nullptr : mColumns[static_cast<std::size_t>(index)].get();
}

// -1, not 0, when no column has the id: 0 is the first column's index, and
// a caller removing "the" column of a field would remove the wrong one.
int cColumnarColumnList::IndexOfFieldId(std::int16_t fieldId) const {
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i]->mFieldId == fieldId)
            return static_cast<int>(i);
    return -1;
}

std::int16_t cColumnarColumnList::NextColumnNumber() const {
    std::set<int> used;
    for (const auto& column : mColumns)
        used.insert(column->mColumnNumber);
    const int largest = used.empty() ? 0 : std::max(0, *used.rbegin());
    // Integer division rounds down to the step: 12 gives (12 + 5) / 5 * 5 = 15, and 10 also gives
    // 15. Negative numbers count as 0.
    const int next = (largest + kColumnNumberStep) / kColumnNumberStep * kColumnNumberStep;
    if (next <= kMaxColumnNumber)
        return static_cast<std::int16_t>(next);
    // Reached when the largest number is 9,995 or more, as the next step would be 10,000. Gaps are
    // then filled from 1 upwards.
    int free = 1;
    while (used.count(free) != 0)
        ++free;
    return static_cast<std::int16_t>(free);
}

// Ids 7, -1 and -3 give -4; with no negative id the answer is -1. It cannot be 0, the mark of a
// column without a number.
std::int16_t cColumnarColumnList::NewDerivedId() const {
    int smallest = 0;
    for (const auto& column : mColumns)
        smallest = std::min<int>(smallest, column->mFieldId);
    return static_cast<std::int16_t>(smallest - 1);
}

// An entry out of range throws only if there is a column to test; an empty list answers 0.
int cColumnarColumnList::AnySummary(int entry) const {
    return std::any_of(mColumns.begin(), mColumns.end(),
                       [entry](const auto& c) {
                           return c->mSummaryOn.at(static_cast<std::size_t>(entry)) != 0;
                       })
               ? 1
               : 0;
}

int cColumnarColumnList::AnyVisibleVariableWidth() const {
    return std::any_of(mColumns.begin(), mColumns.end(),
                       [](const auto& c) {
                           return (c->mFormatBits & kFormatBitsInvisible) == 0 &&
                                  c->mWidthMode == kWidthVariable;
                       })
               ? 1
               : 0;
}

// `start` itself is included, and a start at or past the end finds nothing.
cString cColumnarColumnList::FirstSummaryLabel(std::size_t start, int entry) const {
    for (std::size_t i = start; i < mColumns.size(); ++i)
        if (mColumns[i]->mSummaryOn.at(Entry(entry)) != 0)
            return mColumns[i]->SummaryLabel(entry);
    return cString();
}

const cRegisteredFont* cColumnarColumnList::FirstSummaryLabelFont(std::size_t start,
                                                                  int entry) const {
    // The same test as in FirstSummaryLabel, so that label and font come from the same column;
    // change both together.
    for (std::size_t i = start; i < mColumns.size(); ++i)
        if (mColumns[i]->mSummaryOn.at(Entry(entry)) != 0)
            return mColumns[i]->SummaryLabelFont(entry);
    return mDefaultFont ? mDefaultFont->GetDefaultFont() : nullptr;
}

void cColumnarColumnList::RemoveMissingFields(cDbDatabase& database) {
    // Going backwards keeps the indexes still to be visited valid, as RemoveAt only shifts the
    // columns behind. The test comes before the decrement, so the unsigned index ends after 0 and
    // an empty list is skipped.
    for (std::size_t i = mColumns.size(); i-- > 0;) {
        const std::int16_t fieldId = mColumns[i]->mFieldId;
        if (fieldId > 0 && database.FieldExists(static_cast<WORD>(fieldId)) == 0)
            RemoveAt(i);
    }
}

// The conversions walk from the last column to the first and keep what they
// give apart, so that a refusal leaves no list of mixed forms.
void cColumnarColumnList::FormulasToStored(cDbSession& session) {
    // Slot i belongs to column i, so the columns must not change between the two loops. Nothing on
    // a column tells which form its formula is in; callers must keep track and pair this with
    // FormulasToDisplay.
    std::vector<cString> stored(mColumns.size());
    for (std::size_t i = mColumns.size(); i-- > 0;) {
        const cPersistentString& formula = mColumns[i]->mFormula;
        if (formula.IsEmpty())
            continue;
        session.Op1137ToString(formula.Buffer(), stored[i], nullptr);
        // The wrapper gives an empty text for a refusal; asking again with
        // the checked call throws the engine's own error.
        if (stored[i].IsEmpty())
            session.Op1137(formula.Buffer());
    }
    // Reached only when no conversion has thrown. Empty formulas are skipped here as above, since
    // their slots were never filled.
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (!mColumns[i]->mFormula.IsEmpty())
            mColumns[i]->mFormula.Assign(stored[i]);
}

void cColumnarColumnList::FormulasToDisplay(cDbSession& session) {
    std::vector<cString> shown(mColumns.size());
    // An exception from the session leaves this loop before any formula has been replaced.
    for (std::size_t i = mColumns.size(); i-- > 0;)
        if (!mColumns[i]->mFormula.IsEmpty())
            shown[i] = session.QueryColumns(mColumns[i]->mFormula.Buffer(), nullptr);
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (!mColumns[i]->mFormula.IsEmpty())
            mColumns[i]->mFormula.Assign(shown[i]);
}

void cColumnarColumnList::Write(cObjectStream& stream) const {
    stream.WriteWord(kColumnarColumnListVersion);
    // The registry goes first, because the large font and the columns' fonts after it refer to it.
    stream.WriteObject(mDefaultFont.get(), true);
    stream.WriteObject(mLargeFont.get(), true);
    stream.WriteWord(static_cast<WORD>(mOption1));
    stream.WriteWord(static_cast<WORD>(mOption2));
    stream.WriteDouble(mSpacing.GetValue());
    stream.WriteDword(static_cast<DWORD>(mColumns.size()));
    for (const auto& column : mColumns)
        stream.WriteObject(column.get(), true);
}

void cColumnarColumnList::Read(cObjectStream& stream) {
    const WORD version = stream.ReadWord();
    if (version == 0)
        stream.Refuse("a columnar column list of version 0");
    // Declared before the large font and the columns: if a refusal throws, locals are destroyed in
    // reverse order, so the registry again goes last.
    std::unique_ptr<cFontRegistry> registry;
    std::unique_ptr<cFontRef> largeFont;
    stream.ReadObject(registry);
    stream.ReadObject(largeFont);
    const std::int16_t option1 = ReadShort(stream);
    const std::int16_t option2 = ReadShort(stream);
    cLength spacing;
    if (version >= 2)
        spacing = cLength(stream.ReadDouble(), kAxisHorizontal);
    else
        spacing = cLength(LayoutToScreen(stream.ReadLong(), kAxisHorizontal));
    const DWORD count = stream.ReadDword();
    // Checks the count before the loop trusts it: a record takes at least 29 bytes, so 100 bytes
    // left allow at most 3 columns. Dividing instead of multiplying avoids an overflow for a huge
    // count.
    if (count > stream.BytesLeft() / kMinColumnRecordBytes)
        stream.Refuse("more columns than the list's bytes hold");
    std::vector<std::unique_ptr<cColumnarColumn>> columns;
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cColumnarColumn> column;
        stream.ReadObject(column);
        // The loops below use every column without testing it for null.
        if (!column)
            stream.Refuse("a null column in a columnar column list");
        columns.push_back(std::move(column));
    }
    // Has to come before the font check, which compares each font's registry with this one.
    if (!registry)
        stream.Refuse("a columnar column list without its fonts");
    // Every font refers to the list's own registry, which goes with the
    // list: a font of another registry (or of one still to come) could
    // outlive it.
    const auto foreign = [&registry](const std::unique_ptr<cFontRef>& font) {
        // An empty slot is not foreign: it falls back to the owner's default font later.
        return font && font->GetRegistry() != registry.get();
    };
    bool sound = !foreign(largeFont);
    for (const auto& column : columns) {
        sound = sound && !foreign(column->mValueFont) && !foreign(column->mHeadingFont);
        for (int i = 0; i < kColumnSummaryEntries; ++i)
            sound = sound && !foreign(column->mSummaryValueFont[i]) &&
                    !foreign(column->mSummaryLabelFont[i]);
    }
    if (!sound)
        stream.Refuse("a columnar column list with a font of another registry");
    // The old columns and large font must go before the next line, which destroys the registry
    // they refer to.
    mColumns.clear();
    mLargeFont.reset();
    mDefaultFont = std::move(registry);
    mLargeFont = std::move(largeFont);
    mOption1 = option1;
    mOption2 = option2;
    mSpacing = spacing;
    mColumns = std::move(columns);
    for (auto& column : mColumns) {
        column->mOwner = this;
        // Each new id is in place before the next is worked out, so stored ids 0, 5, 0 become -1,
        // 5, -2.
        if (column->mFieldId == 0)
            column->mFieldId = NewDerivedId();
    }
}

void ColumnarStartup() {
    // The static's initializer runs on the first call only, so further calls register nothing
    // again. The factories make the objects that Read then fills, so call this before reading a
    // stored list.
    static const bool registered = [] {
        RegisterClassFactory(kClassIdColumnarColumnList, &MakeForReading<cColumnarColumnList>);
        RegisterClassFactory(kClassIdColumnarColumn, &MakeForReading<cColumnarColumn>);
        return true;
    }();
    (void)registered;
}
