#pragma once
// cVantorModalButton and cModalButtonGroup: picture buttons that stay down
// once chosen, of which the group keeps exactly one down (the modes of the
// tool bar, the two-way choices of the preference pages). Pressing a button
// draws the one that was down up while the press lasts over it; releasing
// it over the button makes it the current one; releasing it elsewhere
// leaves the group as it was. The click is reported like any button's.
//
// A modal button shows one of the five cells of its bitmap: 4 disabled, 3
// down (or held) with the focus, 2 down (or held), 1 up with the focus, 0 up.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/button_group.h"

#include <memory>

class cCellBitmap;

class cVantorModalButton : public cButton {
    OSTREL_DECLARE_CLASS()
public:
    cVantorModalButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                       cDialogItemBlock* block);
    ~cVantorModalButton() override;

    virtual bool IsDown() const { return mDown != 0; }
    virtual void SetDown();
    virtual void ClearDown();
    // The cell shown for the owner-draw state bits.
    WORD CellOfState(WORD state) const;

    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    WORD Draw(const cRect& area) override;

private:
    cControlBuildFlag mBuildFlag;
    WORD mDown = 0;
    WORD mTracking = 0;
    WORD mPressedInside = 0;
    std::unique_ptr<cCellBitmap> mBitmap;
};

class cModalButtonGroup : public cButtonGroup {
    OSTREL_DECLARE_CLASS()
public:
    cModalButtonGroup(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    ~cModalButtonGroup() override;

    // The old current button goes up, the new one (may be null) down; 0 when
    // there was nothing to change.
    WORD SetCurrent(cVisual* button) override;
    // The group's modal button with the id; 0, or an id of no modal button,
    // leaves none down.
    WORD SetCurrentById(WORD id) override;
    cVantorModalButton* GetCurrentButton() const;
};
