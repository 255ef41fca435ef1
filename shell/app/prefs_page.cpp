/*
 * Gives a preferences page its pane, built from the page's template inside the dialog's page area
 * and owned by the page. The dialog must have fetched that area before CreatePane runs.
 */
#include "shell/app/prefs_page.h"

#include "shell/app/prefs_dialog.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"

#include <string>

OSTREL_DEFINE_CLASS(cPrefsPage, cDirector)

cPrefsPage::cPrefsPage(cPrefsDlg* owner, WORD templateId)
    : cDirector(owner), mOwner(owner), mTemplateId(templateId) {}

cPrefsPage::~cPrefsPage() {
    DestroyPane();
}

cTemplatePane* cPrefsPage::CreatePane() {
    // The old pane goes first, so a failure below leaves the page with none.
    DestroyPane();
    cApplication* app = GetApplication();
    if (!app || !app->GetResourceModule())
        throw cResourceException(cResourceException::Cause::NotFound,
                                 "no resource module for the page's template " +
                                     std::to_string(mTemplateId));
    mPagePane = app->CreatePaneFromTemplate(mOwner->GetPageArea(), this, *app->GetResourceModule(),
                                            mTemplateId);
    // The caller only borrows the pane; it lasts until DestroyPane or the next CreatePane.
    return mPagePane.get();
}

void cPrefsPage::DestroyPane() {
    mPagePane.reset();
}

// Never returns normally, so code after a call can count on the control being there.
void cPrefsPage::MissingItem(WORD id) const {
    throw cResourceException(cResourceException::Cause::Damaged,
                             "page template " + std::to_string(mTemplateId) + " has no control " +
                                 std::to_string(id) + " of its kind");
}
