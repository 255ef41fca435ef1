#pragma once
// cUpdateProgHelper: the programming helper on the update program of one
// field. It is the criteria helper (the field's label shown) with what an
// update program takes instead of criteria: up to 32,767 characters, the
// engine's program check on OK (the caret put at a fault, the dialog kept
// open), and the TEXT function among the words, which criteria leave out.

#include "query/prog_helper_dialog.h"

class cUpdateProgHelper : public cRetrieveProgHelper {
public:
    using cRetrieveProgHelper::cRetrieveProgHelper;
    ~cUpdateProgHelper() override;

protected:
    void ResetChoices() override;
    void FillChoiceList(WORD category, std::vector<cString>& words) override;
    WORD CheckText() override;
    WORD CheckProgram(const cString& text) override;
};
