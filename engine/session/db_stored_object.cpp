/*
 * Keeps the content of each stored object in the fields of an engine handle, with a few members
 * beside it, and moves both to and from a byte stream. Write lets the engine serialise the handle
 * into a block, has the subclass fill the header in front and sends tag and block out. Read makes
 * the handle if there is none, sets owner kind and tag through Init, and takes bytes only when the
 * tag matches. Subclasses differ in owner kind, tag, header byte and the way a field's value is
 * checked or packed. Raw byte blocks need no engine handle and carry their own count.
 */
#include "engine/session/db_stored_object.h"

#include "engine/session/db_database.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_error.h"

#include "foundation/persist/object_stream.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream_exception.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The next byte of the stream without moving it; false at the end.
bool PeekByte(cStream& bytes, BYTE* value) {
    if (bytes.GetPosition() >= bytes.GetLength())
        return false;
    // ReadByte moves the position, so it is put back. Both Read methods can then turn down a
    // foreign tag without having consumed anything.
    const DWORD at = bytes.GetPosition();
    *value = bytes.ReadByte();
    bytes.SetPosition(at);
    return true;
}

} // namespace

// ---- cDbStoredObject ------------------------------------------------------------

cDbStoredObject::cDbStoredObject(cDbSession* session) {
    // The virtual Init is not called here, since during a base constructor the call would reach
    // only the base version. Each subclass constructor calls its own.
    InitHandle(session);
}

cDbStoredObject::cDbStoredObject() = default;

cDbStoredObject::cDbStoredObject(cStreamInit) {}

cDbStoredObject::~cDbStoredObject() = default;

void cDbStoredObject::InitHandle(cDbSession* session) {
    // An object that already has a handle keeps it, so Read can call this on a new object and on a
    // used one alike.
    if (session && GetHandle() == 0)
        Create(session, kHandleKind);
}

// The base keeps its member defaults, owner kind 0 and the tag of kClassIdStoredObject. The
// subclasses set their own.
void cDbStoredObject::Init(cDbSession*) {}

BYTE cDbStoredObject::GetAccessLevel() {
    // Starts with the bits of all groups set, so an object without session or handle reads as
    // barred to everyone, not as open.
    BYTE level = 0xFF;
    if (GetSession() && GetHandle())
        DbStoredObjectOp1115(GetSessionNumber(), GetHandle(), mOwnerKind, &level);
    return level;
}

WORD cDbStoredObject::CheckText(WORD, const char*, WORD* position) {
    if (position)
        *position = 0;
    return 0;
}

WORD cDbStoredObject::IsAccessible() {
    // Starts at 1, which means no access. Only a 0 from the engine turns into the answer 1.
    BYTE out = 1;
    DbGetStoredItemInfo(GetSessionNumber(), GetAccessLevel(), &out);
    return out == 0 ? 1 : 0;
}

// Copies members only, not the values in the engine handle. The copy methods of the subclasses
// bring those over themselves.
void cDbStoredObject::CopyStoredFields(const cDbStoredObject& other) {
    mOwnerKind = other.mOwnerKind;
    mLinkWord = other.mLinkWord;
    mTag = other.mTag;
    mLoadAnswer = other.mLoadAnswer;
}

WORD cDbStoredObject::FillDataBlock(DWORD block, WORD* size) {
    // Hands the engine's status back unchecked, whereas Write turns a refusal into an exception.
    return DbStoredObjectOp1144(GetSessionNumber(), GetHandle(), block, mOwnerKind,
                                const_cast<cDbStoredObject*>(this)->GetHeaderSize(), size);
}

