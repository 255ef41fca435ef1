#pragma once
// cReadOnlyMultiEditControl: a multi-line text to read only, such as a field's
// help. The text is shown and scrolled as in any edit, but it takes no typing
// and no click: a press into it places no caret and does not take the focus,
// and the Tab key passes it over.

#include "platform/ostrel/visual/edit_text.h"

class cReadOnlyMultiEditControl : public cEditText {
public:
    // From a dialog template item (its four construction values).
    cReadOnlyMultiEditControl(cVisual* enclosing, cDirector* director,
                              const cResourceModule* resources, cDialogItemBlock* block);
    ~cReadOnlyMultiEditControl() override;

    // Every press is taken and does nothing.
    WORD DoMouseDown(const cMouseEvent& event) override;
    // The focus given to it goes back where it came from.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The block with the style of a read-only multi-line edit outside the tab
    // order.
    static cDialogItemBlock* AdjustBlock(cDialogItemBlock* block);
};
