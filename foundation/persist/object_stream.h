#pragma once
// cObjectStream: writes objects into a byte stream as self-describing
// records and reads them back, re-creating each object through the factory
// of its class ID. One stream serves one store, load or clipboard transfer.
//
// Record, bytes in stream order:
//   0      1  0xAE, the start byte
//   1      2  class ID, high byte first; 0xFFFF is the null object, and the
//             end byte follows at once (AE FF FF AF)
//   3      3  24-bit value, lowest byte first: bits 0-21 the object index
//             (1 to 4,194,303), bit 22 zero, bit 23 set = the object's data
//             follows
//   6      n  only with bit 23: what the object's Write wrote
//   6 + n  1  0xAF, the end byte
// A reference is the record without data. Every other number in the stream
// is little-endian.
//
// Writing numbers the objects 1, 2, 3 ... in the order they are first met;
// the caller passes withData where the object belongs to it and a reference
// where it only points to an object whose data is written elsewhere in the
// same stream, before or after.
//
// Reading is bounded and refuses, with cStreamException (Damaged), anything
// that is not such records: a start or end byte that is not there, index 0,
// a class ID without a factory, an object's own record where only a
// reference belongs or a reference where the object's own record belongs,
// an object of another class than the place asks for, one index named with
// two class IDs, and records nested deeper than kMaxNesting. Data that ends
// inside a record fails with cStreamException (EndOfData).
// A reference to an object not yet read waits for that object's record;
// FinishReading refuses the stream when one never came.
//
// Nothing half-made is kept: when an outermost ReadObject or ReadReference
// fails, its variable is left as it was, everything it made is destroyed and
// the stream refuses every further read. Before anything is destroyed, the
// references that the failed read filled are cleared again wherever the
// stream knows their place to be alive: in the caller's variables, in
// objects of earlier reads and in the objects whose records were unfinished.
// Unfinished objects are then destroyed outermost first. An object read
// before the failure stays its caller's.
//
// A place that a reference fills must outlive the read: a field of an object
// the stream makes, or the caller's variable, never a local of a Read.

#include "foundation/persist/object_map.h"
#include "foundation/persist/persistent.h"
#include "foundation/persist/stream_ref.h"

#include "platform/ostrel/stream.h"
#include "platform/ostrel/stream_exception.h"

#include "platform/win/wintypes.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr BYTE kRecordStart = 0xAE;
inline constexpr BYTE kRecordEnd = 0xAF;
inline constexpr DWORD kRecordIndexMask = 0x3FFFFF;
inline constexpr DWORD kRecordDataFlag = 0x800000;
inline constexpr DWORD kMaxObjectIndex = kRecordIndexMask;

class cObjectStream {
public:
    // The deepest nesting of records that a read follows.
    static constexpr int kMaxNesting = 256;

    // Over `byteStream` (not owned), with an object map of 256 slots; the
    // first object gets index 1.
    explicit cObjectStream(cStream* byteStream);
    cObjectStream(const cObjectStream&) = delete;
    cObjectStream& operator=(const cObjectStream&) = delete;
    // Virtual: streams that carry more for their readers derive from it.
    virtual ~cObjectStream();

    cStream* GetByteStream() const { return mByteStream; }
    void SetByteStream(cStream* byteStream) { mByteStream = byteStream; }

    // ---- writing --------------------------------------------------------------
    // One record: the null record for a null part, else the part's class ID
    // and index and, with `withData`, its data. Writing the same object twice
    // with data writes its data twice under the same index. An index beyond
    // kMaxObjectIndex is refused (cStreamException TooLarge) before anything
    // of the record is written.
    void WriteObject(const cPersistent* part, bool withData);
    // The part's index; a part not seen before gets the next one.
    DWORD IndexOf(const cPersistent* part);
    // Writes the value as 4 bytes and answers where, for PatchLong or
    // PatchLength afterwards.
    DWORD BeginCount(DWORD value);
    DWORD BeginLength(DWORD value);
    // Writes `value` as 4 bytes at `position` and comes back; answers it.
    DWORD PatchLong(DWORD position, DWORD value);
    // Writes at `position` the number of bytes written after the 4 bytes
    // there, and comes back; answers that number.
    DWORD PatchLength(DWORD position);

    void WriteByte(BYTE value) { mByteStream->WriteByte(value); }
    void WriteWord(WORD value) { mByteStream->WriteWord(value); }
    void WriteDword(DWORD value) { mByteStream->WriteDword(value); }
    void WriteLong(LONG value) { WriteDword(static_cast<DWORD>(value)); }
    void WriteBytes(const void* bytes, DWORD count) { mByteStream->WriteBytes(bytes, count); }
    // An IEEE double, its eight bytes little-endian.
    void WriteDouble(double value);

