/*
 * Edits a real number whose only store is the text itself: GetValue parses it and SetValue formats
 * it with the item's two format values, so each step starts from the number as shown, rounding
 * included.
 */
#include "controls/spin/double_spin_edit_control.h"

#include "platform/win/windows.h"

cDoubleSpinEditControl::cDoubleSpinEditControl(cVisual* enclosing, cDirector* director,
                                               const cResourceModule* resources,
                                               cDialogItemBlock* block)
    : cSpinEditControl(enclosing, director, resources, block), mFormatA(Words()[2]),
      mFormatB(Words()[3]) {
    LayoutAfterCreate();
}

cDoubleSpinEditControl::~cDoubleSpinEditControl() = default;

void cDoubleSpinEditControl::GetRange(double& minimum, double& maximum, double& step) const {
    minimum = mMinimum;
    maximum = mMaximum;
    step = mStep;
}

void cDoubleSpinEditControl::SetRange(double minimum, double maximum, double step) {
    mMinimum = minimum;
    mMaximum = maximum;
    mStep = step;
}

double cDoubleSpinEditControl::GetValue() {
    return NumberText().GetDouble();
}

void cDoubleSpinEditControl::SetValue(double value) {
    cString text;
    text.SetDoubleFormat(value, mFormatA, mFormatB);
    SetText(text);
}

bool cDoubleSpinEditControl::IsValueValid() {
    const cString text = NumberText();
    // An empty text counts as valid, and CorrectValue leaves it alone too.
    if (text.IsEmpty())
        return true;
    if (!text.IsValidNumber())
        return false;
    const double value = text.GetDouble();
    return mMinimum <= value && value <= mMaximum;
}

void cDoubleSpinEditControl::CorrectValue() {
    const cString text = NumberText();
    if (text.IsEmpty())
        return;
    if (!text.IsValidNumber()) {
        MessageBeep(0);
        return;
    }
    // Relies on the number being out of range, as IsValueValid found it: in a range of 0 to 10, -3
    // becomes 0 and 12 becomes 10, but 5 would become 10 as well.
    SetValue(text.GetDouble() < mMinimum ? mMinimum : mMaximum);
    CaretToEnd();
}

void cDoubleSpinEditControl::StepUp() {
    if (!ReadyToStep())
        return;
    const double value = GetValue();
    if (value < mMaximum)
        SetValue(value + mStep);
}

void cDoubleSpinEditControl::StepDown() {
    if (!ReadyToStep())
        return;
    // Stepping down works in single precision, as the text it came from.
    const float value = static_cast<float>(GetValue());
    // The step is subtracted in double, since mStep is one, and the result is rounded to single
    // precision again before it is shown.
    if (value > mMinimum)
        SetValue(static_cast<float>(value - mStep));
}
