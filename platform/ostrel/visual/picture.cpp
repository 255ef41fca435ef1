/*
 * Manages the ownership of a metafile handle: copying a picture duplicates the metafile, so two
 * pictures never delete the same one.
 */
#include "platform/ostrel/visual/picture.h"

#include "platform/ostrel/coded_exception.h"

#include "platform/win/gdi.h"

OSTREL_DEFINE_CLASS(cPicture, cObject)

namespace {

HMETAFILE CopyOf(HMETAFILE metafile) {
    if (!metafile)
        return nullptr;
    HMETAFILE copy = CopyMetaFile(metafile, nullptr);
    if (!copy)
        throw cCodedException(0, kCodedKindRefused, "a metafile picture cannot be copied");
    return copy;
}

} // namespace

cPicture::cPicture(HMETAFILE metafile, const cRect& frame) : mMetaFile(metafile), mFrame(frame) {}

cPicture::cPicture(const cPicture& other)
    : cObject(other), mMetaFile(CopyOf(other.mMetaFile)), mFrame(other.mFrame),
      mMapMode(other.mMapMode), mXExtent(other.mXExtent), mYExtent(other.mYExtent) {}

cPicture& cPicture::operator=(const cPicture& other) {
    if (&other != this) {
        // The copy is made before SetMetaFile deletes the old metafile, so a copy that throws
        // leaves this picture as it was.
        SetMetaFile(CopyOf(other.mMetaFile));
        mFrame = other.mFrame;
        SetMapping(other.mMapMode, other.mXExtent, other.mYExtent);
    }
    return *this;
}

cPicture::~cPicture() {
    if (mMetaFile)
        DeleteMetaFile(mMetaFile);
}

void cPicture::SetMetaFile(HMETAFILE metafile) {
    // Setting the handle already held must do nothing; otherwise it would be deleted and then
    // kept.
    if (metafile == mMetaFile)
        return;
    if (mMetaFile)
        DeleteMetaFile(mMetaFile);
    mMetaFile = metafile;
}
