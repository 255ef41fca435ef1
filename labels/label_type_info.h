#pragma once
// cLabelTypeInfo: a complete description of a kind of label stock: the size
// of one label, the page margins, the paper, the gaps between labels and
// the shape. A plain value, stored byte for byte in the label-type file as
// 102 bytes (ten lengths of 10 bytes, each a double of inches and its axis
// word, then the shape word), little-endian:
//   0 label width (h)    10 label height (v)   20 left margin (h)
//  30 right margin (h)   40 top margin (v)     50 bottom margin (v)
//  60 paper width (h)    70 paper height (v)   80 vertical gap (v)
//  90 horizontal gap (h) 100 shape
// Every length keeps the axis of its field whatever is stored into it.

#include "labels/labels_ids.h"

#include "foundation/units/lengths.h"

#include <span>

class cLabelTypeInfo {
public:
    // All ten lengths 0.0 on their own axes; shape rectangular.
    cLabelTypeInfo() = default;

    // True when the two records agree at `level`: kMatchWithPaper compares
    // size, shape, margins and paper; kMatchWithMargins size, shape and
    // margins; kMatchSizeOnly size and shape. The gaps take part at no
    // level; lengths compare by their doubles only (a NaN never matches).
    // Any other level answers false.
    bool Matches(const cLabelTypeInfo& other, WORD level) const;

    // The 102 stored bytes of the record.
    void ToBytes(std::span<BYTE, kLabelTypeRecordSize> out) const;
    // The record the 102 bytes hold, every length on its field's axis
    // whatever axis word is stored. Nothing is checked here (IsSound does).
    static cLabelTypeInfo FromBytes(std::span<const BYTE, kLabelTypeRecordSize> in);
    // True when every length is a finite number from 0 to 100 inches.
    bool IsSound() const;

    cLength GetLabelWidth() const { return Horizontal(mLabelWidth); }
    cLength GetLabelHeight() const { return Vertical(mLabelHeight); }
    cLength GetLeftMargin() const { return Horizontal(mLeftMargin); }
    cLength GetRightMargin() const { return Horizontal(mRightMargin); }
    cLength GetTopMargin() const { return Vertical(mTopMargin); }
    cLength GetBottomMargin() const { return Vertical(mBottomMargin); }
    cLength GetPaperWidth() const { return Horizontal(mPaperWidth); }
    cLength GetPaperHeight() const { return Vertical(mPaperHeight); }
    cLength GetVerticalGap() const { return Vertical(mVerticalGap); }
    cLength GetHorizontalGap() const { return Horizontal(mHorizontalGap); }
    WORD GetShape() const { return mShape; }

    // Each setter keeps its field's axis; only the inches are taken.
    void SetLabelWidth(const cLength& v) { mLabelWidth = v.GetValue(); }
    void SetLabelHeight(const cLength& v) { mLabelHeight = v.GetValue(); }
    void SetLeftMargin(const cLength& v) { mLeftMargin = v.GetValue(); }
    void SetRightMargin(const cLength& v) { mRightMargin = v.GetValue(); }
    void SetTopMargin(const cLength& v) { mTopMargin = v.GetValue(); }
    void SetBottomMargin(const cLength& v) { mBottomMargin = v.GetValue(); }
    void SetPaperWidth(const cLength& v) { mPaperWidth = v.GetValue(); }
    void SetPaperHeight(const cLength& v) { mPaperHeight = v.GetValue(); }
    void SetVerticalGap(const cLength& v) { mVerticalGap = v.GetValue(); }
    void SetHorizontalGap(const cLength& v) { mHorizontalGap = v.GetValue(); }
    void SetShape(WORD shape) { mShape = shape; }

private:
    static cLength Horizontal(double inches) { return cLength(inches, kAxisHorizontal); }
    static cLength Vertical(double inches) { return cLength(inches, kAxisVertical); }

    // In inches; the axis of each is fixed by its field.
    double mLabelWidth = 0.0;
    double mLabelHeight = 0.0;
    double mLeftMargin = 0.0;
    double mRightMargin = 0.0;
    double mTopMargin = 0.0;
    double mBottomMargin = 0.0;
    double mPaperWidth = 0.0;
    double mPaperHeight = 0.0;
    double mVerticalGap = 0.0;
    double mHorizontalGap = 0.0;
    WORD mShape = kLabelShapeRectangle;
};

// True when `inches` is a finite number from 0 to 100.
bool IsSoundLabelLength(double inches);

// How many labels of the type fit across and down its sheet inside its
// margins, counted on internal lengths: a label counts when its right (or
// bottom) edge lies inside the margins; the gap after the last label need
// not fit. 0 on an axis where no label fits, or where a label and its gap
// take no room.
void CountLabelsOnSheet(const cLabelTypeInfo& type, DWORD& across, DWORD& down);
