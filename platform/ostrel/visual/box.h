#pragma once
// cBox: a windowless item of a dialog or pane: a rectangle the owner draws
// (frames, shades). It has no window of its own; its Draw paints it into a
// pane the owner names.

#include "platform/ostrel/visual/control.h"

class cPane;

class cBox : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cBox(cVisual* parent, const cRect& frame, WORD id = 0);
    cBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
         cDialogItemBlock* block);
    ~cBox() override;

    // The box's drawing as a pane of its own stays as it is.
    using cControl::Draw;
    // Draws the box into the pane; the default draws a frame of the pane's pen.
    virtual void Draw(cPane& pane);
    // As a static item the box draws itself into its enclosure.
    void PaintItem(cPane& pane) override { Draw(pane); }
};
