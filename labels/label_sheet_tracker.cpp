/*
 * Remembers the last point so that each move reaches the sheet as a pair; Begin must set it before
 * the first Track.
 */
#include "labels/label_sheet_tracker.h"

#include "labels/label_sheet_pane.h"

cLabelSheetTracker::cLabelSheetTracker(cLabelSheetPane& sheet) : cPainter(sheet), mSheet(sheet) {}

cLabelSheetTracker::~cLabelSheetTracker() = default;

void cLabelSheetTracker::Begin(cPoint point) {
    mPrevious = point;
}

void cLabelSheetTracker::Track(cPoint point) {
    const cPoint previous = mPrevious;
    mPrevious = point;
    mSheet.Track(previous, point);
}
