/*
 * Converts points and rectangles one coordinate at a time, passing each coordinate's axis because
 * the display's two resolutions may differ. The constructors run the free functions on the object
 * being built. InitLengthUnits must have run first for the display's real resolution to count.
 */
#include "foundation/units/layout_geometry.h"

#include "foundation/units/length_units.h"

// Each result depends on its own source field alone, so `dest` and `layout` may be the same
// object.
void PointToScreen(cPoint& dest, const cPoint& layout) {
    dest.x = LayoutToScreen(layout.x, kAxisHorizontal).GetValue();
    dest.y = LayoutToScreen(layout.y, kAxisVertical).GetValue();
}

void PointToLayout(cPoint& dest, const cPoint& screen) {
    dest.x = ScreenToLayout(screen.x, kAxisHorizontal).GetValue();
    dest.y = ScreenToLayout(screen.y, kAxisVertical).GetValue();
}

// Edges are rounded separately, so a width can differ from the same width converted alone. At 144
// pixels per inch, edges 32 and 64 become 2 and 3, while a length of 32 becomes 2.
void RectToScreen(cRect& dest, const cRect& layout) {
    dest.left = LayoutToScreen(layout.left, kAxisHorizontal).GetValue();
    dest.top = LayoutToScreen(layout.top, kAxisVertical).GetValue();
    dest.right = LayoutToScreen(layout.right, kAxisHorizontal).GetValue();
    dest.bottom = LayoutToScreen(layout.bottom, kAxisVertical).GetValue();
}

void RectToLayout(cRect& dest, const cRect& screen) {
    dest.left = ScreenToLayout(screen.left, kAxisHorizontal).GetValue();
    dest.top = ScreenToLayout(screen.top, kAxisVertical).GetValue();
    dest.right = ScreenToLayout(screen.right, kAxisHorizontal).GetValue();
    dest.bottom = ScreenToLayout(screen.bottom, kAxisVertical).GetValue();
}

cLayoutPoint::cLayoutPoint(const cPoint& screen) {
    PointToLayout(*this, screen);
}
cLayoutPoint::~cLayoutPoint() = default;

cScreenPoint::cScreenPoint(const cPoint& layout) {
    PointToScreen(*this, layout);
}
cScreenPoint::~cScreenPoint() = default;

cLayoutRect::cLayoutRect(const cRect& screen) {
    RectToLayout(*this, screen);
}
cLayoutRect::~cLayoutRect() = default;

cScreenRect::cScreenRect(const cRect& layout) {
    RectToScreen(*this, layout);
}
cScreenRect::~cScreenRect() = default;
