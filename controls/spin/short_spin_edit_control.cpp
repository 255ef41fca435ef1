/*
 * Keeps a spin edit's number as its text and reads it back for each check and step. The range and
 * step come from template words 2 to 4 or from the setters. A step first asks the base's
 * ReadyToStep, which runs IsValueValid and, on a bad text, CorrectValue; ShowNumber then writes
 * the result.
 */
#include "controls/spin/short_spin_edit_control.h"

#include "platform/win/windows.h"

#include <algorithm>

// The casts turn the unsigned template words into signed bounds: 0xFFFF becomes -1.
cShortSpinEditControl::cShortSpinEditControl(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cSpinEditControl(enclosing, director, resources, block),
      mMinimum(static_cast<SHORT>(Words()[2])), mMaximum(static_cast<SHORT>(Words()[3])),
      mStep(static_cast<SHORT>(Words()[4])) {
    LayoutAfterCreate();
}

cShortSpinEditControl::~cShortSpinEditControl() = default;

void cShortSpinEditControl::SetRange(SHORT minimum, SHORT maximum, SHORT step) {
    mMinimum = minimum;
    mMaximum = maximum;
    mStep = step;
}

SHORT cShortSpinEditControl::GetValue() {
    return GetText().GetInt();
}

void cShortSpinEditControl::ShowNumber(LONG value) {
    // A sum past the 16-bit range stops at its end instead of wrapping round
    // to a number of the other sign.
    cString text;
    text.SetInt(static_cast<SHORT>(std::clamp<LONG>(value, -32768, 32767)));
    SetText(text);
}

bool cShortSpinEditControl::IsValueValid() {
    const cString text = GetText();
    if (text.IsEmpty())
        return true;
    if (!text.IsValidNumber2())
        return false;
    const SHORT value = text.GetInt();
    return mMinimum <= value && value <= mMaximum;
}

// Expects a text that failed IsValueValid: with a range of 1 to 10, 0 becomes 1 and 25 becomes 10,
// but 5 would become 10 too.
void cShortSpinEditControl::CorrectValue() {
    const cString text = GetText();
    if (text.IsEmpty())
        return;
    if (!text.IsValidNumber2()) {
        MessageBeep(0);
        return;
    }
    ShowNumber(text.GetInt() < mMinimum ? mMinimum : mMaximum);
    CaretToEnd();
}

void cShortSpinEditControl::StepUp() {
    if (!ReadyToStep())
        return;
    const SHORT value = GetValue();
    // With maximum 10 and step 5, 9 steps to 14; the next step or ResignFocus then corrects it to
    // 10.
    if (value < mMaximum)
        ShowNumber(LONG{value} + mStep);
}

void cShortSpinEditControl::StepDown() {
    if (!ReadyToStep())
        return;
    const SHORT value = GetValue();
    if (value > mMinimum)
        ShowNumber(LONG{value} - mStep);
}
