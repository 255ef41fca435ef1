/*
 * Moves the four fit settings to and from a stream behind a version byte, in one fixed order that
 * both directions must share.
 */
#include "foundation/persist/picture_fit.h"

#include "foundation/persist/object_stream.h"

OSTREL_DEFINE_CLASS(cPictureFit, cObject)

cPictureFit::~cPictureFit() = default;

void cPictureFit::WriteTo(cObjectStream& stream) const {
    stream.WriteByte(1);
    stream.WriteWord(mFitMode);
    stream.WriteWord(mHorizontalAlign);
    stream.WriteWord(mVerticalAlign);
    stream.WriteWord(mFourthSetting);
}

void cPictureFit::ReadFrom(cObjectStream& stream) {
    stream.ReadByte(); // the version
    mFitMode = stream.ReadWord();
    mHorizontalAlign = stream.ReadWord();
    mVerticalAlign = stream.ReadWord();
    mFourthSetting = stream.ReadWord();
}

void PictureFitStartup() {
    // The static's initialiser runs once. The registry does not look for duplicates, so
    // registering again would use up a second bucket.
    static const bool registered =
        RegisterClassFactory(kClassIdPictureFit, &MakeForReading<cPictureFit>) == 0;
    (void)registered;
}
