#pragma once
// cDerivedSpinEditControl: the integer spin edit of the report column
// dialogs. Stepping skips the numbers its owner reports as taken by other
// entries: after a step up it goes on up (and turns down at the maximum),
// after a step down it goes on down (and turns up at the minimum), until a
// free number or its own assigned number. When every number of the range
// is taken it keeps the value it had and beeps.

#include "controls/spin/short_spin_edit_control.h"

class cNumberOwner;

class cDerivedSpinEditControl : public cShortSpinEditControl {
public:
    cDerivedSpinEditControl(cVisual* enclosing, cDirector* director,
                            const cResourceModule* resources, cDialogItemBlock* block);
    ~cDerivedSpinEditControl() override;

    // The owner to ask (borrowed, may be null) and the entry's own number,
    // which is shown.
    void SetValue(const cNumberOwner* owner, SHORT number);
    SHORT GetAssignedNumber() const { return mAssigned; }

    void StepUp() override;
    void StepDown() override;

private:
    void Walk(bool up);

    SHORT mAssigned = 0;
    const cNumberOwner* mOwner = nullptr;
};