void cDbStoredObject::Write(cObjectStream& stream) const {
    // Write is const for the persistence interface, but the header hooks it calls are not, hence
    // the cast.
    auto& self = const_cast<cDbStoredObject&>(*this);
    const WORD headerSize = self.GetHeaderSize();
    EngineBlock block(1024);
    WORD size = 0;
    // The engine leaves headerSize bytes free at the front of the block, and size counts only its
    // own bytes behind them.
    const WORD status = DbSaveObjectData(GetSessionNumber(), GetHandle(), block.Value(), mOwnerKind,
                                         headerSize, &size);
    if (GetSession())
        GetSession()->ThrowIfFailed();
    // Bytes the engine did not write are not the object's: a refused save, or
    // a size reaching past the block, writes nothing at all.
    if (status != 0)
        throw cEngineError(GetSessionNumber(), status, __LINE__);
    // Added up in 32 bits: a size of 0xFFFF with a header of 1 gives 65536, not a wrapped 0 that
    // would pass the check below.
    const DWORD total = DWORD{size} + headerSize;
    if (total > block.Size())
        throw cEngineError(GetSessionNumber(), DBERR_DAMAGEDOBJECT, __LINE__);
    auto* bytes = static_cast<BYTE*>(LockEngineBlock(block.Value()));
    if (!bytes)
        throw cCodedException::NoMemory(1024);
    // The stream may throw while the block is locked, so the lock is given back on that path too.
    try {
        if (headerSize)
            self.PutHeader(bytes);
        stream.WriteByte(mTag);
        // One call sends header and data. With a header of 1 and a size of 40, total is 41 and the
        // stream grows by 42 bytes, tag included.
        stream.WriteBytes(bytes, total);
    } catch (...) {
        UnlockEngineBlock(block.Value());
        throw;
    }
    UnlockEngineBlock(block.Value());
}

void cDbStoredObject::Read(cObjectStream& stream) {
    auto* itemStream = dynamic_cast<cDbStoredItemStream*>(&stream);
    cDbSession* session = itemStream ? itemStream->GetSessionObject() : nullptr;
    if (!session)
        stream.Refuse("a stored object is read only with the database's session");
    // The handle must exist before the load below, and Init must run before the tag comparison
    // because it sets mTag and the owner kind.
    InitHandle(session);
    Init(session);
    const WORD headerSize = GetHeaderSize();

    cStream& bytes = *stream.GetByteStream();
    // Cleared before the tag is looked at, so an object that finds no data does not keep the
    // answer of an earlier load.
    mLoadAnswer = 0;
    BYTE next = 0;
    if (!PeekByte(bytes, &next) || next != mTag)
        return;
    std::vector<BYTE> buffer;
    try {
        // The engine is given no length for this buffer, so it has full size and zeros behind the
        // bytes the stream can supply.
        buffer.assign(DB_OBJECTDATASIZE, 0);
    } catch (const std::bad_alloc&) {
        throw cCodedException::NoMemory(DB_OBJECTDATASIZE);
    }
    bytes.ReadByte();
    const DWORD at = bytes.GetPosition();
    // The stream form holds no length. As much as fits is read ahead, and the engine then says how
    // much of it belonged to this object.
    const DWORD available = std::min<DWORD>(bytes.GetLength() - at, DB_OBJECTDATASIZE);
    // Without this check TakeHeader would take its flags from the zero filling.
    if (available < headerSize)
        stream.Refuse("the stored object ends before its header");
    bytes.ReadExact(buffer.data(), available);
    // Back to the first byte after the tag, since the bytes read ahead may belong to the next
    // object.
    bytes.SetPosition(at);
    if (headerSize)
        TakeHeader(buffer.data());
    WORD used = 0;
    const WORD status = DbLoadObjectData(GetSessionNumber(), GetHandle(), buffer.data(), headerSize,
                                         &used, mOwnerKind, &mLoadAnswer);
    session->Check(status, __LINE__);
    // The engine may have run on into the zero filling. With 30 bytes available, a header of 1 and
    // 30 used, 31 exceeds 30 and the object is refused.
    if (DWORD{used} + headerSize > available)
        stream.Refuse("the stored object's data ends before the engine's form does");
    // Moves just past this object: from position 10, with a header of 1 and 40 bytes used, to 51.
    bytes.SetPosition(at + used + headerSize);
}

// ---- cDbRetrieveSpec ------------------------------------------------------------

