#pragma once
// cGroupBox: the frame with a title around a group of controls.

#include "platform/ostrel/visual/control.h"

class cGroupBox : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cGroupBox(cVisual* parent, const cRect& frame, WORD id, DWORD style = WS_VISIBLE | BS_GROUPBOX,
              const cString& text = cString());
    cGroupBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block);
    ~cGroupBox() override;
};
