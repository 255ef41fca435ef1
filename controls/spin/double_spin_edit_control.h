#pragma once
// cDoubleSpinEditControl: a spin edit of a real number, shown with the two
// format values of its template item (the least and the most decimals).
// Its range starts as 0.0 to 0.0 and its step as 1.0: the dialog sets them.
// A step is not clipped to the range: from 9.5 with maximum 10 and step 1
// it shows 10.5, which the next check corrects to the maximum.

#include "controls/spin/spin_edit_control.h"

class cDoubleSpinEditControl : public cSpinEditControl {
public:
    cDoubleSpinEditControl(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block);
    ~cDoubleSpinEditControl() override;

    bool IsValueValid() override;
    void CorrectValue() override;
    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }
    double GetStep() const { return mStep; }
    void GetRange(double& minimum, double& maximum, double& step) const;
    // The number the text holds (0.0 when none).
    virtual double GetValue();
    // Shows the number.
    virtual void SetValue(double value);
    void SetMinimum(double value) { mMinimum = value; }
    void SetMaximum(double value) { mMaximum = value; }
    void SetRange(double minimum, double maximum, double step);
    void SetStep(double value) { mStep = value; }

    void StepUp() override;
    void StepDown() override;

private:
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    double mStep = 1.0;
    WORD mFormatA;
    WORD mFormatB;
};
