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

private:
    bool mListed = false;
};
