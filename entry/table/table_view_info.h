#pragma once
// cTableViewInfo: the persistable description of a table view: the font
// registry its two fonts come from, the header font, the cell font, the text
// colour and the columns in display order. A stored form keeps one with its
// layout, so that the record table shows the columns, widths, order and
// fonts last stored with the form.
//
// Stored form (class 0xF05E, no version byte): the registry's, the header
// font's and the cell font's object records (the null record for a part
// that is missing), the text colour (4 bytes), then a column information
// record (0xF061) holding the columns (a count of 0 when there are none).

#include "entry/entry_ids.h"
#include "entry/table/column.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/persistent.h"

#include "platform/ostrel/object.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cFont;

class cDbDatabase;

inline constexpr DWORD kTableTextColor = 0x01000008;

class cTableViewInfo : public cObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    // Default fonts of a registry of its own, the standard text colour and
    // no columns.
    cTableViewInfo();
    explicit cTableViewInfo(cStreamInit) {}
    ~cTableViewInfo() override;

    WORD GetClassID() const override { return kClassIdTableViewInfo; }
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;

    cFontRegistry* GetFontRegistry() const { return mFontSpec.get(); }
    cFontRef* GetHeaderFont() const { return mHeaderFont.get(); }
    cFontRef* GetCellFont() const { return mCellFont.get(); }
    DWORD GetTextColor() const { return mTextColor; }
    void SetTextColor(DWORD color) { mTextColor = color; }
    cColumnList* GetColumns() const { return mColumns.get(); }
    void SetColumns(std::unique_ptr<cColumnList> columns) { mColumns = std::move(columns); }

    // Brings the columns in line with the fields a form's layout shows
    // (`fieldIds`, in the layout's order) and the database: a column whose
    // field the database no longer has, hides, or the layout does not show
    // goes; every field of the layout without a column gets one at the end,
    // 80 pixels wide and titled with its label. Without columns, they are
    // built afresh in the layout's order.
    void SyncWithLayout(cDbDatabase& database, const std::vector<WORD>& fieldIds);

    // Takes the source's cell font (registered here), the same font in bold
    // for the titles, its text colour and, when this description has
    // columns, its columns (cColumnList::CopyFrom). Answers this.
    cTableViewInfo& Assign(const cTableViewInfo& source);
    // Makes `font` the cell font and its bold form the header font, both
    // registered in this description's registry.
    void SetFonts(const cFont& font);

private:
    // The fonts go before the registry they refer to.
    std::unique_ptr<cFontRegistry> mFontSpec;
    std::unique_ptr<cFontRef> mHeaderFont;
    std::unique_ptr<cFontRef> mCellFont;
    DWORD mTextColor = kTableTextColor;
    std::unique_ptr<cColumnList> mColumns;
};

// The new column of a field: its id, 80 pixels, titled with its label.
inline constexpr WORD kNewColumnWidth = 80;

// Files the classes of the table view's description (0xF05E, 0xF060,
// 0xF061) with the class registry; once.
void TableViewStartup();
