#pragma once
// cShortSpinEditControl: a spin edit of a signed 16-bit integer, shown in
// decimal; its minimum, maximum and step come from its template item. A
// step is not clipped to the range (the next check corrects it), and never
// wraps past the 16-bit range.

#include "controls/spin/spin_edit_control.h"

class cShortSpinEditControl : public cSpinEditControl {
public:
    cShortSpinEditControl(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
    ~cShortSpinEditControl() override;

    bool IsValueValid() override;
    void CorrectValue() override;
    SHORT GetMinimum() const { return mMinimum; }
    SHORT GetMaximum() const { return mMaximum; }
    SHORT GetStep() const { return mStep; }
    void SetMinimum(SHORT value) { mMinimum = value; }
    void SetMaximum(SHORT value) { mMaximum = value; }
    void SetRange(SHORT minimum, SHORT maximum, SHORT step);
    void SetStep(SHORT value) { mStep = value; }
    // The integer the text holds (0 when none).
    SHORT GetValue();
    // Shows the integer.
    void ShowNumber(LONG value);

    void StepUp() override;
    void StepDown() override;

private:
    SHORT mMinimum;
    SHORT mMaximum;
    SHORT mStep;
};
