/*
 * Records how a report run fills its pages: each page gathers placements in order, and the list
 * finds a page by number. Run parts point to layout objects and placements point to run parts, so
 * both targets must outlive them. Lookup requires pages appended with consecutive numbers.
 */
#include "reports/run_page.h"

#include "reports/report_column_item.h"

// mRecord is declared before mGroupType and so is already filled when the break mode is read.
cRunPart::cRunPart(const cReportPart& part, cGraphicList& layout)
    : mRecord(part.GetRecord()), mBandRect(part.GetBandRect()),
      mGroupType(mRecord.breakMode == kBreakModeYear    ? kGroupTypeYear
                 : mRecord.breakMode == kBreakModeMonth ? kGroupTypeMonth
                                                        : kGroupTypePlain) {
    mObjects = part.CollectBandObjects(layout);
}

cRunPart::~cRunPart() = default;

WORD cRunPart::IsRunMode() const {
    return mOwner ? ::IsRunMode(*mOwner, mGroupType) : 0;
}

cRunPage::cRunPage(WORD pageNumber, WORD pageValue)
    : mPageNumber(pageNumber), mPageValue(pageValue) {}

cRunPage::~cRunPage() = default;

void cRunPage::AddRecordPlacement(const cRunPart* part, DWORD position, WORD height) {
    if (!mHasRecords) {
        mHasRecords = 1;
        mFirstPosition = position;
    }
    mLastPosition = position;
    mPlacements.push_back(cPlacement{position, height, part});
}

void cRunPage::AddPlacement(const cRunPart* part, WORD height) {
    mPlacements.push_back(cPlacement{0, height, part});
}

cRunPage* cRunPageList::PageByNumber(DWORD n) const {
    if (mPages.empty() || n < mPages.front()->mPageNumber)
        return nullptr;
    // With pages 3 to 5, n = 4 gives index 1 and n = 6 gives 3, past the end. The check above
    // keeps the unsigned subtraction from wrapping.
    const std::size_t index = n - mPages.front()->mPageNumber;
    return index < mPages.size() ? mPages[index].get() : nullptr;
}

WORD cRunPageList::LastPageNumber() const {
    return mPages.empty() ? 0 : mPages.back()->mPageNumber;
}

WORD cRunPageList::FirstPageNumber() const {
    return mPages.empty() ? 0 : mPages.front()->mPageNumber;
}
