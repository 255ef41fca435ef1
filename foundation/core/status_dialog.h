#pragma once
// cStatusDlg: the base of every progress dialog of a long operation, a
// modeless dialog with a thermometer (control 100) and a Cancel button
// (command 3). The operation calls Show once and then Update now and then
// with a percentage; Update lets pending messages through, so that the
// dialog paints and a press of Cancel reaches DoCommand, and the operation
// reads the cancel flag after each Update. A dialog made with the
// delayed-show flag appears only on the first Update that comes more than
// its delay after Show, so work that ends quickly shows nothing.
//
// The thermometer (control 100, a cPercentDisplay) shows the percentage;
// the dialog keeps it too.

#include "foundation/core/base_dialog.h"

#include "platform/win/wintypes.h"

class cStatusDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The thermometer and the Cancel button of the templates.
    static constexpr WORD kThermometerId = 100;
    static constexpr WORD kCancelCommand = 3;
    // The delay that a delay of 0 stands for.
    static constexpr DWORD kDefaultDelay = 2000;

    // Builds the hidden window from template `templateId` of the program's
    // resource module (a missing template throws its cResourceException). A
    // delay of 0 means 2,000 milliseconds.
    cStatusDlg(cObject* owner, WORD templateId, WORD delayedShow, DWORD delay);
    ~cStatusDlg() override;

    // Command 3 (Cancel) sets the cancel flag and answers 1; the dialog
    // stays until its caller deletes it. Other commands go to the base.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Show, then answers 0: a progress dialog runs no modal loop.
    int Execute() override;
    void RunModal() override { Show(); }

    // Shows the dialog at once, or (delayed-show flag) only takes the start
    // tick.
    virtual void Show();
    // Shows a delayed dialog whose delay has passed, lets pending messages
    // through once, and sets the thermometer (at most 100; an unchanged
    // value changes nothing).
    virtual void Update(WORD percent);

    WORD GetCancelFlag() const { return mCancelFlag; }
    WORD GetShownFlag() const { return mShownFlag; }
    WORD GetDelayedShowFlag() const { return mDelayedShow; }
    DWORD GetDelay() const { return mDelay; }
    WORD GetTemplateId() const { return mTemplateId; }
    // The percentage the thermometer shows.
    WORD GetPercent() const { return mPercent; }
    // Whether the template has a control with this id.
    bool HasItem(WORD id) const { return GetItem(id) != nullptr; }

protected:
    // Places the window (centred on its owner's) and shows it.
    void ShowNow();
    // Invalidates and repaints every child of `visual`, depth first.
    static void RepaintChildren(cVisual* visual);

private:
    WORD mTemplateId;
    WORD mCancelFlag = 0;
    WORD mDelayedShow;
    WORD mShownFlag = 0;
    DWORD mDelay;
    DWORD mStartTick = 0;
    WORD mPercent = 0;
};
