/*
 * Converts objects to clipboard blocks and back for four kinds of data: text, stored layout
 * objects, metafile pictures and bitmaps. In each class MakeClipboardData builds a new handle and
 * gives it up to the caller, while MakeObject reads a handle it never frees. Guards own every
 * half-built handle, so an exception on the way leaves nothing behind, and inner braces end locks
 * and contexts before a handle moves on. The picture formats draw the object through a pane, a
 * recorder for metafiles and a memory bitmap for bitmaps. Contents that cannot be used are
 * reported through Damaged, refusals by Windows as cCodedException.
 */
#include "controls/clipboard/clip_data.h"

#include "controls/clipboard/clip_drawable.h"
#include "controls/clipboard/metafile_recorder.h"

#include "foundation/core/global_block.h"
#include "foundation/core/global_lock.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_bitmap.h"
#include "foundation/persist/persistent_metafile.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/visual.h"

#include "platform/win/metafile_reader.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

OSTREL_DEFINE_CLASS(cTextClipData, cClipboardFormat)
OSTREL_DEFINE_CLASS(cLayoutClipData, cClipboardFormat)
OSTREL_DEFINE_CLASS(cMetafileClipData, cClipboardFormat)
OSTREL_DEFINE_CLASS(cBitmapClipData, cClipboardFormat)
OSTREL_DEFINE_CLASS(cMetafileRecorder, cPictureRecorder)

namespace {

// The clipboard takes only moveable memory. Zero filling gives any byte that is not written a
// defined value.
constexpr WORD kClipBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Never returns, so callers may go on below a failed check as if it had passed.
[[noreturn]] void Damaged(const std::string& what) {
    throw cStreamException(cStreamException::Cause::Damaged, what);
}

// A null object takes the same exception as one of the wrong kind, because dynamic_cast passes
// null through. The const is cast away because the callers prepare and draw through a non-const
// reference, which still refers to the caller's object.
cClipDrawable& DrawableOf(const cObject* object) {
    auto* drawable = dynamic_cast<cClipDrawable*>(const_cast<cObject*>(object));
    if (!drawable)
        throw cException("the object cannot be drawn for the clipboard");
    return *drawable;
}

// The device context of the window's screen for a scope (the screen's own
// when the window went).
class ScreenDC {
public:
    // The static_cast is valid only for a handler that really is a cVisual; the format classes set
    // mWindow from a cVisual pointer. If GetDC fails, the constructor throws and the destructor
    // does not run, so no null context is released.
    explicit ScreenDC(const cHandlerRef& window) {
        auto* visual = static_cast<cVisual*>(window.Get());
        mWindow = visual ? visual->GetHandle() : nullptr;
        mDc = GetDC(mWindow);
        if (!mDc)
            throw cCodedException(0, kCodedKindRefused, "Windows gave no device context");
    }
    ~ScreenDC() { ReleaseDC(mWindow, mDc); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return mDc; }

private:
    HWND mWindow;
    HDC mDc;
};

// A pane drawing into a bitmap, the frame's top-left corner at its (0, 0).
class BitmapPane : public cPane {
public:
    // Shifts the origin so that the drawing can keep the frame's own coordinates: with a frame
    // starting at (30, 20) the origin becomes (-30, -20), and the point (30, 20) lands on pixel
    // (0, 0). The bitmap stays the caller's and must outlive the pane.
    BitmapPane(HBITMAP bitmap, const cRect& frame) : cPane(nullptr, NoWindow{}), mFrame(frame) {
        mDc = CreateCompatibleDC(nullptr);
        if (!mDc)
            throw cCodedException(0, kCodedKindRefused, "Windows gave no device context");
        mOld = SelectObject(mDc, bitmap);
        SetViewportOrgEx(mDc, -frame.left, -frame.top, nullptr);
    }
    ~BitmapPane() override {
        // Takes the bitmap out of the context, so that its owner can hand it over or delete it
        // afterwards.
        SelectObject(mDc, mOld);
        DeleteDC(mDc);
    }
    cRect GetBounds() const override { return mFrame; }

protected:
    // Every request gets the same context, which keeps the shifted origin from one drawing to the
    // next. Releasing it does nothing because the destructor deletes it.
    HDC AcquireDC() override { return mDc; }
    void ReleaseAcquiredDC(HDC) override {}

private:
    cRect mFrame;
    HDC mDc = nullptr;
    HGDIOBJ mOld = nullptr;
};

// A bitmap that is deleted unless it is handed over.
class BitmapGuard {
public:
    explicit BitmapGuard(HBITMAP bitmap) : mBitmap(bitmap) {}
    ~BitmapGuard() {
        if (mBitmap)
            DeleteObject(mBitmap);
    }
    BitmapGuard(const BitmapGuard&) = delete;
    BitmapGuard& operator=(const BitmapGuard&) = delete;
    HBITMAP Get() const { return mBitmap; }
    // Clears the member, so the destructor no longer deletes what the caller now owns.
    HBITMAP Release() {
        HBITMAP bitmap = mBitmap;
        mBitmap = nullptr;
        return bitmap;
    }

private:
    HBITMAP mBitmap;
};

} // namespace

