/*
 * Shows two switches and a number in a modal dialog and takes them back only on OK with a readable
 * number. Execute fills the controls from the members and runs the dialog; meanwhile DoCommand
 * enables the run-again box only while the programs are set to run. On OK it checks the number
 * before writing any member, so after a cancel the members still hold what they held before.
 */
#include "entry/mode/record_setting_dlg.h"

#include "entry/entry_ids.h"

#include "foundation/core/message_dialog.h"

#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

#include <cctype>
#include <string>

using namespace entry;

cRecordSettingDlg::cRecordSettingDlg(cObject* caller, WORD firstSwitch, WORD secondSwitch,
                                     DWORD number)
    : cBaseDialog(caller, 1), mFirstSwitch(firstSwitch), mSecondSwitch(secondSwitch),
      mNumber(number) {
    SetTemplate(this, kTemplateRecordSetting);
}

cRecordSettingDlg::~cRecordSettingDlg() = default;

void cRecordSettingDlg::EnableAgainBox(bool on) {
    if (cVisual* box = GetItem(kSettingRunAgain))
        box->Enable(on ? 1 : 0);
}

int cRecordSettingDlg::Execute() {
    const WORD choice = mSecondSwitch ? kSettingRunPrograms : kSettingNoPrograms;
    if (auto* group = ObjectCast<cButtonGroup>(GetItem(kSettingGroup)))
        group->SetCurrentById(choice);
    else
        CheckItem(choice);
    EnableAgainBox(mSecondSwitch != 0);
    SetItemCheck(kSettingRunAgain, mFirstSwitch ? 1 : 0);
    const std::string number = std::to_string(mNumber);
    cString label;
    GetItemText(kSettingNumberLabel, label);
    label.Substitute(std::string_view(number), 1);
    if (cVisual* item = GetItem(kSettingNumberLabel))
        item->SetText(label);
    if (cVisual* item = GetItem(kSettingNumber))
        item->SetText(cString(number.c_str()));
    // Set before the run, so that a dialog closed without another result reads as cancelled.
    SetResult(kCommandCancel);
    RunModal();
    return GetResult();
}

// Accepts " 42 " as 42 and refuses an empty text, "4 2" and "-1". `value` is written only on
// success.
bool cRecordSettingDlg::ReadNumber(const cString& text, DWORD& value) {
    const std::string s = text.Buffer();
    std::size_t i = 0, end = s.size();
    while (i < end && s[i] == ' ')
        ++i;
    while (end > i && s[end - 1] == ' ')
        --end;
    if (i == end)
        return false;
    unsigned long long n = 0;
    for (; i < end; ++i) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        n = n * 10 + static_cast<unsigned>(s[i] - '0');
        // 4294967295 passes and 4294967296 does not. Testing after each digit also keeps n below
        // 43 billion, so a long row of digits cannot overflow it.
        if (n > 0xFFFFFFFFull)
            return false;
    }
    value = static_cast<DWORD>(n);
    return true;
}

WORD cRecordSettingDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kSettingRunPrograms:
    case kSettingNoPrograms:
        EnableAgainBox(command == kSettingRunPrograms);
        return 1;
    case kCommandOK: {
        cString text;
        GetItemText(kSettingNumber, text);
        DWORD number = 0;
        if (!ReadNumber(text, number)) {
            cStopMessage(this, kTextBadSettingNumber, kGroupEntry, kStringCaption, -1, MB_OK)
                .Execute();
            MakeItemCurrent(kSettingNumber);
            return 1;
        }
        mNumber = number;
        mSecondSwitch = IsItemChecked(kSettingRunPrograms) ? 1 : 0;
        // The box is read even while disabled, so the first switch can be 1 with the second 0.
        mFirstSwitch = IsItemChecked(kSettingRunAgain) ? 1 : 0;
        SetResult(kCommandOK);
        EndDialog(command);
        return 1;
    }
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}
