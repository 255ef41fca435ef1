#pragma once
// cToolPaneDirector: the director of a drawing document's tool pane window
// (built from dialog template 100 in the document's window). Application
// commands (0x2000 and above) of the pane's tools and selectors go to the
// document; it destroys the window with itself, unless its parent window
// took it first.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/handler_ref.h"

class cResourceModule;
class cToolPane;
class cVisual;

class cToolPaneDirector : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // Builds the tool pane window of `templateId` of `resources` in
    // `parentWindow` for `document` (the supervisor, borrowed). A missing or
    // damaged template throws the class library's exception.
    cToolPaneDirector(cVisual* parentWindow, cEventHandler* document,
                      const cResourceModule* resources, WORD templateId);
    ~cToolPaneDirector() override;

    // The top-level pane of the window, or null.
    cVisual* GetToolPaneWindow() const { return ObjectCast<cVisual>(mWindow.Get()); }
    cToolPane* GetToolPane() const;

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The text goes to the application's status line.
    WORD ShowStatusText(const cString& text);

private:
    cHandlerRef mWindow;
};
