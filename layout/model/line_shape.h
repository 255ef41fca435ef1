#pragma once
// cLineShape: a straight line between its start and end points, in the
// order the user drew them. Its frame is the rectangle they span, kept
// normalized; it is hit within a hexagon 7 units around the segment,
// whatever its pen, and has a handle at each end.
//
// Stored record: version 1; the cGraphicObject record; the start point's x
// and y, then the end point's, in the stored length form (4 bytes each).

#include "layout/model/graphic_object.h"

class cLineShape : public cGraphicObject {
public:
    cLineShape(cGraphicList* owner, const cDrawingAttributes& attributes, cPoint start, cPoint end);
    explicit cLineShape(cStreamInit);
    ~cLineShape() override;

    // The base's Assign and the four points.
    void Assign(const cLineShape& source);

    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    void SaveFrame() override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    std::unique_ptr<cRegion> CreateRegion() const override;
    void DrawShape(cPane& pane) override;
    WORD GetObjectType() const override;
    void DrawHandles(cPane& pane) override;
    bool IsType(WORD typeCode) const override;
    // Whether the hexagon meets the rectangle grown by one unit to the right
    // and below: a thin line is hit within the hexagon's margin, not only on
    // its outer rectangle.
    bool HitTest(const cRect& rect) const override;
    void MoveBy(cPoint offset) override;
    void Rotate(cPoint centre, WORD direction) override;
    // As the base, with a saved width or height below 1 taken as 1, so a
    // level or upright line stretches along its own direction.
    void ResizeFromSaved(double xFactor, double yFactor, WORD handle) override;
    // The number of the frame corner on which the grabbed end lies, or 0.
    WORD HitHandle(cPoint point) const override;
    // The end point := the point; the frame follows.
    void ResizeTo(cPoint point) override;
    std::unique_ptr<cGraphicObject> CreateFeedbackObject() const override;
    // The ends go to the corners of the rectangle that match the corners
    // they had.
    void SetBounds(WORD handle, const cRect& rect) override;
    // The grabbed end becomes the end point, the one ResizeTo moves.
    void TrackBeginHandle(WORD handle, cPoint point) override;

    virtual cPoint GetEndPoint() const;
    virtual cPoint GetStartPoint() const;

private:
    // The frame corner (1 to 4) on which `point` lies, or 0.
    WORD CornerOf(cPoint point) const;
    void FrameFromEnds();

    cPoint mStart;
    cPoint mEnd;
    cPoint mSavedStart;
    cPoint mSavedEnd;
};
