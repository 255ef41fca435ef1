/*
 * Holds a label's measures as plain inches and moves them to and from an object stream. Write and
 * Read must go through the fields in the same order, since nothing in the data names them.
 * ReadLength checks each length on the way in, and LabelsStartup registers the class so that a
 * stored record can be made again by its class ID.
 */
#include "labels/label_size_info.h"

#include "labels/label_type_info.h"

#include "foundation/persist/le_double.h"
#include "foundation/persist/object_stream.h"
#include "foundation/units/length_units.h"

namespace {

constexpr BYTE kLabelSizeVersion = 2;

void WriteDouble(cObjectStream& stream, double value) {
    BYTE bytes[8];
    PutLeDouble(bytes, value);
    stream.WriteBytes(bytes, sizeof bytes);
}

// A stored length; one that is not finite or lies outside 0 to 100 inches
// is damage, since every measure of a sheet is worked out from it.
double ReadLength(cObjectStream& stream, const char* what) {
    BYTE bytes[8];
    stream.ReadBytes(bytes, sizeof bytes, what);
    const double inches = GetLeDouble(bytes);
    if (!IsSoundLabelLength(inches))
        stream.Refuse(std::string("the label size's ") + what +
                      " is not a length from 0 to 100 inches");
    return inches;
}

} // namespace

// Lists only the members whose defaults in the class need not be zero; the gaps and the reserved
// words start at 0 already.
cLabelSizeInfo::cLabelSizeInfo(cStreamInit)
    : mShape(0), mPrintOrder(0), mCopies(0), mLabelWidth(0.0), mLabelHeight(0.0) {}

cLabelSizeInfo::~cLabelSizeInfo() = default;

void cLabelSizeInfo::AssignFromType(const cLabelTypeInfo& type) {
    mLabelWidth = type.GetLabelWidth().GetValue();
    mLabelHeight = type.GetLabelHeight().GetValue();
    mVerticalGap = type.GetVerticalGap().GetValue();
    mHorizontalGap = type.GetHorizontalGap().GetValue();
    mShape = type.GetShape();
}

cPoint cLabelSizeInfo::GetSizePoint() const {
    return {ToInternalLength(GetLabelWidth()).GetValue(),
            ToInternalLength(GetLabelHeight()).GetValue()};
}

cPoint cLabelSizeInfo::GetGapPoint() const {
    return {ToInternalLength(GetHorizontalGap()).GetValue(),
            ToInternalLength(GetVerticalGap()).GetValue()};
}

// The size of the record is fixed: 1 version byte, 4 doubles of 8 bytes and 5 words of 2 make 43.
// A field added or moved here needs the same change in Read.
void cLabelSizeInfo::Write(cObjectStream& stream) const {
    stream.WriteByte(kLabelSizeVersion);
    WriteDouble(stream, mLabelWidth);
    WriteDouble(stream, mLabelHeight);
    WriteDouble(stream, mVerticalGap);
    WriteDouble(stream, mHorizontalGap);
    for (WORD word : {mReserved1, mReserved2, mShape, mPrintOrder, mCopies})
        stream.WriteWord(word);
}

void cLabelSizeInfo::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    // Each length is stored as soon as it passes, so a refusal at a later one leaves the earlier
    // ones already overwritten.
    mLabelWidth = ReadLength(stream, "label width");
    mLabelHeight = ReadLength(stream, "label height");
    mVerticalGap = ReadLength(stream, "vertical gap");
    mHorizontalGap = ReadLength(stream, "horizontal gap");
    mReserved1 = stream.ReadWord();
    mReserved2 = stream.ReadWord();
    mShape = stream.ReadWord();
    mPrintOrder = stream.ReadWord();
    mCopies = stream.ReadWord();
}

void LabelsStartup() {
    // A local static is initialised on the first call only, which is what makes later calls
    // harmless. The cast to void below just marks the variable as used.
    static const bool registered =
        RegisterClassFactory(kClassIdLabelSizeInfo, &MakeForReading<cLabelSizeInfo>) == 0;
    (void)registered;
}
