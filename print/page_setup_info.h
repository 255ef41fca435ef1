#pragma once
// cPageSetupInfo: how a document's page is laid out: the paper's size (in
// display pixels), the orientation to fall back on when there is no printer,
// and the four margins (inches). It travels in stored tasks as an object
// record of its own:
//
//   offset size  field
//   0      1     version, 1 (read back and ignored)
//   1      2     reserved, written as 0
//   3      2     orientation, 0 portrait, 1 landscape
//   5      4     paper width, 1/3072 inch, signed
//   9      4     paper height
//   13     8     left margin, IEEE double, inches
//   21     8     right margin
//   29     8     top margin
//   37     8     bottom margin
//
// 45 bytes, little-endian. Reading refuses (cStreamException Damaged) a
// margin that is not a finite number of inches of at least 0 and a paper
// that is not positive, which no writer makes; a record that ends early is
// refused by the object stream.

#include "foundation/persist/persistent.h"
#include "foundation/units/lengths.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

class cPageSetupInfo : public cObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr BYTE kVersion = 1;
    static constexpr DWORD kStoredSize = 45;
    static constexpr double kDefaultPaperWidth = 8.5;
    static constexpr double kDefaultPaperHeight = 11.0;
    static constexpr double kDefaultMargin = 0.5;

    // Portrait, 8.5 by 11 inches, every margin half an inch.
    cPageSetupInfo();
    // Everything zero, for Read to fill.
    explicit cPageSetupInfo(cStreamInit);
    ~cPageSetupInfo() override;

    // Orientation, paper and margins of `source`; reserved 0.
    void Assign(const cPageSetupInfo& source);

    void GetMargins(cLength& left, cLength& right, cLength& top, cLength& bottom) const;
    void SetMargins(const cLength& left, const cLength& right, const cLength& top,
                    const cLength& bottom);
    // The margins as display pixels: (left, top, right, bottom).
    cRect GetMarginRect() const;

    WORD GetOrientation() const { return mOrientation; }
    void SetOrientation(WORD orientation) { mOrientation = orientation; }
    // (width, height) in display pixels.
    cPoint GetPaperSize() const { return mPaperSize; }
    void SetPaperSize(cPoint size) { mPaperSize = size; }
    WORD GetReserved() const { return mReserved; }

    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override;

private:
    mutable WORD mReserved = 0;
    WORD mOrientation = 0;
    cPoint mPaperSize;
    cLength mLeft{0.0, kAxisHorizontal};
    cLength mRight{0.0, kAxisHorizontal};
    cLength mTop{0.0, kAxisVertical};
    cLength mBottom{0.0, kAxisVertical};
};
