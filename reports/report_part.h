#pragma once
// cReportPart: one horizontal band of a free-form report's layout (title or
// page header, grand summary, sub-summary, body, page or title footer) with
// its part record, its band and the name the layout view shows on its tab.
// Persistable, class ID 0xEC78; its stored data is 31 bytes: the version
// byte 1, the part record's seven little-endian words, then the band's left,
// top, right and bottom in layout units, 32-bit signed each. The name and
// the tab are never stored; Attach builds them again.

#include "reports/reports_ids.h"

#include "layout/model/graphic_list.h"

#include "foundation/persist/persistent.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

#include <memory>

class cDbDatabase;
class cDisplayField;
class cLayoutView;

// The part record: stored unchanged, in this order.
struct cReportPartRecord {
    WORD kind = 0;           // 1 to 9
    WORD breakSource = 0;    // sub-summaries: kBreakOnField, kBreakOnColumn, kBreakUndefined
    WORD breakFieldId = 0;   // the database field of a break on a field; 0 none
    WORD breakColumn = 0;    // the column number of a break on a derived column
    WORD pageBreakAfter = 0; // 1: a new page starts after the part
    WORD breakMode = 0;      // sub-summaries: the name of the part's mode, 0 to 4
    WORD allowSplit = 0;     // 1: the part may be cut across a page end

    friend bool operator==(const cReportPartRecord&, const cReportPartRecord&) = default;
};

class cReportPart : public cPersistent {
public:
    // A part of that kind over the band, the other words of its record 0.
    cReportPart(WORD kind, const cRect& band);
    cReportPart(const cReportPartRecord& record, const cRect& band);
    // For the factory: everything empty, filled by Read.
    explicit cReportPart(cStreamInit);
    cReportPart(const cReportPart&) = default;
    cReportPart& operator=(const cReportPart&) = default;
    ~cReportPart() override;

    // Keeps the view, and the layout and database the name is built from
    // (none of them owned; each may be null), then builds the name and the
    // tab.
    void Attach(cLayoutView* view, const cGraphicList* layout, cDbDatabase* database);
    void SetKind(WORD kind);
    // The name: the kind's text, for a sub-summary the mode's text, its
    // break's column ("#n") or field name, and its suffix, leading,
    // trailing or that of an undefined break.
    void BuildName();
    // The tab at the band's lower-left corner: as wide as the name in the
    // part-label font and 12 units more, as high as a line of it and 3
    // units more, measured on the view. Without a view the tab stays.
    virtual void UpdateLabelRect();

    // Hit tests: the lower boundary (2 units either side, edges included),
    // the band, the tab (never while tabs are hidden).
    WORD HitBoundary(cPoint point) const;
    WORD HitBand(cPoint point) const;
    WORD HitLabel(cPoint point) const;
    void Offset(LONG dx, LONG dy);
    // The band's top-left corner at (x, y), keeping its size.
    void MoveTo(LONG x, LONG y);
    // The least height the band may be dragged to: its tab's (none while it
    // has no tab), and while a
    // layout list is set, that of the objects whose top lies above the
    // band's bottom, measured from the band's top, no more than the band's.
    LONG MinimumHeight() const;

    // Operations on the layout's objects whose top lies in the band (from
    // the very top for a band at 0), leaving nothing selected however they
    // end: the objects themselves (still the layout's), a new list of copies
    // owned by the caller, and the height of their bounds (0 when none).
    cGraphicObjectArray CollectBandObjects(cGraphicList& layout) const;
    std::unique_ptr<cGraphicList> CopyBandObjects(cGraphicList& layout) const;
    LONG BandObjectsHeight(cGraphicList& layout) const;

    // The stored form above. Read refuses, with a damaged-stream exception,
    // a kind outside 1 to 9, a break source or mode a sub-summary cannot
    // have, a break on another part, a page-break or split word other than 0
    // or 1, and a band turned inside out; the version byte is not checked.
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override { return kClassIdReportPart; }

    const cReportPartRecord& GetRecord() const { return mRecord; }
    cReportPartRecord& GetRecord() { return mRecord; }
    WORD GetKind() const { return mRecord.kind; }
    bool IsSubSummary() const {
        return mRecord.kind == kPartLeadingSub || mRecord.kind == kPartTrailingSub;
    }
    const cRect& GetBandRect() const { return mBandRect; }
    void SetBandRect(const cRect& band) { mBandRect = band; }
    const cRect& GetLabelRect() const { return mLabelRect; }
    void SetLabelRect(const cRect& label) { mLabelRect = label; }
    const cString& GetName() const { return mName; }
    cLayoutView* GetView() const { return mView; }
    void SetLayoutList(cGraphicList* list) { mLayoutList = list; }
    WORD GetSelected() const { return mSelected; }
    void SetSelected(WORD selected) { mSelected = selected; }

private:
    // Selects the band's objects for the time `use` runs.
    template <class Use> auto WithBandSelected(cGraphicList& layout, Use&& use) const;

    cReportPartRecord mRecord;
    cRect mBandRect;
    cRect mLabelRect;
    cString mName;
    cLayoutView* mView = nullptr;
    const cGraphicList* mLayout = nullptr;
    cDbDatabase* mDatabase = nullptr;
    cGraphicList* mLayoutList = nullptr;
    WORD mSelected = 0;
};

// The field object of the layout that carries the column number (a
// database field or a derived column), the first in layout order; null when
// none does.
cDisplayField* FindFieldByColumn(const cGraphicList& layout, WORD column);

// The program-wide flag: while it is 0 part tabs are neither drawn nor hit.
WORD GetShowPartLabels();
void SetShowPartLabels(WORD value);
