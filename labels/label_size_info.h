#pragma once
// cLabelSizeInfo: the part of a label type that a label layout keeps with
// itself (the label size, the gaps and the shape) with two print settings,
// the print order and the copies of each label. Persistable, class ID
// 0xE890; its stored data is 43 bytes: the version byte 2, the doubles of
// label width, label height, vertical gap and horizontal gap in inches, then
// the words reserved 1, reserved 2, shape, print order and copies. The axis
// words are not stored: each length has its field's axis.

#include "labels/labels_ids.h"

#include "foundation/persist/persistent.h"
#include "foundation/units/lengths.h"

#include "platform/ostrel/visual/rect.h"

class cLabelTypeInfo;

class cLabelSizeInfo : public cPersistent {
public:
    // A 4 by 2 inch rectangular label, no gaps, across first, one copy.
    cLabelSizeInfo() = default;
    // For the factory: every length 0.0 and every word 0, filled by Read.
    explicit cLabelSizeInfo(cStreamInit);
    cLabelSizeInfo(const cLabelSizeInfo&) = default;
    cLabelSizeInfo& operator=(const cLabelSizeInfo&) = default;
    ~cLabelSizeInfo() override;

    // Takes the label size, the gaps and the shape of the type; the reserved
    // words, the print order and the copies stay.
    void AssignFromType(const cLabelTypeInfo& type);
    // The label size and the gaps (x horizontal, y vertical) as internal
    // lengths.
    cPoint GetSizePoint() const;
    cPoint GetGapPoint() const;

    // The stored form above. Read refuses, with a damaged-stream exception,
    // a length that is not a finite number from 0 to 100 inches; the stored
    // version byte is not checked.
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override { return kClassIdLabelSizeInfo; }

    cLength GetLabelWidth() const { return cLength(mLabelWidth, kAxisHorizontal); }
    cLength GetLabelHeight() const { return cLength(mLabelHeight, kAxisVertical); }
    cLength GetVerticalGap() const { return cLength(mVerticalGap, kAxisVertical); }
    cLength GetHorizontalGap() const { return cLength(mHorizontalGap, kAxisHorizontal); }
    // Each setter keeps its field's axis; only the inches are taken.
    void SetLabelWidth(const cLength& v) { mLabelWidth = v.GetValue(); }
    void SetLabelHeight(const cLength& v) { mLabelHeight = v.GetValue(); }
    void SetVerticalGap(const cLength& v) { mVerticalGap = v.GetValue(); }
    void SetHorizontalGap(const cLength& v) { mHorizontalGap = v.GetValue(); }

    WORD mReserved1 = 0;
    WORD mReserved2 = 0;
    WORD mShape = kLabelShapeRectangle;
    WORD mPrintOrder = kPrintAcrossFirst;
    WORD mCopies = 1;

private:
    double mLabelWidth = 4.0;
    double mLabelHeight = 2.0;
    double mVerticalGap = 0.0;
    double mHorizontalGap = 0.0;
};

// Registers the label-size record's class with the class registry; a second
// call registers nothing again.
void LabelsStartup();