cMetafileRecorder::~cMetafileRecorder() = default;

// A recording has no surface with edges, so the bounds are the whole 32-bit range.
cRect cMetafileRecorder::GetBounds() const {
    return cRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
}

// ---- text ---------------------------------------------------------------------------

cTextClipData::cTextClipData() : cClipboardFormat(CF_TEXT) {}

cTextClipData::~cTextClipData() = default;

HANDLE cTextClipData::MakeClipboardData(const cObject* object) {
    const auto* text = ObjectCast<cString>(object);
    if (!text)
        throw cException("only a text is copied as text");
    // One byte more than the text for the closing zero: "abc" takes 4.
    cGlobalBlock block(kClipBlockFlags, static_cast<DWORD>(text->Length() + 1));
    {
        cGlobalLock lock(block.GetHandle());
        // Copies up to the first zero, so a text with a zero inside it ends there. The braces
        // unlock the block before it is released to the caller.
        lstrcpy(static_cast<char*>(lock.Get()), text->Buffer());
    }
    return block.Release();
}

std::unique_ptr<cObject> cTextClipData::MakeObject(HANDLE data) {
    if (data && GlobalSize(data) == 0)
        return std::make_unique<cString>(); // an empty block holds no text
    cGlobalLock lock(data);
    const auto* bytes = static_cast<const char*>(lock.Get());
    // A block may be larger than was asked for, so its size is not the text's length: 16 bytes
    // that begin with "abc" and a zero give 3. Without any zero the whole block is the text.
    const std::size_t size = GlobalSize(data);
    // Up to the first zero, never past the block.
    const std::size_t length = strnlen(bytes, size);
    return std::make_unique<cString>(std::string_view(bytes, length));
}

// ---- layout objects -------------------------------------------------------------------

namespace {

// When set, this function replaces the stream reading in cLayoutClipData::MakeObject completely;
// null leaves that reading in force.
LayoutBlockReader gLayoutBlockReader = nullptr;

} // namespace

void SetLayoutBlockReader(LayoutBlockReader reader) {
    gLayoutBlockReader = reader;
}

// The format number comes from the caller, while the other three classes fix their own.
cLayoutClipData::cLayoutClipData(UINT format) : cClipboardFormat(format) {}

cLayoutClipData::~cLayoutClipData() = default;

