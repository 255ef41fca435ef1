#pragma once
// The two message-like dialogs the search document shows when a search or
// sort order has values in fields the form in use does not show: they list
// those fields' names and let the user keep the form in use (3) or switch
// to the search's own form (5). cMissingFieldsDlg is shown when the search
// is checked against the form already in use, cMissingFieldsFromFormDlg
// when the user has just chosen another form for the search.

#include "foundation/core/base_dialog.h"

class cOrderedCollection;

class cMissingFieldsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The names (cString objects, in the order shown) are borrowed.
    cMissingFieldsDlg(cObject* owner, const cOrderedCollection* names);
    ~cMissingFieldsDlg() override;

    // Lists the names and runs the dialog; answers the command that closed
    // it (3 or 5 from its buttons, 3 for Escape and the close box).
    int Execute() override;

protected:
    cMissingFieldsDlg(cObject* owner, const cOrderedCollection* names, WORD templateId);

private:
    const cOrderedCollection* mNames;
};

class cMissingFieldsFromFormDlg : public cMissingFieldsDlg {
    OSTREL_DECLARE_CLASS()
public:
    cMissingFieldsFromFormDlg(cObject* owner, const cOrderedCollection* names);
    ~cMissingFieldsFromFormDlg() override;
};
