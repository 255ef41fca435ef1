/*
 * Runs a modeless progress window that the working code drives by polling. Show opens it or merely
 * starts the clock. Each Update may open it late, processes messages and then sets the
 * thermometer; a Cancel arriving that way only raises a flag for the caller to read.
 */
#include "foundation/core/status_dialog.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/percent_display.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cStatusDlg, cBaseDialog)

cStatusDlg::cStatusDlg(cObject* owner, WORD templateId, WORD delayedShow, DWORD delay)
    : cBaseDialog(owner, 1), mTemplateId(templateId), mDelayedShow(delayedShow),
      mDelay(delay == 0 ? kDefaultDelay : delay) {
    InitFromTemplate(AppResourceModule(), templateId);
}

cStatusDlg::~cStatusDlg() = default;

WORD cStatusDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCancelCommand) {
        mCancelFlag = 1;
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

int cStatusDlg::Execute() {
    Show();
    return 0;
}

void cStatusDlg::Show() {
    if (mDelayedShow) {
        mStartTick = GetTickCount();
        return;
    }
    ShowNow();
    // Painted at once, because the caller goes back to its work before messages are next
    // processed.
    if (cVisual* cancel = GetItem(kCancelCommand)) {
        cancel->Invalidate();
        cancel->Update();
    }
}

void cStatusDlg::ShowNow() {
    Place();
    Open(0);
    mShownFlag = 1;
}

void cStatusDlg::RepaintChildren(cVisual* visual) {
    if (!visual)
        return;
    for (cVisual* child : visual->GetChildren()) {
        child->Invalidate(nullptr, true);
        child->Update();
        RepaintChildren(child);
    }
}

void cStatusDlg::Update(WORD percent) {
    // Unsigned difference: a tick count that wrapped still measures right.
    if (!mShownFlag && mDelayedShow && GetTickCount() - mStartTick > mDelay) {
        ShowNow();
        // The late window's children are drawn in full before the work continues.
        RepaintChildren(GetWindow());
    }
    if (cApplication* app = cApplication::Current())
        app->ProcessMessages();
    // A value of 250 is held as 100; being unsigned, it needs no lower bound.
    mPercent = std::min<WORD>(percent, 100);
    // Without a control of this type the cast gives null, and only mPercent changes.
    if (auto* thermometer = dynamic_cast<cPercentDisplay*>(GetItem(kThermometerId)))
        thermometer->SetPercent(static_cast<SHORT>(mPercent));
}