cDbRetrieveSpec::cDbRetrieveSpec(cDbSession* session) : cDbStoredObject(session) {
    Init(session);
}

cDbRetrieveSpec::cDbRetrieveSpec(cStreamInit marker) : cDbStoredObject(marker) {
    // A null session will do, as Init does not look at it.
    Init(nullptr);
}

void cDbRetrieveSpec::Init(cDbSession*) {
    SetOwner(kOwnerKind, static_cast<BYTE>(kClassIdRetrieveSpec));
    mFlagA = 0;
    mFlagB = 0;
}

WORD cDbRetrieveSpec::CheckText(WORD fieldId, const char* text, WORD* position) {
    // The engine reads the criteria of the field by its type.
    WORD at = 0;
    // A null text is checked as an empty one. The position found counts only with status 0;
    // otherwise the caller gets 0 and the status alone tells the outcome.
    const WORD status = DbCheckFieldCriteria(GetSessionNumber(), fieldId, 0, text ? text : "", &at);
    if (position)
        *position = status == 0 ? at : 0;
    return status;
}

void cDbRetrieveSpec::PutHeader(void* bytes) {
    *static_cast<BYTE*>(bytes) = static_cast<BYTE>((mFlagA ? 0x01 : 0) | (mFlagB ? 0x02 : 0));
}

void cDbRetrieveSpec::TakeHeader(const void* bytes) {
    const BYTE header = *static_cast<const BYTE*>(bytes);
    // Other bits of the byte are ignored. Any nonzero flag comes back as 1, so a flag set to 5
    // does not survive a round trip as 5.
    mFlagA = header & 0x01 ? 1 : 0;
    mFlagB = header & 0x02 ? 1 : 0;
}

void cDbRetrieveSpec::Clear() {
    // Link word, tag and owner kind stay, so the cleared object can be filled and written again.
    mFlagA = 0;
    mFlagB = 0;
    ClearFields();
}

void cDbRetrieveSpec::CopySpecFrom(cDbRetrieveSpec& other) {
    CopyValuesFrom(other);
    CopyStoredFields(other);
    mFlagA = other.mFlagA;
    mFlagB = other.mFlagB;
}

// ---- cDbSortSpec ------------------------------------------------------------------

cDbSortSpec::cDbSortSpec(cDbSession* session) : cDbStoredObject(session) {
    Init(session);
}

cDbSortSpec::cDbSortSpec(cStreamInit marker) : cDbStoredObject(marker) {
    Init(nullptr);
}

void cDbSortSpec::Init(cDbSession*) {
    SetOwner(kOwnerKind, static_cast<BYTE>(kClassIdSortSpec));
}

cDbSortSpec::Entry cDbSortSpec::ReadEntry(WORD fieldId) {
    char value[32] = {};
    DbGetFieldText(GetSessionNumber(), GetHandle(), fieldId, value, sizeof value);
    if (GetSession())
        GetSession()->ThrowIfFailed();
    // The level is stored low byte first: 02 00 'D' 00 is level 2, descending. The casts to BYTE
    // keep a byte of 0x80 or more from being sign-extended into the other half.
    const WORD level =
        static_cast<WORD>(static_cast<BYTE>(value[0]) | (static_cast<BYTE>(value[1]) << 8));
    // Level 0 stands for no entry, which is also what the zeroed buffer gives when the engine
    // writes nothing into it.
    if (level == 0)
        return {1, 'A'};
    return {level, value[2]};
}

WORD cDbSortSpec::GetSortLevel(WORD fieldId) {
    return ReadEntry(fieldId).level;
}

WORD cDbSortSpec::GetSortAscending(WORD fieldId) {
    return ReadEntry(fieldId).letter == 'D' ? 0 : 1;
}

