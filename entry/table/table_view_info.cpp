/*
 * Holds the fonts, text colour and columns of a record table and moves them through an object
 * stream as one unit. Both fonts refer to a shared registry, which therefore has to exist before
 * them and outlast them. SyncWithLayout fits the columns to the fields of a form and sets their
 * starts, which a new or reloaded list still needs.
 */
#include "entry/table/table_view_info.h"

#include "foundation/persist/object_stream.h"

#include "engine/session/db_database.h"

#include "platform/ostrel/visual/font.h"
#include "platform/win/gdi.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cTableViewInfo, cObject)

cTableViewInfo::cTableViewInfo()
    : mFontSpec(std::make_unique<cFontRegistry>()),
      mHeaderFont(std::make_unique<cFontRef>(mFontSpec.get())),
      mCellFont(std::make_unique<cFontRef>(mFontSpec.get())) {
    // The titles are the cells' font in bold.
    if (const cRegisteredFont* font = mCellFont->GetFont()) {
        cFont bold(font->GetFace(), font->GetSize(),
                   static_cast<WORD>(font->GetStyle() | kFontBold));
        mHeaderFont->SetFont(bold);
    }
}

cTableViewInfo::~cTableViewInfo() {
    // The fonts let go of the registry's entries before the registry goes.
    mHeaderFont.reset();
    mCellFont.reset();
    mFontSpec.reset();
}

void cTableViewInfo::Write(cObjectStream& stream) const {
    stream.WriteObject(mFontSpec.get(), true);
    stream.WriteObject(mHeaderFont.get(), true);
    stream.WriteObject(mCellFont.get(), true);
    stream.WriteDword(mTextColor);
    // The holder only borrows the list, so its end on return leaves mColumns alone; without a list
    // it writes a count of 0.
    const cColumnInfo info(mColumns.get());
    stream.WriteObject(&info, true);
}

void cTableViewInfo::Read(cObjectStream& stream) {
    std::unique_ptr<cFontRegistry> fontSpec;
    std::unique_ptr<cFontRef> headerFont;
    std::unique_ptr<cFontRef> cellFont;
    stream.ReadObject(fontSpec);
    stream.ReadObject(headerFont);
    stream.ReadObject(cellFont);
    const DWORD color = stream.ReadDword();
    std::unique_ptr<cColumnInfo> info;
    stream.ReadObject(info);
    // The old fonts are released here, while the old registry they refer to still exists;
    // replacing the registry first would take it from under them.
    mHeaderFont = std::move(headerFont);
    mCellFont = std::move(cellFont);
    mFontSpec = std::move(fontSpec);
    mTextColor = color;
    mColumns = info ? info->TakeColumns() : nullptr;
}

void cTableViewInfo::SyncWithLayout(cDbDatabase& database, const std::vector<WORD>& fieldIds) {
    const auto newColumn = [&](WORD id) {
        auto column =
            std::make_unique<cColumn>(id, kNewColumnWidth, 0, database.GetFieldLabelString(id));
        // Numbers and money line up on the right.
        const WORD kind = database.GetFieldInfo(id);
        if (kind == 1 || kind == 2)
            column->SetAlignment(DT_RIGHT);
        return column;
    };
    // No field is tested here; the loop that follows runs for a fresh list too and drops the
    // hidden and unknown ones.
    if (!mColumns) {
        auto columns = std::make_unique<cColumnList>();
        for (WORD id : fieldIds)
            columns->Add(newColumn(id));
        mColumns = std::move(columns);
    }
    // Runs backwards, so a deletion shifts only columns already looked at.
    for (std::size_t i = mColumns->Count(); i-- > 0;) {
        const WORD id = mColumns->ColumnAt(i)->GetId();
        const bool shown = std::find(fieldIds.begin(), fieldIds.end(), id) != fieldIds.end();
        if (!shown || database.FieldExists(id) == 0 || database.GetAttr1116(id) != 0)
            mColumns->DeleteAt(i);
    }
    // Kept columns hold their order and widths: columns 3, 5, 7 against a layout of 7, 3, 9 end as
    // 3, 7, 9 if the database shows all of them.
    for (WORD id : fieldIds)
        if (mColumns->FindById(id) < 0 && database.FieldExists(id) && !database.GetAttr1116(id))
            mColumns->Add(newColumn(id));
    mColumns->RecalcPositions();
}

// A description made for reading starts with no parts, so missing ones are made on demand, the
// registry first because both fonts take its pointer.
void cTableViewInfo::SetFonts(const cFont& font) {
    if (!mFontSpec)
        mFontSpec = std::make_unique<cFontRegistry>();
    if (!mCellFont)
        mCellFont = std::make_unique<cFontRef>(mFontSpec.get());
    if (!mHeaderFont)
        mHeaderFont = std::make_unique<cFontRef>(mFontSpec.get());
    mCellFont->SetFont(font);
    const cFont bold(font.GetFace(), font.GetSize(),
                     static_cast<WORD>(font.GetStyle() | kFontBold));
    mHeaderFont->SetFont(bold);
}

cTableViewInfo& cTableViewInfo::Assign(const cTableViewInfo& source) {
    if (this == &source)
        return *this;
    // The source's header font is not looked at: SetFonts derives the titles from the cell font,
    // and without a cell font both fonts here stay.
    if (const cRegisteredFont* font = source.mCellFont ? source.mCellFont->GetFont() : nullptr)
        SetFonts(*font);
    mTextColor = source.mTextColor;
    if (mColumns && source.mColumns)
        mColumns->CopyFrom(*source.mColumns);
    return *this;
}

void TableViewStartup() {
    // The local static runs the registration on the first call only.
    static const bool registered = [] {
        RegisterClassFactory(kClassIdTableViewInfo, &MakeForReading<cTableViewInfo>);
        RegisterClassFactory(kClassIdColumnInfo, &MakeForReading<cColumnInfo>);
        RegisterClassFactory(kClassIdColumn, &MakeForReading<cColumn>);
        return true;
    }();
    (void)registered;
}
