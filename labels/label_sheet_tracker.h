#pragma once
// cLabelSheetTracker: the mouse tracker of a label sheet's drag: from the
// press to the release, each move is one step of the sheet's drag from
// the point before to the point now (cLabelSheetPane::Track).

#include "platform/ostrel/visual/painter.h"

class cLabelSheetPane;

class cLabelSheetTracker : public cPainter {
public:
    explicit cLabelSheetTracker(cLabelSheetPane& sheet);
    ~cLabelSheetTracker() override;

protected:
    void Begin(cPoint point) override;
    void Track(cPoint point) override;

private:
    cLabelSheetPane& mSheet;
    cPoint mPrevious{0, 0};
};
