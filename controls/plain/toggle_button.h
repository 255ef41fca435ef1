#pragma once
// cToggleButton: a picture button with two states, on and off; each
// complete click inside it (press and release over it) flips the state. It
// shows one of the five cells of its bitmap: 4 disabled, 3 on (or held)
// with the focus, 2 on (or held), 1 off with the focus, 0 off. Without a
// bitmap it keeps its template size and paints nothing of its own.

#include "platform/ostrel/visual/button.h"

#include <memory>

class cCellBitmap;

class cToggleButton : public cButton {
public:
    cToggleButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                  cDialogItemBlock* block);
    ~cToggleButton() override;

    bool IsOn() const { return mOn != 0; }
    // Set the state (and repaint); neither sends a command.
    void TurnOn();
    void TurnOff();
    // The button becomes one picture's size.
    void SizeToBitmap();
    WORD CellOfState(WORD state) const;

    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    WORD Draw(const cRect& area) override;

private:
    std::unique_ptr<cCellBitmap> mPictures;
    WORD mOn = 0;
    WORD mPressedInside = 0;
};
