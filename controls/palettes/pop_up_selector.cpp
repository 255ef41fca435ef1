/*
 * Shows a button-like face and, on a mouse press, pops up a palette beside it. The base
 * constructor takes the first command id and the optional face from the dialog item block; the
 * derived constructors run after it and can therefore use GetFirstCommand when they build their
 * palette. The selector owns both face and palette, and works without either.
 */
#include "controls/palettes/pop_up_selector.h"

#include "controls/plain/picture_cells.h"

#include "controls/controls_ids.h"
#include "controls/palettes/color_palette.h"
#include "controls/palettes/palette_views.h"
#include "controls/palettes/pattern_palette.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"

namespace {

// The room a palette needs on the selector's right, beyond its width.
constexpr LONG kRightMargin = 20;

// Null without a current application or when the provider is not a T, which lets the constructors
// fall back on the resource module.
template <class T> const T* ApplicationPalette(WORD provider) {
    cApplication* app = cApplication::Current();
    return app ? dynamic_cast<const T*>(app->GetProvider(provider)) : nullptr;
}

} // namespace

cPopUpSelector::cPopUpSelector(cVisual* enclosing, cDirector* director,
                               const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block),
      mFirstCommand(block ? block->params.paletteFirstCommand : 0) {
    // Block, strip id and module are all needed for a face. Otherwise mFace stays null, and
    // SizeToBitmap and DrawFace do nothing.
    if (block && block->params.imageStripId && resources) {
        mFace = std::make_unique<cCellBitmap>(*resources, block->params.imageStripId, 1, 5);
        SizeToBitmap();
    }
}

cPopUpSelector::~cPopUpSelector() = default;

// Takes ownership; a palette set earlier is destroyed.
void cPopUpSelector::SetPalette(std::unique_ptr<cPalette> palette) {
    mPalette = std::move(palette);
}

void cPopUpSelector::SizeToBitmap() {
    if (mFace)
        FitToCell(*this, *mFace);
}

void cPopUpSelector::DrawFace(WORD image) {
    if (!mFace)
        return;
    try {
        // DrawFace makes its own drawing context, so DoMouseDown can call it as well as Draw.
        cDrawContext context(*this);
        mFace->DrawCell(*this, image, cPoint{0, 0});
    } catch (const cException&) {
        // A face that cannot be drawn is left as it is.
    }
}

WORD cPopUpSelector::Draw(const cRect&) {
    DrawFace(0);
    return 1;
}

cPoint cPopUpSelector::PopUpPosition(const cPalette& palette) const {
    const cRect r = GetBounds();
    // Only the test for room uses screen coordinates; the returned point stays in those of
    // GetBounds.
    const cPoint screenRight = MapPointTo(cPoint{r.right, r.top}, nullptr);
    const LONG width = palette.GetSize().x;
    // On a screen 1024 wide with the selector's right edge at 900, 124 pixels remain: a palette
    // 103 wide opens on the right, one 104 wide on the left.
    if (GetSystemMetrics(SM_CXSCREEN) - screenRight.x > width + kRightMargin)
        return cPoint{r.right, r.top};
    return cPoint{r.left - width - 1, r.top};
}

WORD cPopUpSelector::DoMouseDown(const cMouseEvent&) {
    // Image 1 shows while Popup runs, and image 0 is put back once it returns. Without a palette
    // the two are simply drawn in turn.
    DrawFace(1);
    if (mPalette)
        mPalette->Popup(this, PopUpPosition(*mPalette));
    DrawFace(0);
    return 1;
}

cPatternPopUpSelector::cPatternPopUpSelector(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cPopUpSelector(enclosing, director, resources, block) {
    // The application's palette is preferred, the module's list comes second. With neither, no
    // palette is set and a press only redraws the face.
    if (const auto* patterns = ApplicationPalette<cPatternPalette>(kProviderPatternPalette))
        SetPalette(std::make_unique<cPatternPaletteView>(this, GetFirstCommand(), *patterns));
    else if (resources)
        SetPalette(std::make_unique<cPatternPaletteView>(this, *resources, GetFirstCommand()));
}

cColorPopUpSelector::cColorPopUpSelector(cVisual* enclosing, cDirector* director,
                                         const cResourceModule* resources, cDialogItemBlock* block)
    : cPopUpSelector(enclosing, director, resources, block) {
    if (const auto* colors = ApplicationPalette<cColorPalette>(kProviderColorPalette))
        SetPalette(std::make_unique<cColorPaletteView>(this, GetFirstCommand(), *colors));
    else if (resources)
        SetPalette(std::make_unique<cColorPaletteView>(this, *resources, GetFirstCommand()));
}

cPenDashPopUpSelector::cPenDashPopUpSelector(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cPopUpSelector(enclosing, director, resources, block) {
    // Needs no outside data, so this palette is made even without a module.
    SetPalette(std::make_unique<cPenDashPaletteView>(this, GetFirstCommand()));
}

cPenSizePopUpSelector::cPenSizePopUpSelector(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cPopUpSelector(enclosing, director, resources, block) {
    // The first cell's text is loaded from the module, so without one there is no palette.
    if (resources)
        SetPalette(std::make_unique<cPenSizePaletteView>(this, *resources, GetFirstCommand()));
}
