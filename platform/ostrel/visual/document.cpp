#include "platform/ostrel/visual/document.h"

#include "platform/ostrel/visual/application.h"

OSTREL_DEFINE_CLASS(cDocument, cDirector)

cDocument::cDocument(cEventHandler* owner) : cDirector(owner) {
    if (cApplication* app = cApplication::Current(); app && owner == app) {
        app->AddDocument(this);
        mListed = true;
    }
}

cDocument::~cDocument() {
    if (mListed)
        if (cApplication* app = cApplication::Current())
            app->RemoveDocument(this);
}
