#pragma once
// cShapeTracker: the drag of a drawing tool in the design view. From the
// press to the release it shows the frame of the object to be made as an
// inverted outline (drawn twice it is gone); each point is snapped to the
// grid when the designer's settings snap. At the release the outline is
// taken away and the frame, from the press to the release, is kept.

#include "platform/ostrel/visual/painter.h"

class cGraphicList;

class cShapeTracker : public cPainter {
public:
    // `layout` (borrowed; null: no snapping) snaps the points as its grid
    // settings say; `line` draws the outline as a line from the press.
    cShapeTracker(cPane& view, const cGraphicList* layout, bool line);
    ~cShapeTracker() override;

    cPoint GetStart() const { return mStart; }
    cPoint GetEnd() const { return mEnd; }
    // The frame from the press to the release, left above right and top
    // above bottom.
    cRect GetFrame() const;

protected:
    void Begin(cPoint point) override;
    void Track(cPoint point) override;
    void End(cPoint point) override;

private:
    cPoint Snapped(cPoint point) const;
    void Invert();

    const cGraphicList* mLayout;
    bool mLine;
    bool mShown = false;
    cPoint mStart;
    cPoint mEnd;
};
