#pragma once
// cViewLoop: runs the program's messages while a view is shown for a while
// inside its window (the print preview), until `ended` answers true. Like
// the class library's modal dialogs it is a modal loop the window layer's
// hooks (and so the test kit's modal driver) see: a class-library dialog
// whose window is the view's top-level window, whose buttons are the
// director's commands (press sends the command to it, cancel sends 3).
// Where nobody could answer it (offscreen, no hook) it does not run.

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <functional>

class cEventHandler;
class cVisual;

class cViewLoop {
public:
    cViewLoop(cVisual& view, cEventHandler& director, const cString& caption,
              std::function<bool()> ended);
    cViewLoop(const cViewLoop&) = delete;
    cViewLoop& operator=(const cViewLoop&) = delete;

    // Runs until `ended` answers true: true; false when the loop could not
    // run (nobody to answer it) or a quit came (posted again for the loop
    // outside).
    bool Run();
    // Wakes the loop waiting for input, so that it looks at `ended`: an end
    // that comes from inside the window system's event handling (a click a
    // control's widget took) brings no message of its own.
    static void Wake();

private:
    class Loop;
    cVisual& mView;
    cEventHandler& mDirector;
    cString mCaption;
    std::function<bool()> mEnded;
};
