#pragma once
// cControlBuildFlag: the accessor of the process-wide build flag of the
// program's controls. With the flag 1 (which the application sets while it
// initialises, before any window exists, and never changes again) the
// controls are the class library's standard controls with a few style
// settings; with the flag 0 they draw a three-dimensional look of their own:
// shaded frames around edits and lists, image buttons, own-drawn check
// boxes, radio buttons, group boxes and static texts. Every control holds
// one for its whole life and reads the flag when it is built and, the ones
// that draw themselves, whenever they draw or handle input.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cControlBuildFlag : public cObject {
public:
    cControlBuildFlag() = default;
    ~cControlBuildFlag() override;

    // Stores the value (0 when the program is loaded).
    static void Set(WORD value);
    static WORD Get();
};
