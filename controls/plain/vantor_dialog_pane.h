#pragma once
// cVantorDialogPane: a pane of a dialog. With the build flag 1 its
// background is the window colour as it is when the pane is built.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/pane.h"

class cVantorDialogPane : public cPane {
public:
    cVantorDialogPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    ~cVantorDialogPane() override;

private:
    cControlBuildFlag mBuildFlag;
};
