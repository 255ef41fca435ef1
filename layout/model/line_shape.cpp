/*
 * Keeps a line as two ordered end points beside the normalized frame inherited from the base.
 * Moving, turning and resizing must change both together, because handles and resizing find an end
 * by comparing it with the frame's corners. A resize starts from the ends and frame stored by
 * SaveFrame or TrackBeginHandle, so one of these has to run first.
 */
#include "layout/model/line_shape.h"

#include "layout/model/geometry.h"

#include "foundation/persist/object_stream.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/region.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>
#include <utility>

namespace {

// Points are converted to stored units on writing, and ReadPoint converts them back to screen
// units.
void WritePoint(cObjectStream& stream, const cPoint& point) {
    const cLayoutPoint stored(point);
    stream.WriteLong(stored.x);
    stream.WriteLong(stored.y);
}

cPoint ReadPoint(cObjectStream& stream) {
    cPoint stored;
    stored.x = stream.ReadLong();
    stored.y = stream.ReadLong();
    return cScreenPoint(stored);
}

// Makes a quarter turn about c, with y growing downward. About (0, 0), the point (10, 0) goes to
// (0, 10) clockwise; any other direction value takes it to (0, -10).
cPoint Turned(cPoint p, cPoint c, WORD direction) {
    if (direction == kRotateClockwise)
        return cPoint{c.x - (p.y - c.y), c.y + (p.x - c.x)};
    return cPoint{c.x + (p.y - c.y), c.y - (p.x - c.x)};
}

} // namespace

cLineShape::cLineShape(cGraphicList* owner, const cDrawingAttributes& attributes, cPoint start,
                       cPoint end)
    : cGraphicObject(owner, attributes), mStart(start), mEnd(end) {
    SetFrameRect(cRect{start.x, start.y, end.x, end.y});
    // Saved before normalizing, so it still runs from start to end.
    mSavedFrame = mFrame;
    NormalizeFrame();
    UpdateOuterRect();
}

cLineShape::cLineShape(cStreamInit marker) : cGraphicObject(marker) {}

cLineShape::~cLineShape() = default;

void cLineShape::Assign(const cLineShape& source) {
    cGraphicObject::Assign(source);
    mStart = source.mStart;
    mEnd = source.mEnd;
    mSavedStart = source.mSavedStart;
    mSavedEnd = source.mSavedEnd;
}

WORD cLineShape::GetClassID() const {
    return kClassIdLineShape;
}

void cLineShape::Write(cObjectStream& stream) const {
    stream.WriteByte(kShapeVersion);
    WriteBase(stream);
    WritePoint(stream, mStart);
    WritePoint(stream, mEnd);
}

void cLineShape::Read(cObjectStream& stream) {
    stream.ReadByte();
    ReadBase(stream);
    mStart = ReadPoint(stream);
    mEnd = ReadPoint(stream);
}

void cLineShape::SaveFrame() {
    mSavedFrame = mFrame;
    mSavedStart = mStart;
    mSavedEnd = mEnd;
}

std::unique_ptr<cGraphicObject> cLineShape::Clone() const {
    auto copy = std::make_unique<cLineShape>(GetOwner(), DefaultDrawingAttributes(), mStart, mEnd);
    copy->Assign(*this);
    return copy;
}

// Builds the outline around two squares, one centred on each end. With a margin of 7, ends at (0,
// 20) and (30, 0) give (-7, 13), (-7, 27), (7, 27), (37, 7), (37, -7) and (23, -7). The slope
// decides which square corners lie on the outside.
std::unique_ptr<cRegion> cLineShape::CreateRegion() const {
    const cPoint l = mStart.x < mEnd.x ? mStart : mEnd;
    const cPoint r = mStart.x < mEnd.x ? mEnd : mStart;
    constexpr LONG m = kLineHitMargin;
    cPoint points[6];
    if (r.y < l.y) {
        // Rising to the right.
        points[0] = {l.x - m, l.y - m};
        points[1] = {l.x - m, l.y + m};
        points[2] = {l.x + m, l.y + m};
        points[3] = {r.x + m, r.y + m};
        points[4] = {r.x + m, r.y - m};
        points[5] = {r.x - m, r.y - m};
    } else {
        points[0] = {l.x + m, l.y - m};
        points[1] = {l.x - m, l.y - m};
        points[2] = {l.x - m, l.y + m};
        points[3] = {r.x - m, r.y + m};
        points[4] = {r.x + m, r.y + m};
        points[5] = {r.x + m, r.y - m};
    }
    return std::make_unique<cPolygonRegion>(points, 6);
}

void cLineShape::DrawShape(cPane& pane) {
    pane.MoveTo(mStart);
    pane.DrawLineTo(mEnd);
}

WORD cLineShape::GetObjectType() const {
    return kTypeLine;
}

void cLineShape::DrawHandles(cPane& pane) {
    cPenModeSelection mode(pane, kDrawModeInvert);
    for (const cPoint& end : {mStart, mEnd}) {
        if (IsLocked())
            DrawHandleHollow(pane, end);
        else
            DrawHandle(pane, end);
    }
}

