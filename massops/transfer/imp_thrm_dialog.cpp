/*
 * Counts records while their total is unknown, turning each count into a text and a step of a
 * striped bar. SetCount drives it: NextFrame advances the frame and the bar at every call, then a
 * time check decides whether the text is set and Update repaints. The dialog owns the picture and
 * lends it to the bar, so the two are parted again in the destructor.
 */
#include "massops/transfer/imp_thrm_dialog.h"

#include "massops/massops_ids.h"

#include "controls/progress/barber_pole.h"
#include "foundation/core/app_resources.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/win/kernel.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cImpThrmDlg, cCopyThermoDlg)

namespace {

cString Filled(const cString& pattern, LONG value) {
    cString text = cString::cStringCopy(pattern);
    cString number;
    number.SetLong(value);
    text.Substitute(number, 1);
    return text;
}

} // namespace

cImpThrmDlg::cImpThrmDlg(cObject* owner, WORD templateId, LONG start)
    : cCopyThermoDlg(owner, templateId, 0, start) {
    mCountText = GetProgressText();
    try {
        mBitmap = std::make_unique<cBitmap>(AppResourceModule(), kBitmapStripes);
    } catch (const cException&) {
        // Without the picture the dialog still counts.
        mBitmap.reset();
    }
    auto* pole = dynamic_cast<cBarberPole*>(GetItem(kThermometerId));
    if (mBitmap && pole) {
        // Held to what a WORD can take. Without picture or bar the count stays 0, and NextFrame
        // then puts its index back to 0 at each call.
        mFrameCount = static_cast<WORD>(std::clamp<LONG>(mBitmap->GetWidth(), 0, 0xFFFF));
        pole->SetImage(mBitmap.get());
        // One column a record.
        pole->SetTicksPerStep(0);
    }
}

// The bar must let go of the picture first: mBitmap is destroyed right after this body, before the
// base class part of the dialog.
cImpThrmDlg::~cImpThrmDlg() {
    if (auto* pole = dynamic_cast<cBarberPole*>(GetItem(kThermometerId)))
        pole->SetImage(nullptr);
}

WORD cImpThrmDlg::NextFrame() {
    const WORD shown = mFrameIndex;
    ++mFrameIndex;
    if (mFrameIndex >= mFrameCount)
        mFrameIndex = 0;
    if (auto* pole = dynamic_cast<cBarberPole*>(GetItem(kThermometerId)))
        pole->Tick();
    return shown;
}

void cImpThrmDlg::SetCount(LONG count) {
    // Comes before the time check, so records whose repaint is skipped still move the bar.
    const WORD frame = NextFrame();
    const DWORD now = GetTickCount();
    // Unsigned difference: a tick count that wrapped still measures right.
    if (mRedrawn && now - mLastRedraw < kUpdateInterval)
        return;
    mRedrawn = true;
    mLastRedraw = now;
    mCountText = Filled(GetPattern(), count);
    SetItemText(kProgressText, mCountText);
    Update(frame);
}

void cImpThrmDlg::Update(WORD) {
    // Messages go first, so a waiting button press is handled even while the import keeps the
    // thread busy.
    if (cApplication* app = cApplication::Current())
        app->ProcessMessages();
    if (cVisual* bar = GetItem(kThermometerId)) {
        bar->Invalidate(nullptr, true);
        bar->Update();
    }
}
