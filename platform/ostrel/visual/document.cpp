/*
 * Enters a document in the application's list for its lifetime and decides, from the user's
 * answer, whether it may close with its changes.
 */
#include "platform/ostrel/visual/document.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/visual.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cDocument, cDirector)

cDocument::cDocument(cEventHandler* owner) : cDirector(owner) {
    if (cApplication* app = cApplication::Current(); app && owner == app) {
        app->AddDocument(this);
        mListed = true;
    }
}

cDocument::~cDocument() {
    // Only a document the constructor listed is removed, and the application is looked up again
    // because it may have gone since.
    if (mListed)
        if (cApplication* app = cApplication::Current())
            app->RemoveDocument(this);
}

WORD cDocument::QuerySaveOrDiscard(WORD closeKind) {
    if (!HoldsChanges())
        return 1;
    switch (AskSaveOrDiscard(closeKind)) {
    case IDYES:
        // A save that did not happen keeps the document open with its changes.
        return SaveChanges() ? 1 : 0;
    case IDNO:
        DiscardChanges();
        return 1;
    // Cancel lands here, and so does the 0 of a message box that failed: the document stays open.
    default:
        return 0;
    }
}

int cDocument::AskSaveOrDiscard(WORD) {
    cVisual* pane = GetAttachedPane();
    return MessageBox(pane ? pane->GetHandle() : nullptr, "Save the changes?", "",
                      MB_YESNOCANCEL | MB_ICONQUESTION);
}
