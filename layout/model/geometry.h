#pragma once
// The layout model's geometry functions, shared by the graphic objects, the
// list, the designer, reports and the tool panes: the rectangle overlap
// test, the selection handle's square and its drawing, a rectangle grown
// for repainting, the copy of a drawing-attribute record and where a
// picture is drawn inside its frame.

#include "controls/tools/drawing_attributes.h"

#include "platform/ostrel/visual/rect.h"

#include <memory>

class cGraphicObject;
class cPane;
class cPictureFit;

// Whether the rectangles overlap; edges that touch count as overlap.
bool RectsIntersect(const cRect& a, const cRect& b);
// The 6 by 6 square of a selection handle centred on the point.
cRect HandleRect(LONG x, LONG y);
// Draws the point's handle square with the pane's pen and brush.
void DrawHandle(cPane& pane, cPoint point);
// Draws only the square's outline (a brush that paints nothing), for the
// handles of a locked object.
void DrawHandleHollow(cPane& pane, cPoint point);
// The rectangle grown by 3 on every side (an object with its handles).
cRect InflatedBy3(const cRect& rect);
// A copy of the object's drawing attributes.
cDrawingAttributes AttributesOfObject(const cGraphicObject& object);
// The smallest rectangle holding both, empty ones included (unlike
// cRect::Union).
cRect BoundsUnion(const cRect& a, const cRect& b);

// Pixels per inch of the display, horizontally and vertically.
cPoint DisplayResolution();

// The centre of a frame, each halving an arithmetic shift (rounding toward
// minus infinity).
cPoint FrameCentre(const cRect& frame);
// The rectangle a resize by `handle` gives from the saved frame `saved`,
// `width` and `height` wide and high: the corner opposite the handle stays;
// any other handle gives `saved`.
cRect ResizedFromSaved(const cRect& saved, LONG width, LONG height, WORD handle);

// Where a picture of natural rectangle `picture` is drawn in `frame` with the
// fit settings: natural size at the frame's corner, scaled with its
// proportions kept (mode 1), or stretched to the frame (mode 2); then moved
// by the alignments.
cRect FitPictureRect(const cPictureFit& fit, const cRect& frame, const cRect& picture);
