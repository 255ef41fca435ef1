#pragma once
// cRetrieveOptionsDlg: the two yes/no options every search carries: option
// 1 chooses the records that do not match the criteria, option 2 joins the
// criteria of different fields with "or" instead of "and". OK stores what
// the buttons show into the search; Cancel leaves the search alone.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

class cDbRetrieveSpec;

class cRetrieveOptionsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The search is borrowed.
    cRetrieveOptionsDlg(cObject* owner, cDbRetrieveSpec* spec);
    ~cRetrieveOptionsDlg() override;

    // Shows the search's options and runs the dialog: 2 OK, 3 Cancel.
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    cDbRetrieveSpec* mSpec;
};

// The title a search is shown under: 1500/15, then 1570/1 or 2 by
// option 2, then 1570/3 or 4 by option 1.
cString BuildRetrieveTitle(const cDbRetrieveSpec& spec);
