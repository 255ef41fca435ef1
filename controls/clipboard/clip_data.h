#pragma once
// The clipboard's four data kinds: text (CF_TEXT), the program's layout
// objects (the format registered as "&Zevra Layout"), metafile pictures
// (CF_METAFILEPICT) and bitmaps (CF_BITMAP). Each turns a program object into
// a handle of its format and such a handle back into a new object.
//
// What comes from the clipboard is outside input. A layout block is read
// through a stream bounded by the block, every count and length checked
// against the bytes left, and a damaged block is refused (cStreamException
// Damaged) and pastes nothing. A pasted metafile is checked by the bounded
// reader's drawing records before it is taken (only they are ever played).

#include "platform/ostrel/visual/clipboard_document.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/rect.h"

#include <memory>
#include <string_view>

class cPersistentMetafile;
class cVisual;

// The name of the program's own clipboard format.
inline constexpr char kLayoutClipboardFormat[] = "&Zevra Layout";

class cTextClipData : public cClipboardFormat {
    OSTREL_DECLARE_CLASS()
public:
    cTextClipData();
    ~cTextClipData() override;
    // A cString as a block of its length + 1 bytes, ending in a zero.
    HANDLE MakeClipboardData(const cObject* object) override;
    // A cString of the block's text up to its first zero (or its end).
    std::unique_ptr<cObject> MakeObject(HANDLE data) override;
};

// How a pasted layout block is read: the layout model gives the program its
// stored-layout reader at start-up, which takes only a layout's classes.
// Without one a block is read as any one object. The reader throws
// cStreamException (Damaged) for a block it refuses.
using LayoutBlockReader = std::unique_ptr<cObject> (*)(std::string_view bytes);
void SetLayoutBlockReader(LayoutBlockReader reader);

class cLayoutClipData : public cClipboardFormat {
    OSTREL_DECLARE_CLASS()
public:
    explicit cLayoutClipData(UINT format);
    ~cLayoutClipData() override;
    // The object's persistable part as one object record of an object
    // stream (a null object as the null record): a block of exactly the
    // record's bytes, nothing else.
    HANDLE MakeClipboardData(const cObject* object) override;
    // The one object the block's record holds, read whole (every reference
    // found) by the layout block reader when there is one. A block that is
    // not such a record is refused (cStreamException Damaged) and nothing of
    // it is kept.
    std::unique_ptr<cObject> MakeObject(HANDLE data) override;
};

class cMetafileClipData : public cClipboardFormat {
    OSTREL_DECLARE_CLASS()
public:
    // `window` (the main window; may be null) gives the device whose
    // measures size pasted pictures; it is not owned, and a window that went
    // leaves the screen's.
    explicit cMetafileClipData(cVisual* window);
    ~cMetafileClipData() override;
    // A cClipDrawable object as a METAFILEPICT block: the object drawn into
    // a metafile of its frame, mapping mode MM_ANISOTROPIC and extents of the
    // frame in 0.01 mm at 96 pixels an inch (truncated to 16 bits).
    HANDLE MakeClipboardData(const cObject* object) override;
    // A cPersistentMetafile of a copy of the block's metafile (see
    // MakeStorableMetafile).
    std::unique_ptr<cObject> MakeObject(HANDLE data) override;

    // The size in screen pixels of a picture: extents in 0.01 mm, or only
    // the aspect when the x extent is negative (then fitted into 200 x 200
    // pixels). A mapping mode other than MM_ISOTROPIC or MM_ANISOTROPIC, or
    // any extent 0, gives 200 x 200; the extents count by their absolute
    // values. A device measure of 0 throws cCodedException (0, 0).
    cPoint GetPictureSize(const METAFILEPICT& picture) const;
    // A new picture of a memory copy of the metafile, with the block's
    // mapping mode and extents and the frame (0, 0, width, height) of its
    // size. A metafile the bounded reader refuses is refused
    // (cStreamException Damaged); one that cannot be copied throws
    // cCodedException (0, 0).
    std::unique_ptr<cPersistentMetafile> MakeStorableMetafile(const METAFILEPICT& picture) const;

private:
    cHandlerRef mWindow;
};

class cBitmapClipData : public cClipboardFormat {
    OSTREL_DECLARE_CLASS()
public:
    explicit cBitmapClipData(cVisual* window);
    ~cBitmapClipData() override;
    // A cClipDrawable object drawn into a bitmap of its frame's size.
    HANDLE MakeClipboardData(const cObject* object) override;
    // A cPersistentBitmap holding a copy of the bitmap's pixels.
    std::unique_ptr<cObject> MakeObject(HANDLE data) override;

private:
    cHandlerRef mWindow;
};
