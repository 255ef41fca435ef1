#pragma once
// A pane (of the class `Base`: cPane or one derived from it) whose Draw runs
// what the test sets in `draw`.

#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/rect.h"

#include <functional>

template <class Base> class DrawingPaneOf : public Base {
public:
    DrawingPaneOf(cVisual* parent, const cRect& frame) : Base(parent, frame) {}
    std::function<void(cPane&)> draw;
    WORD Draw(const cRect&) override {
        if (draw)
            draw(*this);
        return 1;
    }
};
