#pragma once
// cImpThrmDlg: the progress of an import whose source does not say how many
// records it holds: the running count of records read (the template's
// progress text, "%%1" the count) and a bar of moving stripes (control
// 100, a cBarberPole over bitmap 780) that moves one step a record. The
// frames are the picture's columns; without the picture the count is shown
// alone. As for the counted dialog, the text and the bar are repainted at
// most every 20 milliseconds, a press of Cancel reaching the dialog at each
// repaint and acting at the caller's next record.

#include "massops/transfer/copy_thermo_dialog.h"

#include <memory>

class cBitmap;

class cImpThrmDlg : public cCopyThermoDlg {
    OSTREL_DECLARE_CLASS()
public:
    // Hidden until Show; the text shows `start` at once.
    cImpThrmDlg(cObject* owner, WORD templateId, LONG start);
    ~cImpThrmDlg() override;

    // Lets pending messages through, then repaints the bar; the percentage
    // means nothing here.
    void Update(WORD percent) override;
    // The count into the text, the bar one step on.
    virtual void SetCount(LONG count);
    // The frame shown so far; the index moves on (back to 0 at the frame
    // count) and the bar one step with it.
    virtual WORD NextFrame();

    WORD GetFrameIndex() const { return mFrameIndex; }
    WORD GetFrameCount() const { return mFrameCount; }
    const cString& GetCountText() const { return mCountText; }

private:
    WORD mFrameIndex = 0;
    WORD mFrameCount = 0;
    std::unique_ptr<cBitmap> mBitmap;
    cString mCountText;
    DWORD mLastRedraw = 0;
    bool mRedrawn = false;
};
