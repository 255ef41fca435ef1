#pragma once
// cFFShortSpinEditControl: the integer spin edit of the free-form report
// dialogs, in which the number -1 is shown as a word of the resource
// library (message group 2005, text 12) and read back as -1.

#include "controls/spin/short_spin_edit_control.h"

class cFFShortSpinEditControl : public cShortSpinEditControl {
public:
    cFFShortSpinEditControl(cVisual* enclosing, cDirector* director,
                            const cResourceModule* resources, cDialogItemBlock* block);
    ~cFFShortSpinEditControl() override;

    void SetText(const cString& text) override;
    cString GetText() const override;
    using cShortSpinEditControl::GetText;

private:
    cString mWord;
};
