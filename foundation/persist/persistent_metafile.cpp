/*
 * Stores a metafile picture as its frame and raw metafile bits, and rebuilds it from them. Write
 * works on a copy whose bits OwnedBits frees on every way out. Read checks the bits before GDI
 * gets them, and changes the picture only once a new metafile exists.
 */
#include "foundation/persist/persistent_metafile.h"

#include "foundation/core/global_block.h"
#include "foundation/core/global_lock.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_rect.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <string>

namespace {

// Owns the bits that GetMetaFileBits handed over until they are freed.
class OwnedBits {
public:
    explicit OwnedBits(HGLOBAL bits) : mBits(bits) {}
    ~OwnedBits() {
        if (mBits)
            GlobalFree(mBits);
    }
    OwnedBits(const OwnedBits&) = delete;
    OwnedBits& operator=(const OwnedBits&) = delete;
    HGLOBAL Get() const { return mBits; }

private:
    HGLOBAL mBits;
};

} // namespace

cPersistentMetafile::~cPersistentMetafile() = default;

void cPersistentMetafile::Write(cObjectStream& stream) const {
    stream.WriteByte(1);
    WriteRectFields(stream, cLayoutRect(GetFrame()));
    if (!GetMetaFile()) {
        stream.WriteDword(0);
        return;
    }
    // The bits of a copy: taking a metafile's bits ends its handle, and the
    // picture keeps its own whatever the write does.
    HMETAFILE copy = CopyMetaFile(GetMetaFile(), nullptr);
    if (!copy)
        throw cCodedException(0, kCodedKindRefused, "the metafile of a picture cannot be copied");
    const OwnedBits bits(GetMetaFileBits(copy));
    const DWORD size = GlobalSize(bits.Get());
    // Declared after the owner of the bits, so it is destroyed first and the memory is unlocked
    // before it is freed.
    const cGlobalLock lock(bits.Get());
    stream.WriteDword(size);
    stream.WriteBytes(lock.Get(), size);
}

void cPersistentMetafile::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    const cScreenRect frame(ReadRectFields(stream));
    const DWORD size = stream.ReadDword();
    // An empty picture still has a frame, so the frame is taken over and any earlier metafile is
    // dropped.
    if (size == 0) {
        SetFrame(frame);
        SetMetaFile(nullptr);
        return;
    }
    stream.Need(size, "a metafile");
    cGlobalBlock block(GMEM_MOVEABLE, size);
    {
        // The inner scope ends the lock before SetMetaFileBits takes the block.
        const cGlobalLock lock(block.GetHandle());
        stream.ReadBytes(lock.Get(), size, "a metafile");
        std::string error;
        if (!win::ReadMetafileBytes(static_cast<const BYTE*>(lock.Get()), size, nullptr, &error))
            stream.Refuse("a stored picture is " + error);
    }
    // Until this succeeds the block is still ours; releasing it earlier would leak it on a
    // refusal, and not releasing it afterwards would free memory the metafile uses.
    HMETAFILE metafile = SetMetaFileBits(block.GetHandle());
    if (!metafile)
        stream.Refuse("a stored picture's metafile was refused");
    // The block now belongs to the metafile.
    block.Release();
    SetFrame(frame);
    SetMetaFile(metafile);
}
