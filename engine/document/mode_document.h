#pragma once
// cModeDocument: what the six mode documents share while each is still the
// least of itself: a view document that switches on the command groups of
// its mode when the menu states are set, and whose view is an object
// without a window of its own (there is no database window to hold one).
// Setup answers true, so the mode can be entered; closing never refuses,
// as nothing is kept that could be lost. Each mode has its accelerator table
// (the DOS keys, used while the DOSAccelerators preference is on).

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
    // Enables the print commands, which every document answers (with the
    // print part's job, or a message that printing is not there); the
    // commands of the mode's own menus stay greyed until the mode's part
    // handles them.
    void UpdateMenus(cMenu* menu, WORD word) override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    WORD GetViewId() const override { return mMode; }
    // The mode's accelerator table in the resource library.
    WORD GetAcceleratorId() const override;

    WORD GetMode() const { return mMode; }
    const std::vector<WORD>& GetGroups() const { return mGroups; }

private:
    WORD mMode;
    std::vector<WORD> mGroups;
    std::vector<WORD> mCommandsOff;
};
