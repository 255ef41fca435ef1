#pragma once
// The rectangle family of shapes: the rectangle (box), the rounded
// rectangle (corners 15 by 15) and the ellipse inscribed in the frame. The
// rectangle is also the base of every object that occupies a rectangle
// (display text and field, text, picture, bitmap and button objects). All
// three store the graphic object's record unchanged under their own class
// IDs.

#include "layout/model/graphic_object.h"

class cRectShape : public cGraphicObject {
public:
    // A shape of `owner` with the attributes over `frame` (normalized).
    cRectShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    explicit cRectShape(cStreamInit);
    ~cRectShape() override;

    WORD GetClassID() const override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    std::unique_ptr<cRegion> CreateRegion() const override;
    void DrawShape(cPane& pane) override;
    WORD GetObjectType() const override;
    bool IsType(WORD typeCode) const override;
    // The frame's bottom-right corner := the point (not normalized).
    void ResizeTo(cPoint point) override;
    std::unique_ptr<cGraphicObject> CreateFeedbackObject() const override;
};

class cRoundRectShape : public cRectShape {
public:
    cRoundRectShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    explicit cRoundRectShape(cStreamInit);
    ~cRoundRectShape() override;

    WORD GetClassID() const override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    std::unique_ptr<cRegion> CreateRegion() const override;
    // A frame of no size is drawn one unit wide and high, so a click
    // without a drag still shows a dot.
    void DrawShape(cPane& pane) override;
    WORD GetObjectType() const override;
    bool IsType(WORD typeCode) const override;
};

class cEllipseShape : public cRectShape {
public:
    cEllipseShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    explicit cEllipseShape(cStreamInit);
    ~cEllipseShape() override;

    WORD GetClassID() const override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    std::unique_ptr<cRegion> CreateRegion() const override;
    void DrawShape(cPane& pane) override;
    WORD GetObjectType() const override;
    bool IsType(WORD typeCode) const override;
};
