#pragma once
// cVantorListBox and cVantorComboBox: the program's list and combo boxes.
// With the build flag 1 they are the class library's; with the flag 0 they
// sit inset by their parent's border in a shaded frame of their own (a
// cVantorShadeBox of the dialog, which owns it). The combo box's text is
// the text of the entry it selects.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/list_box.h"

class cVantorShadeBox;

class cVantorListBox : public cListBox {
public:
    cVantorListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block);
    ~cVantorListBox() override;
    // The frame of the own look, or null (flag 1).
    cVantorShadeBox* GetFrameBox() const;

private:
    cControlBuildFlag mBuildFlag;
    cHandlerRef mFrame;
};

class cVantorComboBox : public cComboBox {
public:
    cVantorComboBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorComboBox() override;
    cVantorShadeBox* GetFrameBox() const;

    // Selects the entry of that text (and, in a combo box one can type in,
    // puts the text in its field).
    void SetText(const cString& text) override;

private:
    cControlBuildFlag mBuildFlag;
    cHandlerRef mFrame;
};
