#pragma once
// cRecordSettingDlg: the record-program settings of the database (whether the
// record programs run, and whether they run again before a record is saved)
// and the session's entry setting. OK with a number that is no unsigned
// 32-bit number shows why and stays open; else it answers 2 with the three
// values as the user left them, for the caller to write back what changed.
//
// Both switches read and write in one sense: the second switch is 1 while
// the programs run (button 1000), the first 1 while box 1005 is checked.

#include "foundation/core/base_dialog.h"

#include "platform/win/wintypes.h"

class cRecordSettingDlg : public cBaseDialog {
public:
    // The values as read from the database and the session. Builds the window
    // from template 30257.
    cRecordSettingDlg(cObject* caller, WORD firstSwitch, WORD secondSwitch, DWORD number);
    ~cRecordSettingDlg() override;

    // Shows the values, runs the dialog and answers the result (2 OK, 3
    // cancelled).
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

    WORD GetFirstSwitch() const { return mFirstSwitch; }
    WORD GetSecondSwitch() const { return mSecondSwitch; }
    DWORD GetNumber() const { return mNumber; }

    // The value of an unsigned decimal number of at most 32 bits, blanks
    // around it allowed; false for anything else.
    static bool ReadNumber(const cString& text, DWORD& value);

private:
    void EnableAgainBox(bool on);

    WORD mFirstSwitch;
    WORD mSecondSwitch;
    DWORD mNumber;
};
