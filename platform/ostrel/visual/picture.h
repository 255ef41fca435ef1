#pragma once
// cPicture: a metafile picture of the class library: a metafile and the
// frame it is drawn in. The picture owns its metafile and deletes it when it
// goes; a copy holds a copy of the metafile.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

class cPicture : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // A picture without a metafile and with an empty frame.
    cPicture() = default;
    // Takes the metafile (may be null) and draws it in `frame`.
    cPicture(HMETAFILE metafile, const cRect& frame);
    // Copies the other's metafile (CopyMetaFile) and frame. A metafile that
    // cannot be copied throws cCodedException (0, 0).
    cPicture(const cPicture& other);
    cPicture& operator=(const cPicture& other);
    ~cPicture() override;

    HMETAFILE GetMetaFile() const { return mMetaFile; }
    // Takes `metafile` (may be null) and deletes the one held before.
    void SetMetaFile(HMETAFILE metafile);
    const cRect& GetFrame() const { return mFrame; }
    void SetFrame(const cRect& frame) { mFrame = frame; }
    // The mapping mode and extents that came with the picture (from the
    // clipboard's METAFILEPICT); MM_ANISOTROPIC without extents by default.
    void SetMapping(LONG mapMode, LONG xExtent, LONG yExtent) {
        mMapMode = mapMode;
        mXExtent = xExtent;
        mYExtent = yExtent;
    }
    LONG GetMapMode() const { return mMapMode; }
    LONG GetXExtent() const { return mXExtent; }
    LONG GetYExtent() const { return mYExtent; }

private:
    HMETAFILE mMetaFile = nullptr;
    cRect mFrame;
    LONG mMapMode = 8; // MM_ANISOTROPIC
    LONG mXExtent = 0;
    LONG mYExtent = 0;
};
