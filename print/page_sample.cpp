/*
 * Shows an icon centred on a pane in the button-face colour, laid over the frame of the visual it
 * is given.
 */
#include "print/page_sample.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/visual/draw_context.h"

OSTREL_DEFINE_CLASS(cPageSample, cPane)

cPageSample::cPageSample(cVisual& frame, WORD iconId)
    : cPane(frame.GetParentVisual(), frame.GetFrame()),
      mIcon(std::make_unique<cIcon>(AppResourceModule(), iconId)) {
    // The picture stands on the dialog's face.
    SetPaneColor(GetSysColor(COLOR_BTNFACE));
    Hide();
}

cPageSample::~cPageSample() = default;

WORD cPageSample::Draw(const cRect& area) {
    cPane::Draw(area);
    cDrawContext context(*this);
    const cRect frame = GetFrame();
    // A frame 60 wide and an icon 32 wide put the icon's left edge at 14.
    context.DrawIcon(*mIcon, cPoint{(frame.Width() - mIcon->GetWidth()) / 2,
                                    (frame.Height() - mIcon->GetHeight()) / 2});
    return 1;
}
