#pragma once
// cMainFrame: the program's one top-level window, inside which the database
// window, the tool palettes and the status bar live. It keeps a copy of the
// DOSAccelerators preference, which decides whether the active view's
// accelerator table is used for keys.
//
// Key pre-translation: a key-down message (unless the application has
// suspended key translation) is tried against the active view's
// accelerator table (when the switch is on), then against the menu table's
// key bindings for the current command target. A key found in the menu
// table is consumed and posted as a command event, so it runs from the
// loop exactly like the menu choice.

#include "platform/ostrel/visual/window.h"

class cVantorApp;

class cMainFrame : public cWindow {
public:
    // Builds the library window for the application and reads the
    // accelerator switch from the preferences (0 without preferences).
    explicit cMainFrame(cVantorApp& application);
    ~cMainFrame() override;

    // Copies the DOSAccelerators preference into the accelerator switch.
    void ReloadAcceleratorSwitch();
    WORD GetAcceleratorSwitch() const { return mAcceleratorSwitch; }

    WORD PreTranslateMessage(WORD word, MSG& message) override;
    // A menu choice or an accelerator's command, posted to the current
    // command target like a shortcut; a command the bar shows greyed for
    // that target is dropped, as choosing a greyed item does nothing.
    LRESULT OnCommand(WORD id, WORD code, HWND control) override;
    // Keeps the status bar along the bottom edge when the frame's size
    // changes; brings the menu's states up to date when the bar opens.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Where commands from keys and menus go, and whose chain enables the
    // menu's items: what has the focus in the active database's view window,
    // else the active view document, else the active document, else the
    // frame itself.
    cEventHandler* CommandTarget();

private:
    cVantorApp& mApplication;
    WORD mAcceleratorSwitch = 0;
};
