#pragma once
// cDocument: a director that stands for one piece of the user's work. A
// document whose owner is the application is listed with it (AddDocument
// when made, RemoveDocument when destroyed).

#include "platform/ostrel/visual/director.h"

class cPane;

class cDocument : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    explicit cDocument(cEventHandler* owner);
    ~cDocument() override;

    // The printer setting changed; the default does nothing.
    virtual void OnPrinterChanged() {}
    // The pane the document draws in: the first attached pane, or null.
    virtual cVisual* GetDrawingPane() const { return GetAttachedPane(); }

    // ---- the save-or-discard query, asked before the document closes
    // 1 when the document may close: it holds no changes, or the user chose
    // to save them (and they were saved) or to discard them; 0 when the
    // user cancelled or the save failed, the changes kept. `closeKind` (1
    // when the program ends) is handed to AskSaveOrDiscard.
    WORD QuerySaveOrDiscard(WORD closeKind);
    // Whether the document holds changes that closing it would lose; the
    // default holds none.
    virtual bool HoldsChanges() const { return false; }
    // Asks whether to save the changes: IDYES, IDNO or IDCANCEL. The default
    // asks "Save the changes?" in a message box.
    virtual int AskSaveOrDiscard(WORD closeKind);
    // Saves the changes: true when they were saved. The default saves
    // nothing and answers false.
    virtual bool SaveChanges() { return false; }
    // Throws the changes away; the default has none.
    virtual void DiscardChanges() {}

private:
    bool mListed = false;
};
