#pragma once
// cVantorDrawText: the program's static text. With the build flag 1 it is
// the class library's static text, in the window-text colour as it is when
// the text is built. With the flag 0 the enclosure paints it: the text
// word-wrapped inside a shaded frame of its own.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/static_text.h"

class cVantorShadeBox;

class cVantorDrawText : public cStaticText {
public:
    cVantorDrawText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorDrawText() override;

    // With the flag 0 the text is a static item of its enclosure.
    bool IsStaticItem() const override;
    void PaintItem(cPane& pane) override;

    const cRect& GetTextRect() const { return mTextRect; }
    const cRect& GetFrameRect() const { return mFrameRect; }
    cVantorShadeBox* GetFrameBox() const;

private:
    cControlBuildFlag mBuildFlag;
    cRect mTextRect;
    cRect mFrameRect;
    cHandlerRef mFrame;
};
