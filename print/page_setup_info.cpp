/*
 * Keeps a page's layout, the margins as lengths in inches and the paper in display pixels, and
 * moves it to and from an object stream. Write and Read go through the same fields in the same
 * order, so a change to one needs the same change in the other.
 */
#include "print/page_setup_info.h"

#include "print/print_ids.h"

#include "foundation/persist/object_stream.h"
#include "foundation/units/length_units.h"

#include <cmath>
#include <string>

OSTREL_DEFINE_CLASS(cPageSetupInfo, cObject)

namespace {

double ReadMargin(cObjectStream& stream, const char* which) {
    const double inches = stream.ReadDouble();
    // The finite test is needed besides the sign test: NaN < 0.0 is false, so the comparison alone
    // would let NaN through. A margin of 0 passes.
    if (!std::isfinite(inches) || inches < 0.0)
        stream.Refuse(std::string("the page set-up's ") + which + " margin is no length");
    return inches;
}

} // namespace

cPageSetupInfo::cPageSetupInfo()
    : mPaperSize{InchesToScreen(kDefaultPaperWidth, kAxisHorizontal).GetValue(),
                 InchesToScreen(kDefaultPaperHeight, kAxisVertical).GetValue()},
      mLeft(kDefaultMargin, kAxisHorizontal), mRight(kDefaultMargin, kAxisHorizontal),
      mTop(kDefaultMargin, kAxisVertical), mBottom(kDefaultMargin, kAxisVertical) {}

cPageSetupInfo::cPageSetupInfo(cStreamInit) {}

cPageSetupInfo::~cPageSetupInfo() = default;

void cPageSetupInfo::Assign(const cPageSetupInfo& source) {
    mReserved = 0;
    mOrientation = source.mOrientation;
    mPaperSize = source.mPaperSize;
    mLeft = source.mLeft;
    mRight = source.mRight;
    mTop = source.mTop;
    mBottom = source.mBottom;
}

void cPageSetupInfo::GetMargins(cLength& left, cLength& right, cLength& top,
                                cLength& bottom) const {
    left = mLeft;
    right = mRight;
    top = mTop;
    bottom = mBottom;
}

void cPageSetupInfo::SetMargins(const cLength& left, const cLength& right, const cLength& top,
                                const cLength& bottom) {
    // Each length is built again from its number and the axis of its own side, so a length made
    // for the other axis does not bring that axis in.
    mLeft = cLength(left.GetValue(), kAxisHorizontal);
    mRight = cLength(right.GetValue(), kAxisHorizontal);
    mTop = cLength(top.GetValue(), kAxisVertical);
    mBottom = cLength(bottom.GetValue(), kAxisVertical);
}

// The rectangle only carries four distances from the paper's edges. Margins of half an inch at 96
// pixels an inch give {48, 48, 48, 48}, so its width and height mean nothing.
cRect cPageSetupInfo::GetMarginRect() const {
    return cRect{cScreenLength(mLeft).GetValue(), cScreenLength(mTop).GetValue(),
                 cScreenLength(mRight).GetValue(), cScreenLength(mBottom).GetValue()};
}

void cPageSetupInfo::Write(cObjectStream& stream) const {
    mReserved = 0;
    stream.WriteByte(kVersion);
    stream.WriteWord(mReserved);
    stream.WriteWord(mOrientation);
    // Layout units keep the record independent of the display: 816 pixels at 96 an inch are 8.5
    // inches, written as 26112.
    stream.WriteLong(ScreenToLayout(mPaperSize.x, kAxisHorizontal).GetValue());
    stream.WriteLong(ScreenToLayout(mPaperSize.y, kAxisVertical).GetValue());
    stream.WriteDouble(mLeft.GetValue());
    stream.WriteDouble(mRight.GetValue());
    stream.WriteDouble(mTop.GetValue());
    stream.WriteDouble(mBottom.GetValue());
}

void cPageSetupInfo::Read(cObjectStream& stream) {
    stream.Need(kStoredSize, "the page set-up");
    stream.ReadByte(); // the version: every one is read as the first
    // The values go into locals first and the members are set after the last check, so a refused
    // record leaves the object as it was.
    const WORD reserved = stream.ReadWord();
    const WORD orientation = stream.ReadWord();
    const LONG width = stream.ReadLong();
    const LONG height = stream.ReadLong();
    // A paper under a pixel, or over 100 inches, is no paper: it could not
    // be written as it was read.
    constexpr LONG kLargestPaper = 100 * 3072; // 100 inches of layout units
    // At 96 pixels an inch a pixel is 32 units, so a width of 10 is positive and yet comes to 0
    // pixels, which the last two tests catch.
    if (width <= 0 || height <= 0 || width > kLargestPaper || height > kLargestPaper ||
        LayoutToScreen(width, kAxisHorizontal).GetValue() <= 0 ||
        LayoutToScreen(height, kAxisVertical).GetValue() <= 0)
        stream.Refuse("the page set-up's paper has no size");
    const double left = ReadMargin(stream, "left");
    const double right = ReadMargin(stream, "right");
    const double top = ReadMargin(stream, "top");
    const double bottom = ReadMargin(stream, "bottom");
    mReserved = reserved;
    mOrientation = orientation;
    mPaperSize = cPoint{LayoutToScreen(width, kAxisHorizontal).GetValue(),
                        LayoutToScreen(height, kAxisVertical).GetValue()};
    mLeft = cLength(left, kAxisHorizontal);
    mRight = cLength(right, kAxisHorizontal);
    mTop = cLength(top, kAxisVertical);
    mBottom = cLength(bottom, kAxisVertical);
}

WORD cPageSetupInfo::GetClassID() const {
    return kClassIdPageSetupInfo;
}
