#pragma once
// cVantorEditText: the program's single-line edit field. With the build
// flag 1 it is the class library's edit with the border style; with the
// flag 0 it sits inset by its parent's border in a shaded frame of its own
// (a cVantorShadeBox of the dialog, which owns it).

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/handler_ref.h"

class cVantorShadeBox;

class cVantorEditText : public cEditText {
public:
    // From a dialog template item (its four construction values).
    cVantorEditText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorEditText() override;

    // The block with the style of an edit built with the current flag.
    static cDialogItemBlock* AdjustBlock(cDialogItemBlock* block);
    // The frame of the own look, or null (flag 1).
    cVantorShadeBox* GetFrameBox() const;

private:
    cControlBuildFlag mBuildFlag;
    cHandlerRef mFrame;
};
