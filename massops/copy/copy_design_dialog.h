#pragma once
// cCopyDesignDlg: the progress of a design copy (template 31656). It names
// the phase the engine reports (its name from group 5020 by the phase's
// code, in place of "%%1" of control 10) and moves the thermometer one step
// per phase shown: (phases shown × 100 − 100) / phase count, 0 % for the
// first of 25 phases and 96 % for the last. Cancel asks the engine to stop
// at the next phase.

#include "foundation/core/status_dialog.h"

#include "platform/ostrel/string.h"

class cCopyDesignDlg : public cStatusDlg {
    OSTREL_DECLARE_CLASS()
public:
    cCopyDesignDlg(cObject* owner, WORD phaseCount);
    ~cCopyDesignDlg() override;

    // Shown at once, and painted.
    void Show() override;
    // One more phase shown: its name, the thermometer a step on.
    void SetPhase(WORD phase);

    static WORD Percent(WORD shown, WORD count);
    WORD GetPhasesShown() const { return mShown; }

private:
    cString mSavedText;
    WORD mCount;
    WORD mShown = 0;
};
