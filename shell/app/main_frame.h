#pragma once
// cMainFrame: the program's one top-level window, inside which the database
// window, the tool palettes and the status bar live. It keeps a copy of the
// DOSAccelerators preference, which decides whether the active view's
// accelerator table is used for keys.
//
// Its place and size are kept in the INI file (key FramePlace, "left,top,
// width,height") as it closes, and taken again when the next one opens; a
// frame that would open right over the frame of another running instance of
// the program is moved down and right by a caption's height.
//
// Key pre-translation: a key-down message (unless the application has
// suspended key translation) is tried against the active view's
// accelerator table (when the switch is on), then against the menu table's
// key bindings for the current command target. A key found in the menu
// table is consumed and posted as a command event, so it runs from the
// loop exactly like the menu choice.

#include "platform/ostrel/visual/rect.h"
#include "platform/ostrel/visual/window.h"

#include <vector>

class cVantorApp;

// Where a frame that wants `wanted` goes so as not to cover another frame:
// while some frame of `others` has its top left corner less than `step` away
// from the frame's (its caption would lie under the frame's), the frame moves
// by `step` right and down; one that would leave `screen` starts again at the
// screen's top left corner. The size never changes.
cRect CascadeFrame(const cRect& wanted, const std::vector<cRect>& others, const cRect& screen,
                   LONG step);

class cMainFrame : public cWindow {
public:
    // Builds the library window for the application and reads the
    // accelerator switch from the preferences (0 without preferences).
    explicit cMainFrame(cVantorApp& application);
    ~cMainFrame() override;

    // Copies the DOSAccelerators preference into the accelerator switch.
    void ReloadAcceleratorSwitch();
    // The caption names the open database, by the full path its window
    // carries, after the program's name ("Zevra - /data/Sales.zdb"); an
    // empty path leaves the program's name alone.
    void ShowDatabaseName(const cString& fullPath);
    WORD GetAcceleratorSwitch() const { return mAcceleratorSwitch; }

    WORD PreTranslateMessage(WORD word, MSG& message) override;
    // A menu choice or an accelerator's command, posted to the current
    // command target like a shortcut; a command the bar shows greyed for
    // that target is dropped, as choosing a greyed item does nothing.
    LRESULT OnCommand(WORD id, WORD code, HWND control) override;
    // Lays the frame out when its size changes (the tool bar along the top
    // edge, the status bar along the bottom one); brings the menu's states up
    // to date when the bar opens; keeps the frame's place in the INI file as
    // it is destroyed.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The tool bar along the top edge, the status bar along the bottom one,
    // the active database's window between them.
    void AdjustFrame() override;

    static constexpr const char* kKeyFramePlace = "FramePlace";

    // Where commands from keys and menus go, and whose chain enables the
    // menu's items: what has the focus in the active database's view window,
    // else the active view document, else the active document, else the
    // frame itself.
    cEventHandler* CommandTarget();

private:
    // Takes the place kept in the INI file (or the one the window was given)
    // and moves off the frames of other instances.
    void TakeKeptPlace();
    void KeepPlace();

    cVantorApp& mApplication;
    WORD mAcceleratorSwitch = 0;
};
