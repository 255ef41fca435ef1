/*
 * Gives a report part its name, label rectangle, hit tests and stored form, and finds the layout
 * objects in its band. Attach supplies what the name and label need: BuildName looks up a
 * sub-summary's break in the layout or the database, and UpdateLabelRect measures the resulting
 * name in the view. Read drops those pointers, so a part read from a stream has to be attached
 * again. The band queries work through the layout's own selection, so whatever was selected before
 * is lost.
 */
#include "reports/report_part.h"

#include "reports/layout_deselect.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"

#include "engine/session/db_database.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_rect.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"

#include <algorithm>
#include <string>

namespace {

// One switch for all parts; at 0, HitLabel misses everywhere.
WORD gShowPartLabels = 1;

constexpr WORD kLastBreakMode = kBreakModeYear;

bool IsFlag(WORD word) {
    return word == 0 || word == 1;
}

// The record as a reader may take it: a part the list can place, and for a
// sub-summary a break the run and the name can follow.
const char* RecordFault(const cReportPartRecord& r) {
    if (r.kind < kPartTitleHeader || r.kind > kPartTitleFooter)
        return "the report part's kind is not 1 to 9";
    if (!IsFlag(r.pageBreakAfter) || !IsFlag(r.allowSplit))
        return "the report part's page break or split word is not 0 or 1";
    const bool sub = r.kind == kPartLeadingSub || r.kind == kPartTrailingSub;
    // For the other kinds the break source must be 0, and their break mode is not looked at.
    if (!sub)
        return r.breakSource == 0 ? nullptr : "a report part that is no sub-summary has a break";
    if (r.breakSource != kBreakOnField && r.breakSource != kBreakOnColumn &&
        r.breakSource != kBreakUndefined)
        return "the report part's break source is not 0, 1 or 3";
    if (r.breakMode > kLastBreakMode)
        return "the report part's break mode is not 0 to 4";
    return nullptr;
}

} // namespace

cReportPart::cReportPart(WORD kind, const cRect& band) : mBandRect(band) {
    mRecord.kind = kind;
}

cReportPart::cReportPart(const cReportPartRecord& record, const cRect& band)
    : mRecord(record), mBandRect(band) {}

cReportPart::cReportPart(cStreamInit) {}

cReportPart::~cReportPart() = default;

void cReportPart::Attach(cLayoutView* view, const cGraphicList* layout, cDbDatabase* database) {
    mView = view;
    mLayout = layout;
    mDatabase = database;
    // The name comes first because the label's width is measured from it.
    BuildName();
    UpdateLabelRect();
}

void cReportPart::SetKind(WORD kind) {
    mRecord.kind = kind;
    BuildName();
    UpdateLabelRect();
}

void cReportPart::UpdateLabelRect() {
    // Without a view there is nothing to measure with, so the label rectangle stays as it is.
    if (!mView)
        return;
    cFont font(cString(kPartLabelFontFace), kPartLabelFontSize, 0);
    // The view's own font is put back before the local one goes out of scope.
    cFont* previous = mView->GetFont();
    mView->SetFont(&font);
    const LONG h = mView->GetLineHeight();
    const LONG w = mView->GetTextExtent(mName);
    mView->SetFont(previous);
    // The label sits just above the band's lower edge. With the bottom at 100, a line height of 12
    // and a text width of 60, it runs from 1 to 72 across and from 86 to 99 down.
    mLabelRect = cRect{1, mBandRect.bottom - h - 2, w + 12, mBandRect.bottom - 1};
}

void cReportPart::BuildName() {
    const cResourceModule& resources = AppResourceModule();
    if (!IsSubSummary()) {
        mName = resources.LoadGroupString(kPartNameGroup, mRecord.kind);
        return;
    }
    // Modes start at entry 10, clear of the kinds' entries 1 to 9; mode 3 reads entry 13.
    cString name = resources.LoadGroupString(kPartNameGroup, kPartModeNameBase + mRecord.breakMode);
    // Stays false for an undefined break, for a field or column that no longer exists, and when
    // the layout or database needed for the look-up is not attached.
    bool found = false;
    if (mRecord.breakSource == kBreakOnColumn && mLayout) {
        if (const cDisplayField* field = FindFieldByColumn(*mLayout, mRecord.breakColumn)) {
            name += "#" + std::to_string(field->GetFieldNumber());
            found = true;
        }
    } else if (mRecord.breakSource == kBreakOnField && mDatabase && mRecord.breakFieldId != 0 &&
               mDatabase->FieldExists(mRecord.breakFieldId)) {
        name += mDatabase->GetFieldLabelString(mRecord.breakFieldId).Buffer();
        found = true;
    }
    // A break that was not found takes the undefined text whether the part is leading or trailing;
    // only a found one is told apart by kind.
    const long suffix = !found                             ? kUndefinedBreakText
                        : mRecord.kind == kPartTrailingSub ? kTrailingSuffixText
                                                           : kLeadingSuffixText;
    name += resources.LoadGroupString(kReportTextGroup, suffix).Buffer();
    mName = name;
}

// A band ending at 50 is hit from 48 to 52, so the boundary can be caught from either side.
WORD cReportPart::HitBoundary(cPoint point) const {
    // Edges count: the rectangle's own test leaves out its right and bottom.
    return point.x >= mBandRect.left && point.x <= mBandRect.right &&
           point.y >= mBandRect.bottom - kPartBoundarySlop &&
           point.y <= mBandRect.bottom + kPartBoundarySlop;
}

