#include "controls/spin/derived_spin_edit_control.h"

#include "controls/spin/number_owner.h"

#include "platform/win/windows.h"

cDerivedSpinEditControl::cDerivedSpinEditControl(cVisual* enclosing, cDirector* director,
                                                 const cResourceModule* resources,
                                                 cDialogItemBlock* block)
    : cShortSpinEditControl(enclosing, director, resources, block) {}

cDerivedSpinEditControl::~cDerivedSpinEditControl() = default;

void cDerivedSpinEditControl::SetValue(const cNumberOwner* owner, SHORT number) {
    mOwner = owner;
    mAssigned = number;
    ShowNumber(number);
}

void cDerivedSpinEditControl::StepUp() {
    Walk(true);
}

void cDerivedSpinEditControl::StepDown() {
    Walk(false);
}

void cDerivedSpinEditControl::Walk(bool up) {
    // An empty or invalid text is left to the plain stepping (which keeps it
    // or puts it right); the owner is not asked.
    if (GetText().IsEmpty() || !IsValueValid()) {
        up ? cShortSpinEditControl::StepUp() : cShortSpinEditControl::StepDown();
        return;
    }
    const cString before = GetText();
    up ? cShortSpinEditControl::StepUp() : cShortSpinEditControl::StepDown();
    if (!mOwner)
        return;
    // Each number is tried once: the walk goes on in its direction, turns at
    // a bound, and gives up once it has met both bounds without a free
    // number.
    bool metMinimum = false;
    bool metMaximum = false;
    for (;;) {
        const SHORT number = GetValue();
        if (number == mAssigned || !mOwner->IsNumberTaken(number))
            return;
        metMinimum = metMinimum || number <= GetMinimum();
        metMaximum = metMaximum || number >= GetMaximum();
        if (metMinimum && metMaximum) {
            SetText(before);
            MessageBeep(0);
            return;
        }
        if (up)
            up = number < GetMaximum();
        else
            up = !(number > GetMinimum());
        up ? cShortSpinEditControl::StepUp() : cShortSpinEditControl::StepDown();
        if (GetValue() == number) {
            // A step of 0 moves nowhere: nothing else can be tried.
            SetText(before);
            MessageBeep(0);
            return;
        }
    }
}
