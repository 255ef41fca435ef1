/*
 * Keeps the state of a progress dialog that may wait before it counts as shown. Show marks it at
 * once or notes the tick count, and Update, called by the working code, then measures the delay,
 * lets one message through and stores the percentage. A cancel command only sets a flag, so the
 * work has to look at it.
 */
#include "shell/status_dialog.h"

#include "shell/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cStatusDlg, cBaseDialog)

cStatusDlg::cStatusDlg(cObject* owner, WORD templateId, WORD delayedShow, DWORD delay)
    : cBaseDialog(owner, 1), mTemplate(AppResourceModule().LoadDialogTemplate(templateId)),
      mTemplateId(templateId), mDelayedShow(delayedShow),
      mDelay(delay == 0 ? kDefaultDelay : delay) {}

cStatusDlg::~cStatusDlg() = default;

int cStatusDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCancelCommand) {
        mCancelFlag = 1;
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

// Returns at once instead of waiting for an answer, so the caller's work can run on.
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
}

void cStatusDlg::Update(WORD percent) {
    // Unsigned difference: a tick count that wrapped still measures right.
    if (!mShownFlag && mDelayedShow && GetTickCount() - mStartTick > mDelay)
        ShowNow();
    // Let the pending messages through once, as the dialog's loop would.
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The program's end belongs to the main loop: put it back for it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Larger values are cut, so 130 is stored as 100.
    mPercent = std::min<WORD>(percent, 100);
}

void cStatusDlg::ShowNow() {
    mShownFlag = 1;
}

bool cStatusDlg::HasTemplateItem(DWORD id) const {
    return std::any_of(mTemplate.items.begin(), mTemplate.items.end(),
                       [id](const win::DialogItemTemplate& item) { return item.id == id; });
}

// The first item with the id counts. An unknown id gives an empty string, which HasTemplateItem
// can tell from an empty title.
std::string cStatusDlg::GetTemplateItemText(DWORD id) const {
    for (const win::DialogItemTemplate& item : mTemplate.items)
        if (item.id == id)
            return item.title.text;
    return {};
}