    // ---- reading --------------------------------------------------------------
    // An object's own record (or the null record) into `variable`, which owns
    // what it gets. The object must be a T.
    template <class T> void ReadObject(std::unique_ptr<T>& variable) {
        std::unique_ptr<cPersistent> made = ReadOwnedRecord(&IsA<T>);
        T* object = made ? dynamic_cast<T*>(made.get()) : nullptr;
        made.release();
        variable.reset(object);
    }
    // A reference record (or the null record) into `variable`, which does not
    // own what it gets: the object when it has been read, else null until its
    // record comes. The object must be a T.
    template <class T> void ReadReference(T*& variable) {
        ReadReferenceRecord(&variable, &StoreAs<T>);
    }
    // Limits a read to the classes `accept` answers true for: a record or
    // reference naming another class is refused (cStreamException Damaged)
    // before its object is made. Null accepts every registered class.
    void SetClassFilter(bool (*accept)(WORD classID)) { mAccept = accept; }
    // Whether the filter (when there is one) lets the class be read.
    bool Accepts(WORD classID) const { return !mAccept || mAccept(classID); }

    // Refuses the stream (cStreamException Damaged) when a reference is still
    // waiting for an object the data did not hold, or when a read failed.
    void FinishReading() const;
    bool HasFailed() const { return mFailed; }

    // The bytes from the position to the end of the byte stream.
    DWORD BytesLeft() const;
    // Refuses (cStreamException Damaged, naming `what`) unless `count` bytes
    // are left: every length or count read is checked so before it is used.
    void Need(DWORD count, const char* what) const;
    // Little-endian numbers; data that ends first is refused
    // (cStreamException EndOfData: "the data ends inside a record").
    BYTE ReadByte();
    WORD ReadWord();
    DWORD ReadDword();
    LONG ReadLong() { return static_cast<LONG>(ReadDword()); }
    double ReadDouble();
    // `count` bytes, checked against the bytes left first.
    void ReadBytes(void* buffer, DWORD count, const char* what);

    // Refuses the read: cStreamException (Damaged unless told) naming the
    // position.
    [[noreturn]] void
    Refuse(const std::string& what,
           cStreamException::Cause cause = cStreamException::Cause::Damaged) const;

private:
    using KindTest = bool (*)(const cPersistent* object);
    using Store = bool (*)(void* variable, cPersistent* object);

    struct RecordHead {
        DWORD at = 0;
        WORD classID = 0;
        DWORD index = 0;
        bool null = false;
        bool withData = false;
    };

    template <class T> static bool IsA(const cPersistent* object) {
        return dynamic_cast<const T*>(object) != nullptr;
    }
    template <class T> static bool StoreAs(void* variable, cPersistent* object) {
        T* typed = nullptr;
        if (object && !(typed = dynamic_cast<T*>(object)))
            return false;
        *static_cast<T**>(variable) = typed;
        return true;
    }

    class ReadScope;

    std::unique_ptr<cPersistent> ReadOwnedRecord(KindTest isKind);
    void ReadReferenceRecord(void* variable, Store store);
    RecordHead ReadHead();
    void ReadEnd();
    cStreamRef& RefFor(const RecordHead& head);
    // The object with this index has been made: places waiting for it get it.
    void RegisterRead(const RecordHead& head, cPersistent* object);
    // A reference to this index has been read into `place`.
    void ResolveRef(const RecordHead& head, const cRefPlace& place);
    // Keeps a place that a reference filled, so that a failure can clear it.
    void NoteFilled(const cRefPlace& place);
    void Fail(bool outermost);

    cStream* mByteStream;
    bool (*mAccept)(WORD classID) = nullptr;
    cObjectMap<DWORD> mWriteMap;
    cObjectMap<std::unique_ptr<cStreamRef>> mReadMap;
    DWORD mNextIndex = 1;

    struct Unfinished {
        std::unique_ptr<cPersistent> object;
        DWORD serial;
    };

    int mDepth = 0;
    DWORD mGeneration = 0;
    DWORD mLastSerial = 0;
    bool mFailed = false;
    // Objects being read, outermost first; each belongs to the stream until
    // its record has been read whole.
    std::vector<Unfinished> mInProgress;
    // The places that references of the current outermost read filled.
    std::vector<cRefPlace> mFilled;
};
