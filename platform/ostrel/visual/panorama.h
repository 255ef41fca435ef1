#pragma once
// cPanorama: a pane that shows part of a larger content and scrolls over it
// in whole units per axis (a row height, a column width). Its scroll bars
// count units; the scroll position is always a whole number of units, from 0
// to the last position at which the content's end is in view.
// The scroll bars are those its window was made with: one made without a
// bar scrolls along that axis by its operations alone.

#include "platform/ostrel/visual/pane.h"

class cPanorama : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // WS_HSCROLL and WS_VSCROLL in `style` give the scroll bars.
    cPanorama(cVisual* parent, const cRect& frame, WORD id = 0,
              DWORD style = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, WORD options = 0);
    cPanorama(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block, WORD options = 0);
    ~cPanorama() override;

    // The unit of an axis in pixels (at least 1); the position keeps its
    // unit index where it can.
    void SetScrollStep(WORD axis, LONG pixels);
    LONG GetScrollStep(WORD axis) const { return axis == kAxisVertical ? mStep.y : mStep.x; }
    // The size of the content in pixels.
    void SetExtent(cPoint extent);
    cPoint GetExtent() const { return mExtent; }

    // The scroll position in units, and its largest value per axis.
    cPoint GetScrollUnits() const { return mUnits; }
    cPoint GetMaxUnits() const;
    // Scrolls so that the point (content pixels) is at the top-left corner,
    // taken down to a whole unit and kept within the range.
    void ScrollTo(cPoint point) override;
    void ScrollToUnits(cPoint units);
    // Scrolls by whole units along each axis, kept within the range.
    void ScrollByUnits(LONG dx, LONG dy);
    cPoint GetScrollPos() const override;
    // The content now in view: the client area at the scroll position.
    cRect GetVisibleRect() const;

    // Arrows scroll a unit, Page Up and Page Down a page, Home and End (with
    // Ctrl: to the start and the end of the content) the row; 1 when used.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The scroll operation: every scroll of the panorama that moves its
    // position (the bars, the keys, ScrollTo, ScrollToUnits) ends here with
    // the new position in units, already kept within the range. It moves
    // the pixels and the bars, then tells Scrolled. A view that draws over
    // its content (drag feedback) overrides it to take that off before the
    // base moves the pixels and to draw it again after.
    virtual void Scroll(cPoint units);
    // The scroll position has changed (content pixels); the default does nothing.
    virtual void Scrolled(cPoint position) { (void)position; }

private:
    void KeepBars();
    void UpdateBars();
    LONG PageUnits(WORD axis) const;
    void OnScroll(WORD axis, WORD code, WORD thumb);

    // The scroll bars the window was made with (WS_HSCROLL, WS_VSCROLL):
    // a panorama made without one scrolls along that axis all the same.
    DWORD mBars = 0;
    cPoint mStep{1, 1};
    cPoint mExtent;
    cPoint mUnits;
};
