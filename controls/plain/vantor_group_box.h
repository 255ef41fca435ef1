#pragma once
// cVantorGroupBox: the program's group box. With the build flag 1 it is the
// class library's group box; with the flag 0 its enclosure paints it: a
// shaded frame of its own (a cVantorShadeBox that the group box draws), half
// a text line below the top of its rectangle, and its title over the frame.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/group_box.h"
#include "platform/ostrel/visual/handler_ref.h"

class cVantorShadeBox;

class cVantorGroupBox : public cGroupBox {
public:
    cVantorGroupBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorGroupBox() override;

    bool IsStaticItem() const override;
    // The frame, then the title when there is one.
    void PaintItem(cPane& pane) override;

    const cString& GetTitle() const { return mTitle; }
    cVantorShadeBox* GetFrameBox() const;

private:
    cControlBuildFlag mBuildFlag;
    cString mTitle;
    cRect mRect;
    cHandlerRef mFrame;
};
