#pragma once
// cModeDocument: what the six mode documents share while each is still the
// least of itself: a view document that switches on the command groups of
// its mode when the menu states are set, and whose view is an object
// without a window of its own (there is no database window to hold one).
// Setup answers true, so the mode can be entered; closing never refuses,
// as nothing is kept that could be lost.

#include "shell/docs/vantor_view_doc.h"

#include <initializer_list>
#include <vector>

class cModeDocument : public cVantorViewDoc {
public:
    // `groups` are switched on after the groups of every view; the commands
    // in `commandsOff` are switched off after that.
    cModeDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                  std::initializer_list<WORD> groups, std::initializer_list<WORD> commandsOff);
    ~cModeDocument() override;

    cMenuTable* SetMenuStates(cMenuTable* table) override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    WORD GetViewId() const override { return mMode; }

    WORD GetMode() const { return mMode; }
    const std::vector<WORD>& GetGroups() const { return mGroups; }

private:
    WORD mMode;
    std::vector<WORD> mGroups;
    std::vector<WORD> mCommandsOff;
};
