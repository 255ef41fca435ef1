/*
 * Implements the rectangle, the rounded rectangle and the ellipse, which share one frame and
 * differ in identity, region and drawing. The rectangle holds the common work of setting up the
 * frame, resizing and making the feedback object; the other two override only what depends on
 * their form. IsType passes an unmatched code on to the base class, so both derived shapes also
 * answer to kTypeRect.
 */
#include "layout/model/rect_shape.h"

#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/region.h"

namespace {

// A copy of `source` of the same class: built with the default attributes
// over the frame, then given everything of the source.
template <class Shape> std::unique_ptr<cGraphicObject> CloneShape(const Shape& source) {
    // The class built is the template argument, not the run-time class, so every derived shape
    // needs its own Clone; otherwise it would be copied as its base.
    auto copy = std::make_unique<Shape>(source.GetOwner(), DefaultDrawingAttributes(),
                                        source.GetFrameRect());
    copy->Assign(source);
    return copy;
}

} // namespace

// ---- rectangle ------------------------------------------------------------------------

cRectShape::cRectShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                       const cRect& frame)
    : cGraphicObject(owner, attributes) {
    mFrame = frame;
    // The saved frame is set from the corners as passed, before normalizing. UpdateOuterRect comes
    // last so that it works from the final frame.
    mSavedFrame = mFrame;
    NormalizeFrame();
    UpdateOuterRect();
}

cRectShape::cRectShape(cStreamInit marker) : cGraphicObject(marker) {}

cRectShape::~cRectShape() = default;

WORD cRectShape::GetClassID() const {
    return kClassIdRectShape;
}

std::unique_ptr<cGraphicObject> cRectShape::Clone() const {
    return CloneShape(*this);
}

std::unique_ptr<cRegion> cRectShape::CreateRegion() const {
    return std::make_unique<cRectRegion>(mFrame);
}

void cRectShape::DrawShape(cPane& pane) {
    pane.DrawRect(mFrame);
}

WORD cRectShape::GetObjectType() const {
    return kTypeRect;
}

// True for derived objects too, such as an ellipse or a bitmap; compare GetObjectType to find
// plain rectangles.
bool cRectShape::IsType(WORD typeCode) const {
    return typeCode == kTypeRect || cGraphicObject::IsType(typeCode);
}

// Dragging past the top-left corner turns the frame over: {10, 10, 20, 20} resized to the point
// (5, 5) becomes {10, 10, 5, 5}.
void cRectShape::ResizeTo(cPoint point) {
    mFrame.right = point.x;
    mFrame.bottom = point.y;
    UpdateOuterRect();
}

// Clone is virtual, so a derived shape that keeps this method gets feedback of its own class.
std::unique_ptr<cGraphicObject> cRectShape::CreateFeedbackObject() const {
    return Clone();
}

// ---- rounded rectangle ------------------------------------------------------------------

cRoundRectShape::cRoundRectShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                                 const cRect& frame)
    : cRectShape(owner, attributes, frame) {}

cRoundRectShape::cRoundRectShape(cStreamInit marker) : cRectShape(marker) {}

cRoundRectShape::~cRoundRectShape() = default;

WORD cRoundRectShape::GetClassID() const {
    return kClassIdRoundRectShape;
}

std::unique_ptr<cGraphicObject> cRoundRectShape::Clone() const {
    return CloneShape(*this);
}

std::unique_ptr<cRegion> cRoundRectShape::CreateRegion() const {
    // Uses the same corner size as DrawShape, so that the region matches the drawn form.
    return std::make_unique<cRoundRectRegion>(kRoundRectCorner, kRoundRectCorner, mFrame);
}

void cRoundRectShape::DrawShape(cPane& pane) {
    // Only a frame empty in both directions is widened: {7, 9, 7, 9} is drawn as {7, 9, 8, 10}. A
    // frame empty in one direction takes the normal path.
    if (mFrame.left == mFrame.right && mFrame.top == mFrame.bottom) {
        pane.DrawRect(cRect{mFrame.left, mFrame.top, mFrame.right + 1, mFrame.bottom + 1});
        return;
    }
    pane.DrawRoundRect(kRoundRectCorner, kRoundRectCorner, mFrame);
}

WORD cRoundRectShape::GetObjectType() const {
    return kTypeRoundRect;
}

bool cRoundRectShape::IsType(WORD typeCode) const {
    return typeCode == kTypeRoundRect || cRectShape::IsType(typeCode);
}

// ---- ellipse ----------------------------------------------------------------------------

cEllipseShape::cEllipseShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                             const cRect& frame)
    : cRectShape(owner, attributes, frame) {}

cEllipseShape::cEllipseShape(cStreamInit marker) : cRectShape(marker) {}

cEllipseShape::~cEllipseShape() = default;

WORD cEllipseShape::GetClassID() const {
    return kClassIdEllipseShape;
}

std::unique_ptr<cGraphicObject> cEllipseShape::Clone() const {
    return CloneShape(*this);
}

std::unique_ptr<cRegion> cEllipseShape::CreateRegion() const {
    return std::make_unique<cEllipseRegion>(mFrame);
}

void cEllipseShape::DrawShape(cPane& pane) {
    pane.DrawEllipse(mFrame);
}

WORD cEllipseShape::GetObjectType() const {
    return kTypeEllipse;
}

bool cEllipseShape::IsType(WORD typeCode) const {
    return typeCode == kTypeEllipse || cRectShape::IsType(typeCode);
}
