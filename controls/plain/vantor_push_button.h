#pragma once
// cVantorPushButton: the program's push button. With the build flag 1 it is
// a standard push button (the default button stays the default); with the
// flag 0 and an image strip named by its template item it is a picture
// button: one image of four (normal, focus, pressed, disabled), the button
// sized to one image.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/button.h"

#include <memory>

class cCellBitmap;

class cVantorPushButton : public cPushButton {
    OSTREL_DECLARE_CLASS()
public:
    cVantorPushButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    ~cVantorPushButton() override;

    // The image of the state (flag 0 with an image strip).
    WORD Draw(const cRect& area) override;
    // Sizes the button to one image of its strip; nothing without a strip.
    void SizeToContent();
    // The image drawn for the owner-draw state bits.
    static WORD ImageOfState(WORD state);
    bool HasImageStrip() const { return mStrip != nullptr; }

private:
    static cDialogItemBlock* AdjustBlock(cDialogItemBlock* block);

    cControlBuildFlag mBuildFlag;
    std::unique_ptr<cCellBitmap> mStrip;
};
