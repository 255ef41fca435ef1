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

class cPanorama;
class cPersistent;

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

    // The panorama that shows the layout, set by the derived document when
    // it makes its view (the view owns it); null before and after.
    cPanorama* GetPanorama() const { return mPanorama; }
    void SetPanorama(cPanorama* panorama) { mPanorama = panorama; }
    // The layout shown: the layout of a form (a cDbFormTask), which keeps
    // owning it. SetLayout takes the form's layout when it differs and asks
    // the panorama, when there is one, to repaint; a null form or one that
    // is not a form clears the layout.
    virtual void SetLayout(cObject* form);
    cPersistent* GetLayout() const { return mLayout; }
    // The object the panorama draws when it has none of its own; none here.
    virtual cObject* GetDrawObject() { return nullptr; }

protected:
    // Lets go of the layout without touching it (its form may be gone).
    void ForgetLayout() { mLayout = nullptr; }

private:
    cPanorama* mPanorama = nullptr;
    cPersistent* mLayout = nullptr;
    WORD mMode;
    std::vector<WORD> mGroups;
    std::vector<WORD> mCommandsOff;
};