// Null is a valid input and goes to the stream as a null part; only an object that is not a
// cPersistent is turned away. The object is written to memory first because the block's size has
// to be known before it is allocated.
HANDLE cLayoutClipData::MakeClipboardData(const cObject* object) {
    const auto* part = object ? dynamic_cast<const cPersistent*>(object) : nullptr;
    if (object && !part)
        throw cException("the object has no stored form to copy");
    cMemoryStream bytes(4096);
    cObjectStream stream(&bytes);
    stream.WriteObject(part, true);
    const std::string written = bytes.Bytes();
    cGlobalBlock block(kClipBlockFlags, static_cast<DWORD>(written.size()));
    {
        cGlobalLock lock(block.GetHandle());
        std::memcpy(lock.Get(), written.data(), written.size());
    }
    return block.Release();
}

std::unique_ptr<cObject> cLayoutClipData::MakeObject(HANDLE data) {
    // Unlike an empty text block, an empty block here is an error: even a null part is written
    // through the stream.
    if (data && GlobalSize(data) == 0)
        Damaged("the layout objects on the clipboard are damaged: the block is empty");
    std::string copy;
    {
        cGlobalLock lock(data);
        // Works on a copy, so the clipboard's block is unlocked again before any parsing starts or
        // fails.
        copy.assign(static_cast<const char*>(lock.Get()), GlobalSize(data));
    }
    if (LayoutBlockReader reader = gLayoutBlockReader) {
        try {
            // Whatever the reader answers is final, null included. Only stream exceptions are
            // reworded here; others pass through unchanged.
            return reader(copy);
        } catch (const cStreamException& e) {
            Damaged("the layout objects on the clipboard are damaged: " + e.Reason());
        }
    }
    // The stream holds the block's bytes and no more: every count the
    // objects read is checked against what is left of them.
    cMemoryStream bytes = cMemoryStream::FromBytes(copy);
    cObjectStream stream(&bytes);
    std::unique_ptr<cPersistent> part;
    try {
        stream.ReadObject(part);
        stream.FinishReading();
    } catch (const cStreamException& e) {
        Damaged("the layout objects on the clipboard are damaged: " + e.Reason());
    }
    if (!part)
        return nullptr;
    // A cross-cast from the stored side of the object to its cObject side. If it fails, part still
    // owns the object and frees it while the exception leaves.
    auto* object = dynamic_cast<cObject*>(part.get());
    if (!object)
        Damaged("the layout objects on the clipboard are not the program's");
    // Ownership moves by hand, as a unique_ptr to cPersistent does not convert to one to cObject.
    // Both pointers name the same object, so part must let go or it would be deleted twice.
    part.release();
    return std::unique_ptr<cObject>(object);
}

// ---- metafile pictures ------------------------------------------------------------------

cMetafileClipData::cMetafileClipData(cVisual* window)
    : cClipboardFormat(CF_METAFILEPICT), mWindow(window) {}

cMetafileClipData::~cMetafileClipData() = default;

// Records the object's drawing into a metafile and wraps the handle in a METAFILEPICT block. The
// block holds only the handle, not the drawing, so whoever takes the block takes on the metafile
// as well.
HANDLE cMetafileClipData::MakeClipboardData(const cObject* object) {
    cClipDrawable& drawable = DrawableOf(object);
    const cRect frame = drawable.GetClipFrame();
    HMETAFILE metafile = nullptr;
    {
        cMetafileRecorder recorder(frame);
        {
            // The inner braces end the draw context before TakeMetaFile closes off the recording.
            cDrawContext context(recorder);
            drawable.PrepareForPane(recorder);
            drawable.DrawInFrame(recorder, frame);
        }
        metafile = recorder.TakeMetaFile();
    }
    if (!metafile)
        throw cCodedException(0, kCodedKindRefused, "the picture could not be recorded");
    // Allocating or locking the block can throw; until the block is filled, this guard is what
    // deletes the metafile.
    struct Owned {
        HMETAFILE metafile;
        ~Owned() {
            if (metafile)
                DeleteMetaFile(metafile);
        }
    } owned{metafile};
    cGlobalBlock block(kClipBlockFlags, sizeof(METAFILEPICT));
    {
        cGlobalLock lock(block.GetHandle());
        // Extents in 0.01 mm at 96 pixels an inch, kept to 16 bits.
        auto extent = [](LONG pixels) {
            // The fraction is cut off: 100 pixels give 2645, and 320 give 8466.
            return static_cast<LONG>(
                static_cast<SHORT>(static_cast<long long>(pixels * (2540.0 / 96.0))));
        };
        const METAFILEPICT picture{MM_ANISOTROPIC, extent(frame.Width()), extent(frame.Height()),
                                   metafile};
        std::memcpy(lock.Get(), &picture, sizeof picture);
    }
    // The block now refers to the metafile, so the guard must not delete it.
    owned.metafile = nullptr;
    return block.Release();
}

