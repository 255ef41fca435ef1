#pragma once
// Points and rectangles between screen pixels and layout units. Geometry is
// kept in screen pixels in memory and written to object streams in layout
// units: a write builds a cLayoutRect (cLayoutPoint) from the screen
// rectangle and writes its fields; a read builds a cScreenRect (cScreenPoint)
// from the fields it read. x, left and right lie on the horizontal axis, y,
// top and bottom on the vertical one.

#include "platform/ostrel/visual/rect.h"

// A point in layout units, made from one in screen pixels.
class cLayoutPoint : public cPoint {
public:
    explicit cLayoutPoint(const cPoint& screen);
    virtual ~cLayoutPoint();
};

// A point in screen pixels, made from one in layout units.
class cScreenPoint : public cPoint {
public:
    explicit cScreenPoint(const cPoint& layout);
    virtual ~cScreenPoint();
};

// A rectangle in layout units, made from one in screen pixels.
class cLayoutRect : public cRect {
public:
    explicit cLayoutRect(const cRect& screen);
    virtual ~cLayoutRect();
};

// A rectangle in screen pixels, made from one in layout units.
class cScreenRect : public cRect {
public:
    explicit cScreenRect(const cRect& layout);
    virtual ~cScreenRect();
};

// The same conversions into a caller's point or rectangle.
void PointToScreen(cPoint& dest, const cPoint& layout);
void PointToLayout(cPoint& dest, const cPoint& screen);
void RectToScreen(cRect& dest, const cRect& layout);
void RectToLayout(cRect& dest, const cRect& screen);
