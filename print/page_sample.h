#pragma once
// cPageSample: the page set-up dialog's picture of one orientation: an icon
// of the resource library drawn in the place of the dialog's frame control
// (which the dialog hides). It starts hidden; the dialog shows the one chosen.

#include "platform/ostrel/visual/icon.h"
#include "platform/ostrel/visual/pane.h"

#include <memory>

class cPageSample : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // In `frame` (borrowed), icon `iconId`.
    cPageSample(cVisual& frame, WORD iconId);
    ~cPageSample() override;

    // The icon, in the middle.
    WORD Draw(const cRect& area) override;

private:
    std::unique_ptr<cIcon> mIcon;
};
