#pragma once
// cPersistentMetafile: the class library's metafile picture with a stored
// form: version 1, the frame in layout units (four 32-bit numbers), the size
// S of the metafile's bits (32-bit), then the S bytes as GetMetaFileBits
// gives them. A picture without a metafile stores S = 0. The two rectangles
// and the picture-fit settings go with the object but are not stored.

#include "foundation/persist/persistent.h"
#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/rect.h"

class cPersistentMetafile : public cPicture, public cPersistent {
public:
    cPersistentMetafile() = default;
    // Takes the metafile (may be null), drawn in `frame` (screen pixels).
    cPersistentMetafile(HMETAFILE metafile, const cRect& frame) : cPicture(metafile, frame) {}
    explicit cPersistentMetafile(cStreamInit) {}
    // Copies the metafile, both rectangles and the picture-fit settings.
    cPersistentMetafile(const cPersistentMetafile& other) = default;
    cPersistentMetafile& operator=(const cPersistentMetafile& other) = default;
    ~cPersistentMetafile() override;

    WORD GetClassID() const override { return kClassIdPersistentMetafile; }
    // Reads the frame and the bits; bits that are not a whole standard
    // metafile are refused (cStreamException Damaged) and the picture keeps
    // what it had.
    void Read(cObjectStream& stream) override;
    // Writes the bits of a copy of the metafile: the picture's own metafile
    // is not touched, whatever happens to the write.
    void Write(cObjectStream& stream) const override;

    cRect mFirstRect;
    cRect mSecondRect;
    cPictureFit mFit;
};
