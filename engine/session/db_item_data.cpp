/*
 * Carries the body of a stored item between the engine and a memory stream, and reads or writes
 * the objects in it. On the way in, LoadBody collects the engine's chunks and rewinds the buffer,
 * and ReadObject then takes one object per call up to the end mark. On the way out, WriteItem
 * fills the same buffer and SaveBody sends it from its start. Both transfers use the one body
 * record, so they must not be interleaved, and the object stream works directly on the buffer of
 * the cDbItemData it was given.
 */
#include "engine/session/db_item_data.h"

#include "engine/session/db_session.h"

#include "platform/ostrel/stream_exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window load reads an attached object's two-part header (74 bytes) and its
// first part, whose size the header holds at offset 6.
constexpr DWORD kWindowHeaderSize = 74;
constexpr DWORD kWindowPartSizeOffset = 6;

// Built byte by byte, lowest first, so the address needs no alignment: 10 02 00 00 gives 0x210.
DWORD ReadLe32(const BYTE* bytes) {
    return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
           (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}

} // namespace

cDbItemData::cDbItemData(cDbSession* session)
    : mSession(session), mSessionNumber(session ? session->GetSessionNumber() : 0) {}

cDbItemData::~cDbItemData() = default;

WORD cDbItemData::LoadBody(WORD value, const void* selector, WORD window) {
    WORD status = 0;
    if (selector) {
        status = DbStoredItemOp1207(mSessionNumber, value, selector, &mBody);
        if (mSession)
            mSession->ThrowIfFailed();
    }
    cMemoryStream& stream = GetStream();
    // Emptied before the first chunk, so a shorter body leaves no bytes of the one before.
    stream.SetLength(0);
    stream.SetPosition(0);
    DWORD wanted = 0;
    bool first = true;
    while (status == 0) {
        status = DbStoredItemOp1208(mSessionNumber, &mBody);
        if (mSession)
            mSession->ThrowIfFailed();
        if (status != 0 || mBody.length == 0 || !mBody.chunk)
            break;
        DWORD take = mBody.length;
        if (window) {
            if (first) {
                // A first chunk too short to hold the header is read as it is.
                wanted = mBody.length >= kWindowHeaderSize
                             ? ReadLe32(mBody.chunk + kWindowPartSizeOffset) + kWindowHeaderSize
                             : mBody.length;
            }
            // With a part size of 1000, `wanted` is 1074, and chunks of 512 are taken as 512, 512
            // and 50. The loop ends once `wanted` is reached, so the subtraction cannot go below
            // 0.
            take = std::min<DWORD>(take, wanted - stream.GetLength());
        }
        first = false;
        stream.WriteBytes(mBody.chunk, take);
        if (window && stream.GetLength() >= wanted)
            break;
    }
    stream.SetPosition(0);
    return status;
}

DWORD cDbItemData::SaveBody(WORD kind) {
    cMemoryStream& stream = GetStream();
    stream.SetPosition(0);
    mBody.total = stream.GetLength();
    WORD status = DbStoredItemOp1209(mSessionNumber, kind, &mBody);
    if (mSession)
        mSession->ThrowIfFailed();
    while (status == 0) {
        const DWORD left = stream.GetLength() - stream.GetPosition();
        const DWORD count = std::min<DWORD>(mBody.capacity, left);
        if (count)
            stream.ReadExact(mBody.chunk, count);
        mBody.length = count;
        status = DbStoredItemOp1210(mSessionNumber, &mBody);
        if (mSession)
            mSession->ThrowIfFailed();
        // Tested after the call, so the engine also gets a chunk of length 0 as the last one: 1200
        // bytes with a capacity of 512 go as 512, 512, 176 and 0.
        if (count == 0)
            break;
    }
    stream.SetPosition(0);
    return status == 0 ? mBody.reference : 0;
}

// ---- cDbStoredItemStream ------------------------------------------------------------

cDbStoredItemStream::cDbStoredItemStream(cDbItemData& data, cDbSession* session)
    : cObjectStream(&data.GetStream()), mSession(session) {}

cDbStoredItemStream::~cDbStoredItemStream() = default;

std::unique_ptr<cPersistent> cDbStoredItemStream::ReadObject() {
    cStream& bytes = *GetByteStream();
    const DWORD at = bytes.GetPosition();
    const BYTE next = ReadByte();
    // The byte is only peeked at, since the object's own reader expects it. An end mark also stays
    // unread, so another call answers null again.
    bytes.SetPosition(at);
    if (next == 0)
        return nullptr;
    if (next >= 0x80) {
        std::unique_ptr<cPersistent> object;
        cObjectStream::ReadObject(object);
        return object;
    }
    ClassFactory factory = Accepts(next) ? LookupClassFactory(next) : nullptr;
    if (!factory)
        Refuse("no stored object has the class " + std::to_string(next));
    std::unique_ptr<cPersistent> object = factory();
    object->Read(*this);
    // An object that took nothing would be met again at once.
    if (bytes.GetPosition() == at)
        Refuse("the stored object of class " + std::to_string(next) + " could not be read");
    return object;
}

// Writes no end mark; the byte 0 that closes a body has to be put after the last item by the
// caller.
void cDbStoredItemStream::WriteItem(const cPersistent& object) {
    if (object.GetClassID() >= 0x8000)
        WriteObject(&object, true);
    else
        object.Write(*this);
}
