#pragma once
// cValueListDlg: lets the user pick one of the values the database offers for
// the current field. OK answers 2 and, when an entry is selected, a chosen
// value for the caller to put into the field; a list of one value offers no
// choice, so OK then answers 3 and chooses nothing.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <memory>

class cOrderedCollection;

class cValueListDlg : public cBaseDialog {
public:
    // `caption` names the field in the prompt; `values` (strings; borrowed)
    // are the values offered. Builds the window from template 30250.
    cValueListDlg(cObject* caller, const cString& caption, const cOrderedCollection* values);
    ~cValueListDlg() override;

    // Fills the list and the prompt, runs the dialog and answers the result
    // (2 OK, 3 cancelled or nothing to choose).
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

    // The value chosen on OK, null when none; the caller takes it.
    std::unique_ptr<cString> TakeChosenValue() { return std::move(mChosen); }
    const cString* GetChosenValue() const { return mChosen.get(); }

private:
    const cOrderedCollection* mValues;
    cString mCaption;
    std::unique_ptr<cString> mChosen;
};
