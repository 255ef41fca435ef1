#pragma once
// cLengthSpinEditControl: a spin edit of a length in the unit the user
// chose, shown with the unit's mark ("1.50\"" or "3.81cm"); the step is
// 0.1 in centimetres and 0.125 in inches. The mark is typed by nobody (the
// inch mark beeps) and read past by the checks. A field left empty shows its
// minimum (unless its dialog takes its commits, SetEditOption, and puts it
// back itself); a number typed without the mark gets it when the field is left;
// a text that is no number beeps and stays.

#include "controls/spin/double_spin_edit_control.h"

class cLengthSpinEditControl : public cDoubleSpinEditControl {
public:
    cLengthSpinEditControl(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block);
    ~cLengthSpinEditControl() override;

    void SetValue(double value) override;
    WORD DoChar(const cKeyEvent& event) override;
    WORD ResignFocus() override;

protected:
    // The text without the current unit's mark at its end.
    cString NumberText() override;
};