// Works out the picture's size in pixels. Positive extents are real sizes in 0.01 mm, negative
// ones give only a shape, and the sign of xExt alone decides which. Other mapping modes and zero
// extents get 200 x 200, which also keeps zero out of the divisions below.
cPoint cMetafileClipData::GetPictureSize(const METAFILEPICT& picture) const {
    if ((picture.mm != MM_ISOTROPIC && picture.mm != MM_ANISOTROPIC) || picture.xExt == 0 ||
        picture.yExt == 0)
        return cPoint{200, 200};
    ScreenDC screen(mWindow);
    const long long horzRes = GetDeviceCaps(screen.Get(), HORZRES);
    const long long horzSize = GetDeviceCaps(screen.Get(), HORZSIZE);
    const long long vertRes = GetDeviceCaps(screen.Get(), VERTRES);
    const long long vertSize = GetDeviceCaps(screen.Get(), VERTSIZE);
    // All four measures are used as divisors on one path or the other.
    if (horzRes == 0 || horzSize == 0 || vertRes == 0 || vertSize == 0)
        throw cCodedException(0, kCodedKindRefused, "the screen gives no measures");
    const long long x = std::llabs(picture.xExt);
    const long long y = std::llabs(picture.yExt);
    // The products are formed in 64 bits and cut to the range of a LONG only at the end.
    auto held = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, 0, INT_MAX)); };
    // On a screen 1920 pixels and 508 mm wide, an extent of 2645 gives 2645 * 1920 / 508 / 100,
    // which is 99 pixels.
    if (picture.xExt > 0)
        return cPoint{held(x * horzRes / horzSize / 100), held(y * vertRes / vertSize / 100)};
    // Only the aspect: the largest size within 200 x 200 pixels.
    const long long a = (horzSize * 20000 / horzRes) / x;
    const long long b = (vertSize * 20000 / vertRes) / y;
    // The smaller factor keeps both sides within the limit. Take extents -400 and -200 on a screen
    // of 1920 x 1080 pixels and 508 x 286 mm: a is 5291 / 400 = 13, b is 5296 / 200 = 26, so m is
    // 13 and the size becomes 196 x 98.
    const long long m = std::min(a, b);
    return cPoint{held(x * m * horzRes / horzSize / 100), held(y * m * vertRes / vertSize / 100)};
}

// Works on a copy throughout, so the clipboard's own metafile stays as it was. The copy is turned
// into its bytes, checked, and turned back into a metafile; in between, bits is the one thing to
// free on failure.
std::unique_ptr<cPersistentMetafile>
cMetafileClipData::MakeStorableMetafile(const METAFILEPICT& picture) const {
    HMETAFILE copy = CopyMetaFile(picture.hMF, nullptr);
    if (!copy)
        throw cCodedException(0, kCodedKindRefused,
                              "the picture on the clipboard cannot be copied");
    // Only what the bounded reader plays is taken.
    HGLOBAL bits = GetMetaFileBits(copy);
    std::string error;
    bool plays = false;
    {
        cGlobalLock lock(bits);
        // The lock lives only inside these braces, since the block must be unlocked before
        // GlobalFree or SetMetaFileBits takes it.
        plays = win::ReadMetafileDrawing(static_cast<const BYTE*>(lock.Get()), GlobalSize(bits),
                                         nullptr, &error);
    }
    if (!plays) {
        GlobalFree(bits);
        Damaged("the picture on the clipboard is damaged: " + error);
    }
    copy = SetMetaFileBits(bits);
    if (!copy) {
        GlobalFree(bits);
        throw cCodedException(0, kCodedKindRefused,
                              "the picture on the clipboard cannot be copied");
    }
    auto result = std::make_unique<cPersistentMetafile>(copy, cRect{});
    // The mapping mode and the signed extents are kept as they came; the frame holds the pixel
    // size worked out from them.
    result->SetMapping(picture.mm, picture.xExt, picture.yExt);
    const cPoint size = GetPictureSize(picture);
    result->SetFrame(cRect{0, 0, size.x, size.y});
    return result;
}

