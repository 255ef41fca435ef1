#pragma once
// cCopyThermoDlg: the progress of a run over a known number of records. Its
// template's progress text (control 18512) names the record done ("%%1")
// and the total ("%%2"); the thermometer shows the share done. The caller
// calls SetProgress after each record and reads the cancel flag; the dialog
// never closes itself. The text and the thermometer are brought up to date
// at most every 20 milliseconds (and always for the last record), so a
// quick run spends its time on records; a press of Cancel still reaches the
// dialog at each update and acts at the caller's next record.

#include "foundation/core/status_dialog.h"

#include "platform/ostrel/string.h"

class cCopyThermoDlg : public cStatusDlg {
    OSTREL_DECLARE_CLASS()
public:
    // The least time between two updates, in milliseconds.
    static constexpr DWORD kUpdateInterval = 20;

    // Hidden until Show; the text shows `current` of `total` at once.
    cCopyThermoDlg(cObject* owner, WORD templateId, LONG total, LONG current);
    ~cCopyThermoDlg() override;

    void SetProgress(LONG current);

    // The share of `current` in `total`, in whole percent, cut toward 0
    // (0 for a total of 0).
    static WORD Percent(LONG current, LONG total);
    // The text the dialog shows now.
    cString GetProgressText() const;
    LONG GetTotal() const { return mTotal; }
    // The progress text with the total filled in, "%%1" still open.
    const cString& GetPattern() const { return mPattern; }

private:
    void ShowCurrent(LONG current);

    cString mPattern;
    LONG mTotal;
    DWORD mLastUpdate = 0;
    bool mUpdated = false;
};
