#include "foundation/persist/persistent_bitmap.h"

#include "foundation/core/global_block.h"
#include "foundation/core/global_lock.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_rect.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"

#include <string>

namespace {

// The pixel size of a place: its width and height, none when either is not
// positive.
struct PixelSize {
    LONG width = 0;
    LONG height = 0;
    unsigned long long bytes = 0;
};

PixelSize SizeOf(const cRect& place) {
    PixelSize size;
    if (place.Width() > 0 && place.Height() > 0) {
        size.width = place.Width();
        size.height = place.Height();
        size.bytes = static_cast<unsigned long long>(size.width) *
                     static_cast<unsigned long long>(size.height) * 3ULL;
    }
    return size;
}

} // namespace

cPersistentBitmap::~cPersistentBitmap() = default;

void cPersistentBitmap::Write(cObjectStream& stream) const {
    const cLayoutRect first(mFirstRect);
    // The pixels are stored at the size the rectangle has when it is read
    // back, so that a reader on this display finds S = W x H x 3; on a
    // display of 96 pixels per inch that is the rectangle's own size.
    const PixelSize size = SizeOf(cScreenRect(first));
    if (size.bytes > kMaxStoredBytes)
        throw cStreamException(cStreamException::Cause::TooLarge,
                               "a bitmap of " + std::to_string(size.width) + " by " +
                                   std::to_string(size.height) +
                                   " pixels is larger than a stored bitmap holds");
    const auto bytes = static_cast<DWORD>(size.bytes);
    stream.WriteByte(1);
    WriteRectFields(stream, first);
    WriteRectFields(stream, cLayoutRect(mSecondRect));
    stream.WriteDword(bytes);
    if (bytes == 0)
        return;
    const cGlobalBlock block(GHND, bytes);
    const cGlobalLock lock(block.GetHandle());
    // A bitmap without pixels stores zeros.
    if (GetHandle())
        win::GetUnpaddedDIBits(GetHandle(), win::UnpaddedDIBHeader(size.width, size.height),
                               lock.Get(), bytes);
    stream.WriteBytes(lock.Get(), bytes);
}

void cPersistentBitmap::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    const cScreenRect first(ReadRectFields(stream));
    const cScreenRect second(ReadRectFields(stream));
    const PixelSize size = SizeOf(first);
    const DWORD bytes = stream.ReadDword();
    if (bytes != size.bytes)
        stream.Refuse("a stored bitmap holds " + std::to_string(bytes) +
                      " bytes where its rectangle of " + std::to_string(size.width) + " by " +
                      std::to_string(size.height) + " pixels needs " + std::to_string(size.bytes));
    if (bytes > kMaxStoredBytes)
        stream.Refuse("a stored bitmap is larger than a stored bitmap may be");
    HBITMAP pixels = nullptr;
    if (bytes != 0) {
        stream.Need(bytes, "a bitmap");
        const cGlobalBlock block(GMEM_MOVEABLE, bytes);
        const cGlobalLock lock(block.GetHandle());
        stream.ReadBytes(lock.Get(), bytes, "a bitmap");
        pixels = CreateBitmap(size.width, size.height, 1, 24, nullptr);
        if (!pixels)
            throw cCodedException(0, kCodedKindRefused, "GDI refused a stored bitmap");
        win::SetUnpaddedDIBits(pixels, win::UnpaddedDIBHeader(size.width, size.height), lock.Get(),
                               bytes);
    }
    SetBitmap(pixels, size.width, size.height);
    mFirstRect = first;
    mSecondRect = second;
}
