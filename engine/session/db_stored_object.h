#pragma once
// Stored objects: the data the engine keeps for the front end (the
// criteria of a search, the levels of a sort, the settings of a
// mass update, an export or a copy) and blocks of raw bytes that travel with
// them. Each engine-backed object is an engine handle of kind 24 and, at the
// same time, a persistable object that writes itself into a stored task's
// body and reads itself back: the engine serialises the handle's texts, the
// front end frames them with a one-byte tag (the class ID) and, for the
// search criteria and the mass-update settings, one header byte of its own.
//
// Stream form of an engine-backed object:
//   0      1  tag (the class ID)
//   1      h  header byte, h = 0 or 1
//   1 + h  n  the engine's serialised data (n as the engine reports it)
// Stream form of a cDbStoredBlock: nothing when it is empty, else 0x0C, the
// byte count (16-bit little-endian) and the bytes.
//
// A stored object is read only from a stream that carries the session
// (cDbStoredItemStream), since reading makes its engine handle.

#include "engine/session/db_handle.h"

#include "foundation/persist/persistent.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <string>
#include <string_view>

class cObjectStream;

// Class IDs (= kinds = stream tags) of the stored objects.
inline constexpr WORD kClassIdRetrieveSpec = 1;
inline constexpr WORD kClassIdStoredObject = 2;
inline constexpr WORD kClassIdSortSpec = 3;
inline constexpr WORD kClassIdStoredKind4 = 4;
inline constexpr WORD kClassIdStoredBlock = 12;
inline constexpr WORD kClassIdStoredKind17 = 17;
inline constexpr WORD kClassIdStoredKind18 = 18;
inline constexpr WORD kClassIdStoredKind19 = 19;

// The tag of a non-empty cDbStoredBlock.
inline constexpr BYTE kStoredBlockTag = 0x0C;
// A cDbStoredBlock counts its bytes in 16 bits: it holds fewer than this.
inline constexpr DWORD kStoredBlockLimit = 0xFFFF;

class cDbStoredObject : public cDbHandle, public cPersistent {
public:
    // The kind of the engine handle every stored object holds.
    static constexpr WORD kHandleKind = 24;

    // With a handle of the session's (none for a null session).
    explicit cDbStoredObject(cDbSession* session);
    // Without a handle.
    cDbStoredObject();
    // For reading: no session and no handle until Read.
    explicit cDbStoredObject(cStreamInit);
    ~cDbStoredObject() override;

    // Makes the object's engine handle for the session (none for a null
    // session, none again when it has one).
    void InitHandle(cDbSession* session);
    // Sets owner kind and tag and clears the option flags; makes no handle.
    virtual void Init(cDbSession* session);
    // The groups that may not use it (bit g - 1); 0xFF when the engine
    // cannot say.
    virtual BYTE GetAccessLevel();
    // Checks a criterion or program text typed for field or value `value`;
    // `position` receives the 1-based position of the first fault, 0 when
    // none. The base takes everything.
    virtual WORD CheckText(WORD value, const char* text, WORD* position);
    // The class ID.
    virtual WORD GetKind() const { return kClassIdStoredObject; }
    // 1 when the current user may use an object of its access level.
    WORD IsAccessible();

    WORD GetOwnerKind() const { return mOwnerKind; }
    WORD GetLinkWord() const { return mLinkWord; }
    void SetLinkWord(WORD link) { mLinkWord = link; }
    BYTE GetTag() const { return mTag; }
    BYTE GetLoadAnswer() const { return mLoadAnswer; }
    // Owner kind, link word, tag and load answer of `other`.
    void CopyStoredFields(const cDbStoredObject& other);

    // ---- persistence ----------------------------------------------------------
    // Writes the tag, the header and the engine's data. The data is written
    // only when the engine gave it whole and inside its block; otherwise
    // cEngineError, and nothing of the object reaches the stream.
    void Write(cObjectStream& stream) const override;
    // Reads the object back when the stream's next byte is its tag; any
    // other byte leaves the object empty and the stream where it was. A
    // failing load throws cEngineError; data the engine says it used beyond
    // what the stream holds is refused as damaged.
    void Read(cObjectStream& stream) override;
    WORD GetClassID() const override { return GetKind(); }

    // ---- handle hooks -----------------------------------------------------------
    WORD FillDataBlock(DWORD block, WORD* size) override;

protected:
    void SetOwner(WORD ownerKind, BYTE tag) {
        mOwnerKind = ownerKind;
        mTag = tag;
    }

private:
    WORD mOwnerKind = 0;
    WORD mLinkWord = 0;
    BYTE mTag = static_cast<BYTE>(kClassIdStoredObject);
    BYTE mLoadAnswer = 0;
};

// Search criteria: one criterion text per field. Header byte: bit 0 flag A
// is set, bit 1 flag B is set.
class cDbRetrieveSpec : public cDbStoredObject {
public:
    static constexpr WORD kOwnerKind = 8;

    explicit cDbRetrieveSpec(cDbSession* session);
    explicit cDbRetrieveSpec(cStreamInit);

    void Init(cDbSession* session) override;
    WORD CheckText(WORD fieldId, const char* text, WORD* position) override;
    WORD GetKind() const override { return kClassIdRetrieveSpec; }
    WORD GetHeaderSize() override { return 1; }
    void PutHeader(void* bytes) override;
    void TakeHeader(const void* bytes) override;