bool cLineShape::IsType(WORD typeCode) const {
    return typeCode == kTypeLine || cGraphicObject::IsType(typeCode);
}

bool cLineShape::HitTest(const cRect& rect) const {
    // The extra unit gives an empty rectangle at a single point some area to meet. The grown outer
    // rectangle then rules out distant hits before a region is built.
    const cRect r{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    cRect reach = mOuterRect;
    reach.Grow(kLineHitMargin, kLineHitMargin);
    if (!RectsIntersect(r, reach))
        return false;
    return CreateRegion()->MeetsRect(r);
}

void cLineShape::MoveBy(cPoint offset) {
    mStart.x += offset.x;
    mStart.y += offset.y;
    mEnd.x += offset.x;
    mEnd.y += offset.y;
    cGraphicObject::MoveBy(offset);
}

void cLineShape::Rotate(cPoint centre, WORD direction) {
    // The centre must be found before the base turns the frame it is taken from.
    if (centre.x == -1 && centre.y == -1)
        centre = FrameCentre(mFrame);
    cGraphicObject::Rotate(centre, direction);
    mStart = Turned(mStart, centre, direction);
    mEnd = Turned(mEnd, centre, direction);
}

void cLineShape::ResizeFromSaved(double xFactor, double yFactor, WORD handle) {
    const cRect s = mSavedFrame;
    // A level line saved 100 wide and 0 high, with factors 2 and 3, gives 200 by 3.
    const LONG w = static_cast<LONG>(std::max<LONG>(s.right - s.left, 1) * xFactor);
    const LONG h = static_cast<LONG>(std::max<LONG>(s.bottom - s.top, 1) * yFactor);
    const cRect r = ResizedFromSaved(s, w, h, handle);
    // The frame and both ends go back together, since SetBounds matches the ends against the
    // current frame's corners.
    SetFrameRect(mSavedFrame);
    mStart = mSavedStart;
    mEnd = mSavedEnd;
    SetBounds(handle, r);
}

// The order of the tests matters for level and upright lines, whose ends each lie on two corners.
// The left or upper end answers top left and the other bottom right, so the two still get opposite
// corners.
WORD cLineShape::CornerOf(cPoint p) const {
    if (p.x == mFrame.left && p.y == mFrame.top)
        return kHandleTopLeft;
    if (p.x == mFrame.right && p.y == mFrame.bottom)
        return kHandleBottomRight;
    if (p.x == mFrame.left && p.y == mFrame.bottom)
        return kHandleBottomLeft;
    if (p.x == mFrame.right && p.y == mFrame.top)
        return kHandleTopRight;
    return kHandleNone;
}

// Where the two handles overlap, the start wins, as it does in TrackBeginHandle.
WORD cLineShape::HitHandle(cPoint point) const {
    if (HandleRect(mStart.x, mStart.y).Contains(point))
        return CornerOf(mStart);
    if (HandleRect(mEnd.x, mEnd.y).Contains(point))
        return CornerOf(mEnd);
    return kHandleNone;
}

void cLineShape::FrameFromEnds() {
    mFrame = cRect{std::min(mStart.x, mEnd.x), std::min(mStart.y, mEnd.y),
                   std::max(mStart.x, mEnd.x), std::max(mStart.y, mEnd.y)};
}

void cLineShape::ResizeTo(cPoint point) {
    mEnd = point;
    FrameFromEnds();
    UpdateOuterRect();
}

std::unique_ptr<cGraphicObject> cLineShape::CreateFeedbackObject() const {
    return Clone();
}

void cLineShape::SetBounds(WORD handle, const cRect& rect) {
    // The start's corner must be read before the base replaces the frame. A start at the bottom
    // left, given the rectangle (0, 0, 40, 20), goes to (0, 20) and the end to (40, 0). If the
    // start is on no corner, both ends stay put.
    switch (CornerOf(mStart)) {
    case kHandleTopLeft:
        mStart = {rect.left, rect.top};
        mEnd = {rect.right, rect.bottom};
        break;
    case kHandleBottomRight:
        mStart = {rect.right, rect.bottom};
        mEnd = {rect.left, rect.top};
        break;
    case kHandleBottomLeft:
        mStart = {rect.left, rect.bottom};
        mEnd = {rect.right, rect.top};
        break;
    case kHandleTopRight:
        mStart = {rect.right, rect.top};
        mEnd = {rect.left, rect.bottom};
        break;
    default:
        break;
    }
    cGraphicObject::SetBounds(handle, rect);
}

void cLineShape::TrackBeginHandle(WORD, cPoint point) {
    if (HandleRect(mStart.x, mStart.y).Contains(point))
        std::swap(mStart, mEnd);
    // Saved after the swap, so that a resize restores the ends in their new order.
    mSavedFrame = mFrame;
    mSavedStart = mStart;
    mSavedEnd = mEnd;
    Draw();
}

cPoint cLineShape::GetEndPoint() const {
    return mEnd;
}

cPoint cLineShape::GetStartPoint() const {
    return mStart;
}
