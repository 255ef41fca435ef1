#pragma once
// cColumnarColumn: one column of a columnar report: the field or derived
// column it shows, its number, width, sort, breaks, format, fonts and the
// 14 summaries printed under it. cColumnarColumnList: the report's ordered
// columns with the report's default font registry, its large font, two
// options and the spacing between columns.
//
// Stored form of a column (class 0xFB50, version word 5), words
// little-endian: version; field id (0 for a derived column); column
// number; CS; then from version 2 TR, K, P; from version 3 the break flags
// AB, DB, MB, YB as four words 0 or 1; the width mode; from version 4 the
// width in inches (double); the internal width as a 32-bit count of 1/3,072
// inch (before version 4 it gives both widths); sort kind; justification;
// the value font's record; the heading (its own stored form); the heading
// font's record; field type; format bits; from version 2 the format kind
// and the format variant again; from version 5 the picture fit (its own
// stored form); the formula (a string without text as empty text); per
// summary entry its on word, label, value font and label font records.
//
// Stored form of the list (class 0xFB4F, version word 2): version; the font
// registry's record; the large font's record; the two options; the spacing
// in inches (double; before version 2 a 32-bit count of 1/3,072 inch); the
// number of columns (32-bit); each column's record.
//
// A damaged record is refused with cStreamException and nothing of it is
// kept: a version 0, a negative field id, a width mode, sort kind or
// justification no column has, a null column, or more columns than bytes.

#include "reports/reports_ids.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/persistent.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/units/lengths.h"

#include "platform/ostrel/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cColumnarColumnList;
class cDbDatabase;
class cDbSession;

class cColumnarColumn : public cObject, public cPersistent {
public:
    // A column of `list` (not added to it) for the field `fieldId`, or for a
    // new derived column when it is 0; every font refers to the list's
    // default font.
    cColumnarColumn(cColumnarColumnList& list, std::int16_t fieldId);
    explicit cColumnarColumn(cStreamInit);
    ~cColumnarColumn() override;

    // This column's position minus the other's.
    int Compare(const cObject& other) const override;

    WORD GetClassID() const override { return kClassIdColumnarColumn; }
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;

    // The entry's label, or when it is empty its default label: text
    // `entry` of string group 7000 (the program's resource module).
    cString SummaryLabel(int entry) const;
    // The slot's font, or when none is set the owner's default font; null
    // only for a column without an owner.
    const cRegisteredFont* HeadingFont() const;
    const cRegisteredFont* ValueFont() const;
    const cRegisteredFont* SummaryValueFont(int entry) const;
    const cRegisteredFont* SummaryLabelFont(int entry) const;
    // Register the font with the owner's registry and point the slot at it,
    // an empty slot getting a reference first.
    void SetHeadingFont(const cFont& font);
    void SetSummaryValueFont(int entry, const cFont& font);
    void SetSummaryLabelFont(int entry, const cFont& font);
    // Make the slot refer to the same font as `reference`.
    void CopySummaryValueFont(int entry, const cFontRef& reference);
    void CopySummaryLabelFont(int entry, const cFontRef& reference);

    std::int16_t mFieldId = 0;
    std::int16_t mColumnNumber = 0;
    std::int16_t mFieldType = 0;
    std::int16_t mPosition = 0;
    std::int16_t mKOption = 0;
    std::int16_t mCsOption = 0;
    WORD mBreakFlags = 0; // bit 0 AB, 1 YB, 2 MB, 3 DB
    std::int16_t mWidthMode = kWidthVariable;
    cScreenLength mDeviceWidth{kNewColumnDeviceWidth, kAxisHorizontal};
    cLength mWidth{0.0, kAxisHorizontal};
    std::int16_t mSortKind = 0;
    std::int16_t mJustification = 0;
    std::unique_ptr<cFontRef> mValueFont;
    cPersistentString mHeading;
    std::unique_ptr<cFontRef> mHeadingFont;
    std::array<std::int16_t, kColumnSummaryEntries> mSummaryOn{};
    std::array<cPersistentString, kColumnSummaryEntries> mSummaryLabel;
    std::array<std::unique_ptr<cFontRef>, kColumnSummaryEntries> mSummaryValueFont;
    std::array<std::unique_ptr<cFontRef>, kColumnSummaryEntries> mSummaryLabelFont;
    cColumnarColumnList* mOwner = nullptr;
    cPersistentString mFormula;
    cPictureFit mPictureFit;
    std::int16_t mTruncate = 0;
    std::int16_t mPageBreak = 0;
    WORD mFormatBits = kFormatBitsNoRepeat;
    std::int16_t mFormatKind = 0;
};

