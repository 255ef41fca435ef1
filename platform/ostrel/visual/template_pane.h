#pragma once
// cTemplatePane: a pane that holds the controls of a dialog template, built
// inside another visual (a dialog's page area) and filling its client area.
// It is attached to its director, which gets the commands of its buttons and
// the notifications of its controls as a dialog gets those of its own. Its
// controls take part in the enclosing dialog's Tab order and mnemonics
// (WS_EX_CONTROLPARENT). The
// pane owns its controls and destroys them before its window.

#include "platform/ostrel/visual/pane.h"

#include <memory>
#include <vector>

class cTemplatePane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // Builds the pane over the whole client area of `enclosing` and the
    // controls of template `templateId` of the module in it, placed by the
    // template's dialog units. A missing or damaged template throws
    // cResourceException, a window Windows refuses cCodedException (0, 0);
    // an exception of a control's construction passes on with nothing left
    // behind. `director` is borrowed and must outlive the pane.
    cTemplatePane(cVisual* enclosing, cDirector* director, const cResourceModule& module,
                  WORD templateId);
    ~cTemplatePane() override;

    // The control with the id, or null.
    cVisual* GetItem(WORD id) const;

protected:
    LRESULT OnCommand(WORD id, WORD code, HWND control) override;

private:
    std::vector<std::unique_ptr<cVisual>> mItems;
};