WORD cReportPart::HitBand(cPoint point) const {
    return mBandRect.Contains(point);
}

WORD cReportPart::HitLabel(cPoint point) const {
    return gShowPartLabels != 0 && mLabelRect.Contains(point);
}

void cReportPart::Offset(LONG dx, LONG dy) {
    // The label moves along with the band, which saves measuring the name again.
    mBandRect.Offset(dx, dy);
    mLabelRect.Offset(dx, dy);
}

void cReportPart::MoveTo(LONG x, LONG y) {
    const LONG dx = x - mBandRect.left, dy = y - mBandRect.top;
    Offset(dx, dy);
}

LONG cReportPart::MinimumHeight() const {
    // The room the label needs above the band's bottom: 14 for a line height of 12, or 0 while no
    // label has been measured.
    const LONG tab = mLabelRect.IsEmpty() ? 0 : mBandRect.bottom - mLabelRect.top;
    if (!mLayoutList)
        return tab;
    mLayoutList->DeselectAll();
    // The search starts at 0, not at this band's top; only the lower edge of the objects found is
    // used below.
    mLayoutList->SelectInBand(0, mBandRect.bottom, 1);
    // The count and the bounds must be taken before DeselectAll empties the selection.
    const bool any = mLayoutList->CountSelected() != 0;
    const cRect objects = mLayoutList->GetSelectionBounds();
    mLayoutList->DeselectAll();
    if (!any)
        return tab;
    // For a band from 100 to 200 with objects down to 160, this gives 60. Objects ending at 90
    // would give -10, and the label's height then takes over.
    const LONG height = std::min(mBandRect.Height(), objects.bottom - mBandRect.top);
    return std::max(tab, height);
}

template <class Use> auto cReportPart::WithBandSelected(cGraphicList& layout, Use&& use) const {
    const cLayoutDeselect deselect(layout);
    // A band from 0 to 50 is searched from -32767, so objects reaching above the layout's top are
    // not lost to the first part.
    layout.SelectInBand(mBandRect.top == 0 ? kBandTopWithoutLimit : mBandRect.top, mBandRect.bottom,
                        1);
    // The result is built while the objects are still selected; the guard clears the selection
    // only afterwards, also when the call throws.
    return use();
}

cGraphicObjectArray cReportPart::CollectBandObjects(cGraphicList& layout) const {
    return WithBandSelected(layout, [&] { return layout.CollectSelection(1, 1); });
}

std::unique_ptr<cGraphicList> cReportPart::CopyBandObjects(cGraphicList& layout) const {
    return WithBandSelected(layout, [&] { return layout.CopySelection(); });
}

LONG cReportPart::BandObjectsHeight(cGraphicList& layout) const {
    return WithBandSelected(layout, [&] {
        // With nothing selected the height is 0, and the bounds are not asked for.
        return layout.CountSelected() ? layout.GetSelectionBounds().Height() : LONG{0};
    });
}

void cReportPart::Write(cObjectStream& stream) const {
    stream.WriteByte(kReportPartVersion);
    // The order of these words is the stored format, and Read lists them in the same order;
    // changing one without the other would mix up the fields.
    for (WORD word : {mRecord.kind, mRecord.breakSource, mRecord.breakFieldId, mRecord.breakColumn,
                      mRecord.pageBreakAfter, mRecord.breakMode, mRecord.allowSplit})
        stream.WriteWord(word);
    // The band goes out through cLayoutRect and comes back through cScreenRect in Read, so the two
    // must stay a pair.
    WriteRectFields(stream, cLayoutRect(mBandRect));
}

void cReportPart::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    // Read into a local record first, so a refused stream leaves the part as it was.
    cReportPartRecord record;
    for (WORD* word : {&record.kind, &record.breakSource, &record.breakFieldId, &record.breakColumn,
                       &record.pageBreakAfter, &record.breakMode, &record.allowSplit})
        *word = stream.ReadWord();
    if (const char* fault = RecordFault(record))
        stream.Refuse(fault);
    const cRect band = ReadRectFields(stream);
    // An empty band, with equal edges, is accepted.
    if (band.right < band.left || band.bottom < band.top)
        stream.Refuse("the report part's band is turned inside out");
    mRecord = record;
    mBandRect = cScreenRect(band);
    // The label, name and pointers belonged to the earlier attachment and would not match the new
    // record; Attach builds them anew.
    mLabelRect = cRect{};
    mName = cString();
    mView = nullptr;
    mLayout = nullptr;
    mDatabase = nullptr;
    mLayoutList = nullptr;
    mSelected = 0;
}

cDisplayField* FindFieldByColumn(const cGraphicList& layout, WORD column) {
    cDisplayField* found = nullptr;
    ForEachObject(layout, [&](cGraphicObject& o) {
        auto* field = dynamic_cast<cDisplayField*>(&o);
        // The walk is not cut short at a match, so the test of found keeps the first one. Summary
        // fields are left out even when their number equals the column.
        if (!found && field && field->GetFieldKind() != kFieldKindSummary &&
            field->GetFieldNumber() == column)
            found = field;
    });
    return found;
}

WORD GetShowPartLabels() {
    return gShowPartLabels;
}

void SetShowPartLabels(WORD value) {
    gShowPartLabels = value;
}
