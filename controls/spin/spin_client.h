#pragma once
// cSpinClient: what a spin button (cSpinButton) talks to, the spin edit that
// created it. The button steps the edit while it is pressed and tells it
// when the press ends; it knows nothing of values.

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/rect.h"

class cSpinButton;

class cSpinClient {
public:
    virtual ~cSpinClient() = default;
    virtual void StepUp() = 0;
    virtual void StepDown() = 0;
    // Places the edit and its button side by side.
    virtual void LayoutSpinButton() = 0;
    // The press on the button ended.
    virtual void SpinEnded() = 0;

    // The button's frame: first one bitmap cell at the origin (set by the
    // button), then where LayoutSpinButton placed it.
    cRect& ButtonFrame() { return mButtonFrame; }

private:
    cRect mButtonFrame;
};