void cDbSortSpec::PutSortEntry(WORD fieldId, WORD level, bool ascending) {
    // Level 258 (0x0102), descending, becomes 02 01 'D' 00. The length 4 is passed along because a
    // level below 256 has a zero byte that would end a text.
    const char value[4] = {static_cast<char>(level & 0xFF), static_cast<char>(level >> 8),
                           ascending ? 'A' : 'D', 0};
    const WORD status = DbPutFieldText(GetSessionNumber(), GetHandle(), fieldId, value, 4);
    if (GetSession())
        GetSession()->Check(status, __LINE__);
    else
        CheckEngineStatus(GetSessionNumber(), status, __LINE__, 0);
}

void cDbSortSpec::RemoveSortEntry(WORD fieldId) {
    // An entry is removed by storing an empty value of length 0.
    const WORD status = DbPutFieldText(GetSessionNumber(), GetHandle(), fieldId, "", 0);
    CheckEngineStatus(GetSessionNumber(), status, __LINE__, 0);
}

void cDbSortSpec::SetSortLevel(WORD fieldId, WORD level) {
    // A field that had no entry gets one here, ascending, because ReadEntry answers 'A' for it.
    PutSortEntry(fieldId, level, ReadEntry(fieldId).letter != 'D');
}

void cDbSortSpec::SetSortAscending(WORD fieldId, WORD ascending) {
    // A field that had no entry gets one with level 1.
    PutSortEntry(fieldId, ReadEntry(fieldId).level, ascending != 0);
}

void cDbSortSpec::CopySpecFrom(cDbSortSpec& other) {
    // Entry by entry: an entry's level word holds zero bytes, which a copy
    // of texts would cut.
    ClearFields();
    // The field IDs come from this object's own database. Without a session or database the
    // entries stay cleared and only the stored fields are copied.
    if (cDbDatabase* db = GetSession() ? GetSession()->GetDatabase() : nullptr) {
        const WORD count = db->GetFieldCount();
        for (WORD i = 0; i < count; ++i) {
            const WORD id = db->GetFieldIdByIndex(i);
            // ReadEntry would answer level 1, ascending, for a field without a value, and copying
            // that would put every such field into the sort order.
            if (!other.FieldHasValue(id))
                continue;
            const Entry entry = other.ReadEntry(id);
            PutSortEntry(id, entry.level, entry.letter != 'D');
        }
    }
    CopyStoredFields(other);
}

// ---- cDbStoredKind4 ----------------------------------------------------------------

cDbStoredKind4::cDbStoredKind4(cDbSession* session) : cDbStoredObject(session) {
    Init(session);
}

cDbStoredKind4::cDbStoredKind4(cStreamInit marker) : cDbStoredObject(marker) {
    Init(nullptr);
}

void cDbStoredKind4::Init(cDbSession*) {
    SetOwner(kOwnerKind, static_cast<BYTE>(kClassIdStoredKind4));
    mFlagA = mFlagB = mFlagC = 0;
}

WORD cDbStoredKind4::CheckText(WORD, const char* text, WORD* position) {
    // No text means nothing to check, so the engine is not asked.
    if (!text) {
        if (position)
            *position = 0;
        return 0;
    }
    WORD at = 0;
    const WORD status = DbCheckProgram(GetSessionNumber(), text, 2, &at);
    // The position is passed on whatever the status is, unlike in cDbRetrieveSpec::CheckText.
    if (position)
        *position = at;
    return status;
}

void cDbStoredKind4::PutHeader(void* bytes) {
    *static_cast<BYTE*>(bytes) =
        static_cast<BYTE>((mFlagA ? 0 : 0x01) | (mFlagB ? 0 : 0x02) | (mFlagC ? 0 : 0x04));
}

void cDbStoredKind4::TakeHeader(const void* bytes) {
    const BYTE header = *static_cast<const BYTE*>(bytes);
    // A clear bit means a set flag: header 0x07 gives three flags of 0, and 0x06 gives flag A
    // alone. A header of 0 sets all three.
    mFlagA = header & 0x01 ? 0 : 1;
    mFlagB = header & 0x02 ? 0 : 1;
    mFlagC = header & 0x04 ? 0 : 1;
}

void cDbStoredKind4::Clear() {
    mFlagA = mFlagB = mFlagC = 0;
    ClearFields();
}

