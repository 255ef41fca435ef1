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
    // The caption names the open database, by the full path its window
    // carries, after the program's name ("Zevra - /data/Sales.zdb"); an
    // empty path leaves the program's name alone.
    void ShowDatabaseName(const cString& fullPath);
    WORD GetAcceleratorSwitch() const { return mAcceleratorSwitch; }

    WORD PreTranslateMessage(WORD word, MSG& message) override;
    // A menu choice, posted to the current command target like a shortcut.
    LRESULT OnCommand(WORD id, WORD code, HWND control) override;
    // Keeps the status bar along the bottom edge when the frame's size changes.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Where commands from keys and menus go: what has the focus in the
    // active document's window, else the active document, else the frame.
    cEventHandler* CommandTarget();

    cVantorApp& mApplication;
    WORD mAcceleratorSwitch = 0;
};
