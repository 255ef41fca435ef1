/*
 * Builds either a standard push button or one drawn from an image strip. AdjustBlock settles the
 * button type before the base class is built, the constructor then loads the strip and sizes the
 * button to it, and Draw uses the strip if there is one.
 */
#include "controls/plain/vantor_push_button.h"

#include "controls/plain/picture_cells.h"

#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cVantorPushButton, cPushButton)

namespace {

constexpr DWORD kButtonType = 0x0F;

} // namespace

cDialogItemBlock* cVantorPushButton::AdjustBlock(cDialogItemBlock* block) {
    if (!block)
        return block;
    const bool pictures = cControlBuildFlag::Get() == 0 && block->params.imageStripId != 0;
    // A standard push button keeps its window styles and, when it is the
    // dialog's default button, that; every other button style goes. A
    // picture button is drawn by the program.
    const DWORD type = block->style & kButtonType;
    // Button types are values in the low four bits, not separate flags, so the old one is cleared
    // before another is set. Type 9, an automatic radio button, becomes 0, a plain push button.
    block->style &= ~kButtonType;
    if (pictures)
        block->style |= BS_OWNERDRAW;
    else if (type == BS_DEFPUSHBUTTON)
        block->style |= BS_DEFPUSHBUTTON;
    return block;
}

cVantorPushButton::cVantorPushButton(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cPushButton(enclosing, director, resources, AdjustBlock(block)) {
    if (cControlBuildFlag::Get() == 0 && block && block->params.imageStripId && resources) {
        mStrip = std::make_unique<cCellBitmap>(*resources, block->params.imageStripId, 1, 4);
        SizeToContent();
    }
}

cVantorPushButton::~cVantorPushButton() = default;

void cVantorPushButton::SizeToContent() {
    if (mStrip)
        FitToCell(*this, *mStrip);
}

// The order decides when several bits are set: disabled wins over pressed, and pressed over focus,
// so a pressed button with the focus gets image 2.
WORD cVantorPushButton::ImageOfState(WORD state) {
    if (state & ODS_DISABLED)
        return 3;
    if (state & ODS_SELECTED)
        return 2;
    if (state & ODS_FOCUS)
        return 1;
    return 0;
}

// Without a strip the base class draws, even with flag 0.
WORD cVantorPushButton::Draw(const cRect& area) {
    if (cControlBuildFlag::Get() == 1 || !mStrip)
        return cPushButton::Draw(area);
    mStrip->DrawCell(*this, ImageOfState(GetOwnerDrawState()), cPoint{0, 0});
    return 1;
}
