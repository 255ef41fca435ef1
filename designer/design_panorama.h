#pragma once
// cDesignPanorama: the design view. It shows the form over the design page
// (3672 by 7920 layout units) in steps of 72 with both scroll bars, draws
// the grid's dots when the designer's settings show it, and keeps the
// rulers it is given on its scrolling, each on its own axis. It is the view
// of the layout shown: the objects draw on it and take its grid. Presses
// and keys go to the design document.

#include "layout/model/layout_view.h"

#include <memory>

class cCursor;
class cDesignDocument;
class cDesignTracker;
class cRulerPane;

class cDesignPanorama : public cLayoutView {
public:
    // `document` (borrowed) gives the scale of the grid and carries out the
    // presses in the view.
    cDesignPanorama(cVisual* parent, const cRect& frame, cDesignDocument& document);
    ~cDesignPanorama() override;

    // The background, then Draw.
    WORD DrawContent(const cRect& area) override;
    // The form, the handles of its selected objects, then the grid's dots.
    WORD Draw(const cRect& area) override;
    // A press of the left button goes to the document's current tool.
    WORD DoMouseDown(const cMouseEvent& event) override;
    // The document's answer: its form is the database's input form.
    bool HoldsFieldRestriction() const override;
    // The pointer moved without a button: its cursor as SetCursorForPoint
    // says, and the rulers mark the point snapped.
    WORD DoMouseMove(const cMouseEvent& event) override;
    // The cursor over `point`: a drawing tool's own; with the selection
    // tool the pointer (1) over a body, 7 over the top-left and bottom-right
    // handles, 5 over the other two, 2 over a line's end; unchanged over
    // nothing and over a locked object.
    void SetCursorForPoint(cPoint point);
    // The number of the cursor shown over the view (standard cursors 1 to
    // 10, the tools' 600 to 606).
    WORD GetCursorNumber() const { return mCursorNumber; }
    // The arrows, Delete, Backspace, Escape and Tab act on the selection;
    // the other keys scroll as the base does.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // The rulers that follow the view (borrowed; null: none).
    void SetRulers(cRulerPane* vertical, cRulerPane* horizontal);
    // Rounds the point to the nearest dot of the grid (a half step up) when
    // the layout's settings snap, or with `force` 1 whatever they say.
    void SnapToGrid(cPoint& point, WORD force) override;
    // The tracker of the mouse action running (borrowed; null: none), whose
    // feedback a scroll takes away and draws again.
    void SetTracker(cDesignTracker* tracker) { mTracker = tracker; }
    cDesignTracker* GetTracker() const { return mTracker; }

protected:
    // Scrolls, then scrolls the rulers to the same place.
    void Scroll(cPoint units) override;

private:
    void DrawGrid(const cRect& area);

    cDesignDocument& mDocument;
    cRulerPane* mVertical = nullptr;
    cRulerPane* mHorizontal = nullptr;
    cDesignTracker* mTracker = nullptr;
    WORD mCursorNumber = 1;
    std::unique_ptr<cCursor> mCursor;
};