class cColumnarColumnList : public cObject, public cPersistent {
public:
    // Empty, with a new font registry (Arial), the large font Arial 18, the
    // options 0 and 1 and a spacing of 0.25 inch.
    cColumnarColumnList();
    explicit cColumnarColumnList(cStreamInit) {}
    ~cColumnarColumnList() override;

    WORD GetClassID() const override { return kClassIdColumnarColumnList; }
    void Write(cObjectStream& stream) const override;
    // Reads the whole list first; only a sound one replaces this one's
    // contents. Columns stored as derived get new derived ids in list order.
    void Read(cObjectStream& stream) override;

    std::size_t Count() const { return mColumns.size(); }
    cColumnarColumn* ColumnAt(std::size_t index) const { return mColumns.at(index).get(); }
    // Appends the column; the list owns it and is its owner.
    cColumnarColumn& Add(std::unique_ptr<cColumnarColumn> column);
    // Removes and destroys the column at `index`.
    void RemoveAt(std::size_t index);

    // The first column showing `fieldId`, or null; its index, or -1.
    cColumnarColumn* FindByFieldId(std::int16_t fieldId) const;
    int IndexOfFieldId(std::int16_t fieldId) const;
    // The number for a new column: the largest in use plus 5, down to a
    // multiple of 5 (5 for an empty list); above 9,999 the smallest positive
    // number not in use.
    std::int16_t NextColumnNumber() const;
    // One below the smallest of 0 and every field id.
    std::int16_t NewDerivedId() const;
    // 1 when some column prints summary `entry`.
    int AnySummary(int entry) const;
    // 1 when some visible column has the variable width.
    int AnyVisibleVariableWidth() const;
    // The summary label and label font of the first column from `start` on
    // that prints summary `entry`; empty text and the default font when
    // none does.
    cString FirstSummaryLabel(std::size_t start, int entry) const;
    const cRegisteredFont* FirstSummaryLabelFont(std::size_t start, int entry) const;

    // Removes, from the last column to the first, every column of a field
    // (positive id) that the database no longer has.
    void RemoveMissingFields(cDbDatabase& database);

    // Replace every derived column's formula by its stored form (the
    // engine's text operation 1137), or by the text a user sees for it
    // (1061). All are converted before any is replaced: when the engine
    // refuses one, cEngineError is thrown and every formula stays as it was.
    void FormulasToStored(cDbSession& session);
    void FormulasToDisplay(cDbSession& session);

    cFontRegistry* GetDefaultFont() const { return mDefaultFont.get(); }
    cFontRef* GetLargeFont() const { return mLargeFont.get(); }

    std::int16_t mOption1 = 0;
    std::int16_t mOption2 = 1;
    cLength mSpacing{kColumnSpacingInches, kAxisHorizontal};

private:
    // The fonts refer to the registry, so they go first: columns, then the
    // large font, then the registry.
    std::unique_ptr<cFontRegistry> mDefaultFont;
    std::unique_ptr<cFontRef> mLargeFont;
    std::vector<std::unique_ptr<cColumnarColumn>> mColumns;
};

// Files the two classes with the class registry; once.
void ColumnarStartup();
