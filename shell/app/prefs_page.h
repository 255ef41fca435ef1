#pragma once
// cPrefsPage: the base of the preferences dialog's pages. A page copies the
// values it edits out of the preferences when it is built and keeps them
// while the user moves between pages; its controls exist only while it is
// shown, in a pane built from the page's dialog template inside the
// dialog's page area (ShowPage builds it and fills the controls, HidePage
// reads them back and destroys it); StorePrefs writes the values into the
// preferences when the dialog is confirmed. The page is the pane's
// director: the commands and notifications of its controls come to it, and
// what it does not handle goes on to the dialog.

#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/template_pane.h"

#include "platform/win/wintypes.h"

#include <memory>

class cPreferences;
class cPrefsDlg;

class cPrefsPage : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the dialog (borrowed; it outlives the page).
    cPrefsPage(cPrefsDlg* owner, WORD templateId);
    // Destroys the pane when it is still there.
    ~cPrefsPage() override;

    // Writes the page's values into the preferences. Failures pass on.
    virtual void StorePrefs(cPreferences& preferences) = 0;
    // Called when storing the dialog failed after this page's StorePrefs:
    // puts back what StorePrefs wrote outside the preferences (the dialog
    // puts the preferences back itself). Failures pass on. The base wrote
    // nothing else.
    virtual void PutBackStored() {}
    // Builds the pane and puts the page's values into its controls.
    virtual void ShowPage() = 0;
    // Reads the controls back into the page's values and destroys the pane.
    virtual void HidePage() = 0;

    WORD GetTemplateId() const { return mTemplateId; }
    // The pane while the page is shown, else null.
    cTemplatePane* GetPane() const { return mPagePane.get(); }

protected:
    // Builds the page's pane in the dialog's page area through the
    // application (cApplication::CreatePaneFromTemplate) and answers it.
    cTemplatePane* CreatePane();
    // Destroys the pane, when there is one.
    void DestroyPane();
    // The pane's control `id` as the class the page needs; a template
    // without it throws cResourceException (Damaged).
    template <class Control> Control& Item(WORD id) const {
        auto* control = dynamic_cast<Control*>(mPagePane ? mPagePane->GetItem(id) : nullptr);
        if (!control)
            MissingItem(id);
        return *control;
    }

private:
    [[noreturn]] void MissingItem(WORD id) const;

    cPrefsDlg* mOwner;
    WORD mTemplateId;
    std::unique_ptr<cTemplatePane> mPagePane;
};
