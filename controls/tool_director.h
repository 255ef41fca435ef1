#pragma once
// cToolDirector: the application-wide director of the tool bar and its tool
// panes. Its window is a child of the main window with the id 10000, the one
// child the application leaves enabled while an error box is shown.
//
// For now the window is a thin empty strip along the top of the main window:
// the real tool bar, its buttons and its tool panes come with the program's
// own controls. Until then the director has no panes: GetToolPane answers
// null, BuildToolPalette only records the palette number, and
// SelectToolCommand only records the command last selected for each pane id
// (GetSelectedToolCommand answers it) so that the state the buttons are to
// show is kept.

#include "controls/controls_ids.h"

#include "platform/ostrel/visual/director.h"

#include "platform/win/windows.h"

#include <map>

class cDocument;
class cResourceModule;
class cVisual;
class cToolStrip;

class cToolDirector : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` (the application) gets the commands the director does not
    // handle; `resources` is the module the palettes are to be read from
    // (borrowed, may be null); `resourceId` is the tool bar's resource id
    // (10000) and `flags` its options (3). `mainWindow` is the window the
    // strip is made in (borrowed); the strip starts hidden. Throws the class
    // library's exception when the window cannot be made.
    cToolDirector(cEventHandler* owner, const cResourceModule* resources, WORD resourceId,
                  WORD flags, cVisual* mainWindow);
    ~cToolDirector() override;

    // 1 shows the director's window, 0 hides it.
    void Show(WORD flag);
    // The director's window (the strip), or null once it has been destroyed
    // with the main window.
    cVisual* GetToolWindow() const;

    // The tool pane with that child-window id, or null: none exist yet.
    cVisual* GetToolPane(WORD paneId) const;
    // Selects the button of `command` (0: none) in the pane `paneId`. With
    // no such pane nothing is shown; the selection is still recorded.
    void SelectToolCommand(WORD paneId, WORD command);
    // The command last selected for the pane (0 when none was).
    WORD GetSelectedToolCommand(WORD paneId) const;
    // Builds the tool cells of the palette; afterwards it is the current
    // palette number.
    void BuildToolPalette(WORD palette);

    WORD GetResourceId() const { return mResourceId; }
    WORD GetFlags() const { return mFlags; }

    // Read and written directly by the documents.
    cDocument* mCurrentDocument = nullptr; // null while no database is open
    cObject* mRememberedView = nullptr;    // the view whose tools are shown; null = none
    WORD mCurrentPalette = 0;

private:
    friend class cToolStrip;
    void StripDestroyed() { mStrip = nullptr; }

    const cResourceModule* mResources;
    WORD mResourceId;
    WORD mFlags;
    cToolStrip* mStrip = nullptr; // a child of the main window, which may destroy it first
    std::map<WORD, WORD> mSelections;
};
