#pragma once
// The pages a report run lays out: cPlacement (a run part placed on a page
// for a record position, with the height it takes there), cRunPage (a
// page's placements, the records it holds and its cuts) and cRunPageList
// (the pages in page-number order).

#include "reports/report_part.h"
#include "reports/reports_ids.h"

#include "layout/model/graphic_list.h"

#include <cstddef>
#include <memory>
#include <vector>

class cGraphicList;
class cReportColumnItem;

// cRunPart: a part as a run uses it: a copy of its record and band, the
// layout objects lying in the band (not owned: they stay the layout's),
// the column item its break follows (set by the run; not owned) and the
// group type its break mode gives it.

class cRunPart {
public:
    // Takes the objects whose top lies in the band (from the very top for a
    // band at 0), leaving the layout with nothing selected.
    cRunPart(const cReportPart& part, cGraphicList& layout);
    virtual ~cRunPart();

    // Whether the break column's groups of this part's type are kept as
    // runs; 0 without a break column.
    WORD IsRunMode() const;

    const cReportPartRecord& GetRecord() const { return mRecord; }
    const cRect& GetBandRect() const { return mBandRect; }
    const cGraphicObjectArray& GetObjects() const { return mObjects; }
    WORD GetGroupType() const { return mGroupType; }
    cReportColumnItem* mOwner = nullptr;

private:
    cReportPartRecord mRecord;
    cRect mBandRect;
    cGraphicObjectArray mObjects;
    WORD mGroupType;
};

struct cPlacement {
    DWORD position = 0; // the record's position; 0 for a part placed without one
    WORD height = 0;
    const cRunPart* part = nullptr;
};

class cRunPage {
public:
    cRunPage(WORD pageNumber, WORD pageValue);
    virtual ~cRunPage();

    // A placement for a record: the first one sets the page's first
    // position, each sets its last.
    void AddRecordPlacement(const cRunPart* part, DWORD position, WORD height);
    // A placement without a record; the positions stay.
    void AddPlacement(const cRunPart* part, WORD height);
    std::size_t PlacementCount() const { return mPlacements.size(); }
    const cPlacement& PlacementAt(std::size_t i) const { return mPlacements[i]; }

    DWORD mFirstPosition = 0;
    DWORD mLastPosition = 0;
    WORD mPageNumber;
    WORD mPageValue; // the top cut of a part continued from the page before
    WORD mBottomCut = 0;
    WORD mHasRecords = 0;
    WORD mHasFooter = 0;

private:
    std::vector<cPlacement> mPlacements;
};

class cRunPageList {
public:
    void Append(std::unique_ptr<cRunPage> page) { mPages.push_back(std::move(page)); }
    std::size_t Count() const { return mPages.size(); }
    // The page numbered n, or null when the list holds no such page.
    cRunPage* PageByNumber(DWORD n) const;
    // 0 for an empty list.
    WORD LastPageNumber() const;
    WORD FirstPageNumber() const;

private:
    std::vector<std::unique_ptr<cRunPage>> mPages;
};