    // Clears the flags and every field's criterion.
    void Clear();
    WORD GetFlagA() const { return mFlagA; }
    WORD GetFlagB() const { return mFlagB; }
    void SetFlags(WORD a, WORD b) {
        mFlagA = a;
        mFlagB = b;
    }
    // The values, the stored fields and the flags of `other`.
    void CopySpecFrom(cDbRetrieveSpec& other);

private:
    WORD mFlagA = 0;
    WORD mFlagB = 0;
};

// A sort order: one sort entry per sorted field, four bytes: the level
// (16-bit), "A" or "D", 0.
class cDbSortSpec : public cDbStoredObject {
public:
    static constexpr WORD kOwnerKind = 9;

    explicit cDbSortSpec(cDbSession* session);
    explicit cDbSortSpec(cStreamInit);

    void Init(cDbSession* session) override;
    WORD GetKind() const override { return kClassIdSortSpec; }

    // A field without an entry reads as level 1, ascending.
    WORD GetSortLevel(WORD fieldId);
    WORD GetSortAscending(WORD fieldId);
    // Each rewrites the whole entry, keeping the other half; checked.
    void SetSortLevel(WORD fieldId, WORD level);
    void SetSortAscending(WORD fieldId, WORD ascending);
    // Writes the field's entry; checked.
    void PutSortEntry(WORD fieldId, WORD level, bool ascending);
    // Takes the field out of the order; checked.
    void RemoveSortEntry(WORD fieldId);
    // The values and the stored fields of `other`.
    void CopySpecFrom(cDbSortSpec& other);

private:
    struct Entry {
        WORD level;
        char letter;
    };
    Entry ReadEntry(WORD fieldId);
};

// The settings of the mass-update task. Header byte inverted: bit 0 set when
// flag A is 0, bit 1 when flag B is 0, bit 2 when flag C is 0.
class cDbStoredKind4 : public cDbStoredObject {
public:
    static constexpr WORD kOwnerKind = 11;

    explicit cDbStoredKind4(cDbSession* session);
    explicit cDbStoredKind4(cStreamInit);

    void Init(cDbSession* session) override;
    // A program text of kind 2.
    WORD CheckText(WORD fieldId, const char* text, WORD* position) override;
    WORD GetKind() const override { return kClassIdStoredKind4; }
    WORD GetHeaderSize() override { return 1; }
    void PutHeader(void* bytes) override;
    void TakeHeader(const void* bytes) override;

    void Clear();
    WORD GetFlagA() const { return mFlagA; }
    WORD GetFlagB() const { return mFlagB; }
    WORD GetFlagC() const { return mFlagC; }
    void SetFlags(WORD a, WORD b, WORD c) {
        mFlagA = a;
        mFlagB = b;
        mFlagC = c;
    }
    void CopySettingsFrom(cDbStoredKind4& other);

private:
    WORD mFlagA = 0;
    WORD mFlagB = 0;
    WORD mFlagC = 0;
};

// The data of the export (17), kind-18 (18) and database-copy (19) tasks:
// no header, no flags.
template <WORD Kind> class cDbStoredKindN : public cDbStoredObject {
public:
    explicit cDbStoredKindN(cDbSession* session) : cDbStoredObject(session) { Init(session); }
    explicit cDbStoredKindN(cStreamInit marker) : cDbStoredObject(marker) { Init(nullptr); }
    void Init(cDbSession*) override { SetOwner(Kind, static_cast<BYTE>(Kind)); }
    WORD GetKind() const override { return Kind; }
};

using cDbStoredKind17 = cDbStoredKindN<kClassIdStoredKind17>;
using cDbStoredKind18 = cDbStoredKindN<kClassIdStoredKind18>;

class cDbStoredKind19 : public cDbStoredKindN<kClassIdStoredKind19> {
public:
    using cDbStoredKindN::cDbStoredKindN;
    // Stores the value's decimal text as the field's value; checked.
    void PutFieldNumber(WORD fieldId, WORD value);
};

// A persistable block of raw bytes, fewer than kStoredBlockLimit.
class cDbStoredBlock : public cObject, public cPersistent {
public:
    cDbStoredBlock() = default;
    explicit cDbStoredBlock(cStreamInit) {}
    ~cDbStoredBlock() override;

    WORD GetKind() const { return kClassIdStoredBlock; }
    WORD GetClassID() const override { return kClassIdStoredBlock; }

    // The bytes the block holds now.
    std::string Bytes() const { return mStream.Bytes(); }
    DWORD GetLength() const { return mStream.GetLength(); }
    // Replaces the bytes; kStoredBlockLimit bytes or more are refused
    // (cStreamException TooLarge), the block unchanged.
    void SetBytes(std::string_view bytes);
    // The underlying stream, for the item data that travels through it.
    cMemoryStream& GetStream() { return mStream; }

    // Nothing for an empty block; a block grown past its limit meanwhile is
    // refused (cStreamException TooLarge) before anything is written.
    void Write(cObjectStream& stream) const override;
    // Reads a block when the next byte is its tag, else nothing.
    void Read(cObjectStream& stream) override;

private:
    cMemoryStream mStream;
};

// Registers the class factories of the stored objects (class IDs 2, 1, 3,
// 4, 17, 18, 19, 12) with the persistence framework; once.
void StoredObjectsStartup();
