#pragma once
// cToolDirector: the director of the application's tool bar window, made
// with the main window and kept for the whole run. It builds the tool bar
// from its dialog template (10000), shows the layout each document asks for
// (type 600 resources: the controls to show, where, enabled or not, the
// mode button that is down), sends the tool bar's application commands (ids
// of 0x2000 and above) to the document that is its target, and offers the
// operations with which the program shows, hides, enables, sets and finds
// the tool bar's controls. Its window is the child window 10000 of the main
// window; whichever of the two goes first, the other lets go of it.

#include "controls/controls_ids.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/handler_ref.h"

#include "platform/win/wintypes.h"

class cLayoutListPane;
class cResourceModule;
class cToolBar;
class cVisual;

class cToolDirector : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // The ownership mode that leaves the tool bar window to its parent.
    static constexpr WORD kWindowNotOwned = 4;

    // `application` (the next handler, borrowed) builds the tool bar window
    // from template `templateId` of `resources` in `mainWindow`; `ownership`
    // 4 leaves the window to the main window when the director goes. Without
    // a template item the director stays without a tool bar window; a
    // missing or damaged template throws the class library's exception.
    cToolDirector(cEventHandler* application, const cResourceModule* resources, WORD templateId,
                  WORD ownership, cVisual* mainWindow);
    ~cToolDirector() override;

    // The tool bar window, or null (none built, or it went with its parent).
    cToolBar* GetToolBar() const;

    virtual void ShowToolBar(WORD flag);
    virtual void HideToolBar();
    virtual void HideControl(WORD id);
    // Hides every control; the next BuildToolPalette loads its layout again.
    virtual void HideAllControls();
    virtual void SetToolBarBounds(const cRect& bounds, WORD redraw);
    virtual void MoveToolBar(cPoint position, WORD redraw);
    // Enables (1) or disables (0) the control; an id the tool bar does not
    // have is ignored.
    virtual void EnableControl(WORD id, WORD flag);
    // Loads tool-bar layout `layoutId` (custom resource type 600) and shows
    // it; afterwards it is the current layout, also when the resource said
    // nothing to show. A missing or damaged layout throws the class
    // library's exception and the current layout stays.
    virtual void BuildToolPalette(WORD layoutId);
    // Gives the control the value: a button group makes its button with that
    // id current (0: none); a list or combo box (a tool pane) makes its row
    // value - 1 current (0: none). Ignored for an id the tool bar does not
    // have.
    virtual void SetControlValue(WORD id, WORD value);
    // The control with the id, or null.
    virtual cVisual* GetControl(WORD id) const;
    // The tool pane with the id (the form list 0x4846), or null.
    cLayoutListPane* GetToolPane(WORD id) const;

    // The document that gets the tool bar's application commands and whose
    // layout is shown (null: none); it may have gone since.
    cEventHandler* GetTarget() const { return mTarget.Get(); }
    void SetTarget(cEventHandler* target) { mTarget = cHandlerRef(target); }
    WORD GetCurrentLayoutId() const { return mCurrentLayoutId; }
    WORD GetTemplateId() const { return mTemplateId; }
    WORD GetOwnership() const { return mOwnership; }

    // Application commands (0x2000 and above) go to the target while there
    // is one; the others, and all of them without a target, to the library
    // director.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The target sets its commands' states.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The text goes to the application's status line.
    virtual WORD ShowStatusText(const cString& text);

private:
    void CreateToolBarWindow(cVisual* mainWindow);

    cHandlerRef mTarget;
    const cResourceModule* mResources;
    WORD mOwnership;
    cHandlerRef mToolBarWindow;
    WORD mTemplateId;
    WORD mCurrentLayoutId = 0;
};
