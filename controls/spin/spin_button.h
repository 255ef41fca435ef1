#pragma once
// cSpinButton: the small up/down button of a spin edit. A press on its
// upper part steps the edit up, on its lower part down; the parts are
// divided along the diagonal from the bottom-left to the top-right corner.
// The first step comes at once; held for 300 ms (the start timer's first
// firing with the pointer inside, then the next repaint) the button steps
// every 50 ms, in the direction of the part under the pointer, and not
// while the pointer is off the button. It never takes the keyboard focus.
//
// It shows one of the four cells of its bitmap (one column): 0 normal, 1 the
// upper part pressed, 2 the lower part pressed, 3 disabled.

#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/timer.h"

#include <memory>

class cCellBitmap;
class cSpinClient;

class cSpinButton : public cButton {
    OSTREL_DECLARE_CLASS()
public:
    // The parts of the button.
    static constexpr WORD kNoPart = 0;
    static constexpr WORD kUpperPart = 1;
    static constexpr WORD kLowerPart = 2;
    static constexpr UINT kStartDelay = 300; // milliseconds
    static constexpr UINT kRepeatDelay = 50;

    // A button in `parent` for `client` (borrowed), with the control id and
    // bitmap `bitmapId` of `resources` (0 or no module: no bitmap, the
    // button keeps the frame its creator gives it).
    cSpinButton(cVisual* parent, cSpinClient* client, WORD id, WORD bitmapId,
                const cResourceModule* resources);
    ~cSpinButton() override;

    // The client goes before the button: nothing is stepped any more.
    void ForgetClient() { mClient = nullptr; }

    // The frame becomes one bitmap cell at the current top-left corner, kept
    // as the client's button frame too.
    virtual void FitToBitmap();
    virtual WORD GetPressedPart() const { return mPressedPart; }
    virtual void SetPressedPart(WORD part);
    virtual void ClearPressedPart();
    // The start delay is over: the repeat chore replaces the start timer.
    virtual void StartRepeat();

    // Whether a point (button coordinates) lies on or above the diagonal.
    bool IsUpperPart(cPoint point) const;
    // The cell shown now.
    WORD CellToShow() const;

    // A press steps the edit, which keeps the focus.
    WORD WantsFocus() const override { return 0; }
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    // The cell of the state; once the start delay is over, the repeat starts.
    WORD Draw(const cRect& area) override;

    // The timers' firings.
    void StartTimerFired();
    void RepeatFired();

    bool IsTracking() const { return mTracking != 0; }
    bool IsInside() const { return mInside != 0; }
    bool IsDelayOver() const { return mDelayOver != 0; }
    bool IsRepeating() const;

private:
    std::unique_ptr<cCellBitmap> mBitmap;
    WORD mPressedPart = kNoPart;
    WORD mTracking = 0;
    WORD mInside = 0;
    WORD mDelayOver = 0;
    std::unique_ptr<cTimer> mTimer;
    cSpinClient* mClient;
};

// The timer of the start delay.
class cStartTimer : public cTimer {
    OSTREL_DECLARE_CLASS()
public:
    explicit cStartTimer(cSpinButton* button) : cTimer(button, cSpinButton::kStartDelay) {}
    ~cStartTimer() override;
    void Fire() override { static_cast<cSpinButton*>(GetOwner())->StartTimerFired(); }
};

// The timer of the repeated steps.
class cSpinTimerChore : public cTimer {
    OSTREL_DECLARE_CLASS()
public:
    explicit cSpinTimerChore(cSpinButton* button) : cTimer(button, cSpinButton::kRepeatDelay) {}
    ~cSpinTimerChore() override;
    void Fire() override { static_cast<cSpinButton*>(GetOwner())->RepeatFired(); }
};
