/*
 * Builds the tool pane window from a dialog template and stands between its controls and the
 * document: commands in the application's range go to the owner, the others to the base director.
 */
#include "controls/tools/tool_pane_director.h"

#include "controls/controls_ids.h"
#include "controls/tools/tool_pane.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/tool_window.h"

OSTREL_DEFINE_CLASS(cToolPaneDirector, cDirector)

cToolPaneDirector::cToolPaneDirector(cVisual* parentWindow, cEventHandler* document,
                                     const cResourceModule* resources, WORD templateId)
    : cDirector(document) {
    // Without an application or resources no window is built, and the window getters give null.
    cApplication* app = cApplication::Current();
    if (app && resources)
        mWindow = cHandlerRef(BuildToolWindow(*app, parentWindow, this, *resources, templateId));
}

cToolPaneDirector::~cToolPaneDirector() {
    // A window its parent destroyed first comes back as null here, so it is not deleted twice.
    if (cVisual* window = GetToolPaneWindow()) {
        DetachPane(window);
        delete window;
    }
}

cToolPane* cToolPaneDirector::GetToolPane() const {
    return ObjectCast<cToolPane>(GetToolPaneWindow());
}

WORD cToolPaneDirector::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command >= kFirstApplicationCommand)
        if (cEventHandler* document = GetOwner())
            return document->DoCommand(command, a, b, c);
    return cDirector::DoCommand(command, a, b, c);
}

WORD cToolPaneDirector::ShowStatusText(const cString& text) {
    cApplication* app = cApplication::Current();
    return app ? app->ShowStatusText(text) : 0;
}