void cDbStoredKind4::CopySettingsFrom(cDbStoredKind4& other) {
    CopyValuesFrom(other);
    CopyStoredFields(other);
    mFlagA = other.mFlagA;
    mFlagB = other.mFlagB;
    mFlagC = other.mFlagC;
}

// ---- cDbStoredKind19 -----------------------------------------------------------------

void cDbStoredKind19::PutFieldNumber(WORD fieldId, WORD value) {
    const std::string text = std::to_string(value);
    CheckEngineStatus(GetSessionNumber(), PutFieldText(fieldId, text.c_str()), __LINE__, 0);
}

// ---- cDbStoredBlock ------------------------------------------------------------------

cDbStoredBlock::~cDbStoredBlock() = default;

namespace {

[[noreturn]] void BlockTooLarge(DWORD length) {
    throw cStreamException(cStreamException::Cause::TooLarge,
                           "a stored block holds fewer than 65535 bytes, not " +
                               std::to_string(length));
}

} // namespace

void cDbStoredBlock::SetBytes(std::string_view bytes) {
    // Checked before the stream is touched, so a refusal keeps the old bytes. 65534 bytes still
    // fit, 65535 do not.
    if (bytes.size() >= kStoredBlockLimit)
        BlockTooLarge(static_cast<DWORD>(bytes.size()));
    // Cutting the stream to nothing first keeps the tail of a longer former content from staying
    // behind the new bytes.
    mStream.SetLength(0);
    mStream.SetPosition(0);
    mStream.WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    // Leaves the position at the start, so that whoever reads through GetStream begins at the
    // first byte.
    mStream.SetPosition(0);
}

void cDbStoredBlock::Write(cObjectStream& stream) const {
    const DWORD length = mStream.GetLength();
    // An empty block leaves not even a tag, and Read takes a missing tag to mean there is nothing
    // to read.
    if (length == 0)
        return;
    // Its count is 16 bits: a longer block would be read back cut.
    if (length >= kStoredBlockLimit)
        BlockTooLarge(length);
    const std::string bytes = mStream.Bytes();
    // The three bytes "abc" go out as 0C 03 00 and then the text itself.
    stream.WriteByte(kStoredBlockTag);
    stream.WriteWord(static_cast<WORD>(length));
    stream.WriteBytes(bytes.data(), length);
}

void cDbStoredBlock::Read(cObjectStream& stream) {
    BYTE next = 0;
    // Nothing is consumed, and the block keeps the bytes it had.
    if (!PeekByte(*stream.GetByteStream(), &next) || next != kStoredBlockTag)
        return;
    stream.ReadByte();
    const WORD count = stream.ReadWord();
    std::string bytes(count, '\0');
    stream.ReadBytes(bytes.data(), count, "a stored block");
    // A count of 65535 can be read but is refused here, as SetBytes applies the same limit as
    // Write.
    SetBytes(bytes);
}

// ---- registration ----------------------------------------------------------------------

void StoredObjectsStartup() {
    // The static local runs its initialiser on the first call only, so later calls register
    // nothing again.
    static const bool registered = [] {
        RegisterClassFactory(kClassIdStoredObject, &MakeForReading<cDbStoredObject>);
        RegisterClassFactory(kClassIdRetrieveSpec, &MakeForReading<cDbRetrieveSpec>);
        RegisterClassFactory(kClassIdSortSpec, &MakeForReading<cDbSortSpec>);
        RegisterClassFactory(kClassIdStoredKind4, &MakeForReading<cDbStoredKind4>);
        RegisterClassFactory(kClassIdStoredKind17, &MakeForReading<cDbStoredKind17>);
        RegisterClassFactory(kClassIdStoredKind18, &MakeForReading<cDbStoredKind18>);
        RegisterClassFactory(kClassIdStoredKind19, &MakeForReading<cDbStoredKind19>);
        RegisterClassFactory(kClassIdStoredBlock, &MakeForReading<cDbStoredBlock>);
        return true;
    }();
    (void)registered;
}