std::unique_ptr<cObject> cMetafileClipData::MakeObject(HANDLE data) {
    // A larger block is fine, as allocations may be rounded up; a smaller one would make the
    // memcpy read past its end.
    if (GlobalSize(data) < sizeof(METAFILEPICT))
        Damaged("the picture on the clipboard is damaged");
    METAFILEPICT picture{};
    {
        cGlobalLock lock(data);
        std::memcpy(&picture, lock.Get(), sizeof picture);
    }
    return MakeStorableMetafile(picture);
}

// ---- bitmaps ----------------------------------------------------------------------------

cBitmapClipData::cBitmapClipData(cVisual* window) : cClipboardFormat(CF_BITMAP), mWindow(window) {}

cBitmapClipData::~cBitmapClipData() = default;

HANDLE cBitmapClipData::MakeClipboardData(const cObject* object) {
    cClipDrawable& drawable = DrawableOf(object);
    const cRect frame = drawable.GetClipFrame();
    // A bitmap needs at least one pixel each way, so an empty frame is refused before any GDI
    // call.
    if (frame.IsEmpty())
        throw cException("an object without a size is no bitmap");
    HBITMAP made = nullptr;
    {
        ScreenDC screen(mWindow);
        // Made from the screen's context to get its colours; a fresh memory context would give a
        // monochrome bitmap.
        made = CreateCompatibleBitmap(screen.Get(), frame.Width(), frame.Height());
    }
    BitmapGuard bitmap(made);
    if (!bitmap.Get())
        throw cCodedException(0, kCodedKindRefused, "GDI refused a bitmap");
    {
        // The pane and the draw context end with this block, so the bitmap is no longer selected
        // anywhere when it is handed over.
        BitmapPane pane(bitmap.Get(), frame);
        pane.SetBackColor(GetSysColor(COLOR_WINDOW));
        cDrawContext context(pane);
        // A new bitmap has undefined contents, so the whole frame is filled before the object
        // draws, which may leave parts untouched. The back colour has to be set before this.
        pane.PaintBackground(frame);
        drawable.PrepareForPane(pane);
        drawable.DrawInFrame(pane, frame);
    }
    return bitmap.Release();
}

std::unique_ptr<cObject> cBitmapClipData::MakeObject(HANDLE data) {
    BITMAP info{};
    // GetObject answers zero for a handle that is not a GDI object, so this check comes before the
    // sizes are used.
    if (!GetObject(data, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        Damaged("the bitmap on the clipboard is damaged");
    auto result = std::make_unique<cPersistentBitmap>(info.bmWidth, info.bmHeight);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one context at a time, and source and target are two
    // bitmaps, hence two contexts.
    HGDIOBJ oldFrom = SelectObject(from, data);
    HGDIOBJ oldTo = SelectObject(to, result->GetHandle());
    const BOOL copied = BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // The clean-up comes before the result is looked at, so a failed copy leaves no context behind
    // and the clipboard's bitmap is free again.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    if (!copied)
        throw cCodedException(0, kCodedKindRefused, "the bitmap on the clipboard cannot be copied");
    result->mFirstRect = cRect{0, 0, info.bmWidth, info.bmHeight};
    return result;
}
