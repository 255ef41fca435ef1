#pragma once
// The body of a stored item on its way to and from the engine.
//
// cDbItemData is the buffer a body travels through: a growable block of bytes
// and the engine's body record, read and written in chunks. cDbStoredItemStream
// is an object stream over that buffer that also carries the session, so
// that stored objects read from it can make their engine handles.
//
// Item body: a sequence of stored objects in their stream form (first byte
// their class ID, 1 to 127) and object records of the object stream (first
// byte 0x80 or above), ended by one byte 0.

#include "engine/session/db_stored_object.h"

#include "foundation/persist/object_stream.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/wintypes.h"

#include <memory>

class cDbSession;

// Statuses of item bodies that the engine names nowhere else.
inline constexpr WORD kStatusNoObject = 0x7116;  // the item's body holds no object
inline constexpr WORD kStatusNotStored = 0x7501; // the body could not be stored

class cDbItemData {
public:
    explicit cDbItemData(cDbSession* session);
    ~cDbItemData();
    cDbItemData(const cDbItemData&) = delete;
    cDbItemData& operator=(const cDbItemData&) = delete;

    // Reads a body into the buffer, chunk by chunk. With a selector the
    // reading starts from the body it names (DbStoredItemOp1207 of
    // `value`); without one it goes on from a lookup that started it. With
    // `window` set, only the 74-byte header of an attached object and its
    // first part are read, the part's size taken from the header at offset 6
    // (never more than the chunks hold). Answers the engine's status; the
    // buffer is rewound.
    WORD LoadBody(WORD value, const void* selector, WORD window);
    // Hands the buffer's bytes to the engine as a body of `kind`; answers the
    // body's reference, 0 when the engine did not take it.
    DWORD SaveBody(WORD kind);

    DBBODYRECORD* GetBodyRecord() { return &mBody; }
    cMemoryStream& GetStream() { return mBlock.GetStream(); }
    WORD GetSessionNumber() const { return mSessionNumber; }
    cDbSession* GetSession() const { return mSession; }

private:
    cDbSession* mSession;
    WORD mSessionNumber;
    cDbStoredBlock mBlock;
    DBBODYRECORD mBody{};
};

class cDbStoredItemStream : public cObjectStream {
public:
    cDbStoredItemStream(cDbItemData& data, cDbSession* session);
    ~cDbStoredItemStream() override;

    cDbSession* GetSessionObject() const { return mSession; }

    // The next object of the body, null at its end mark. A class ID without
    // a registered class, or a body that ends without its mark, is refused
    // as damaged (cStreamException).
    std::unique_ptr<cPersistent> ReadObject();
    // A class ID of 0x8000 or above is written as an object record; any other
    // object writes its own stream form.
    void WriteItem(const cPersistent& object);

private:
    cDbSession* mSession;
};
