/*
 * Shares one device context among nested drawing scopes on a pane. The outermost scope obtains it,
 * saves its state and later undoes both; inner scopes only raise and lower the pane's depth count.
 */
#include "platform/ostrel/visual/draw_context.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/visual/icon.h"
#include "platform/ostrel/visual/pane.h"

cDrawContext::cDrawContext(cPane& pane) : mPane(pane) {
    Open(nullptr);
}

cDrawContext::cDrawContext(cPane& pane, HDC dc) : mPane(pane) {
    Open(dc);
}

void cDrawContext::Open(HDC given) {
    ++mPane.mDepth;
    if (mPane.mDC)
        return;
    HDC dc = given ? given : mPane.AcquireDC();
    if (!dc) {
        --mPane.mDepth;
        throw cCodedException(0, kCodedKindRefused, "Windows gave no device context");
    }
    mOutermost = true;
    // A device context passed in belongs to the caller, so only an acquired one is released.
    mReleases = given == nullptr;
    mSaved = SaveDC(dc);
    mPane.mDC = dc;
    try {
        mPane.ApplyTools(dc);
    } catch (...) {
        // A constructor that throws gets no destructor call, so everything done so far is undone
        // here.
        RestoreDC(dc, mSaved);
        if (mReleases)
            mPane.ReleaseAcquiredDC(dc);
        mPane.mDC = nullptr;
        --mPane.mDepth;
        throw;
    }
}

cDrawContext::~cDrawContext() {
    --mPane.mDepth;
    if (!mOutermost)
        return;
    HDC dc = mPane.mDC;
    mPane.mDC = nullptr;
    if (!dc)
        return;
    RestoreDC(dc, mSaved);
    if (mReleases)
        mPane.ReleaseAcquiredDC(dc);
}

HDC cDrawContext::GetDC() const {
    return mPane.mDC;
}

void cDrawContext::DrawIcon(HICON icon, cPoint at) {
    if (mPane.mDC)
        ::DrawIcon(mPane.mDC, at.x, at.y, icon);
}

void cDrawContext::DrawIcon(const cIcon& icon, cPoint at) {
    mPane.DrawBitmap(icon.GetBitmap(), at);
}
