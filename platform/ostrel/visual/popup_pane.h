#pragma once
// cPopupPane: a pane in a pop-up window of its own (no caption, no frame),
// shown over the window of the visual it belongs to and tracked modally: a
// palette of cells, a list that drops down. Track shows it and runs the
// messages until a choice ends it (EndTracking, from the pane's own mouse or
// command handling) or the user dismisses it (Escape, a press outside it);
// while it is tracked, the mouse is the pane's wherever the pointer is, in
// its own coordinates. Between two trackings it is hidden.

#include "platform/ostrel/visual/pane.h"

class cPopupPane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A hidden pop-up of `size` pixels over the top-level window that holds
    // `owner` (may be null: a pop-up of its own); `options` as cPane's.
    // Throws cCodedException (0, 0) when Windows refuses the window.
    // Commands the pane does not handle go on to `owner`.
    cPopupPane(cVisual* owner, cPoint size, WORD options = 0);
    ~cPopupPane() override;

    // Shows the pane with its top-left corner at `where`, in `from`'s client
    // coordinates (the screen's for null), moved left and up as far as
    // needed to keep it on the screen, and tracks it. Answers the command
    // given to EndTracking, 0 when it was dismissed (or nobody could answer
    // it, on the offscreen platform without the test kit's driver).
    WORD Track(const cVisual* from, cPoint where);
    // Ends the tracking under way with `command` (not 0).
    void EndTracking(WORD command);
    bool IsTracking() const { return mTracking; }

private:
    bool mTracking = false;
};
