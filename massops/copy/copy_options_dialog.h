#pragma once
// cCopyOptionsDlg: what Copy Database copies (template 30040). Check box
// 101 copies the design into a new database, 102 with its stored forms and
// specifications, 103 with its users and groups (both only with 101);
// 104 copies the records into another database, which this version does
// not offer (greyed). OK is offered while something is to be copied; a
// design without its users asks first (5010/70).

#include "foundation/core/base_dialog.h"

struct cCopyOptions {
    WORD design = 0;
    WORD items = 1;
    WORD users = 1;
    WORD records = 0;
};

class cCopyOptionsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    cCopyOptionsDlg(cObject* owner, cCopyOptions& options);
    ~cCopyOptionsDlg() override;

    // 2 (OK, the options stored) or 3 (Cancel).
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    void UpdateButtons();

    cCopyOptions& mOptions;
};
