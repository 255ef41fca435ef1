#pragma once
// cClipDrawable: what an object offers to be copied to the clipboard as a
// picture (a metafile or a bitmap): its frame, and drawing itself into that
// frame on a pane. The layout model's graphic objects offer it.

#include "platform/ostrel/visual/rect.h"

class cPane;

class cClipDrawable {
public:
    virtual ~cClipDrawable() = default;
    // The frame the object is drawn in (pane coordinates).
    virtual cRect GetClipFrame() const = 0;
    // Gets ready to draw on the pane (its fonts and pens for that pane).
    virtual void PrepareForPane(cPane& pane) = 0;
    // Draws the object into its frame on the pane.
    virtual void DrawInFrame(cPane& pane, const cRect& frame) = 0;
};
