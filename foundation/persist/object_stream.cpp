/*
 * Turns a graph of objects into nested records and back, with two maps tying the records together:
 * addresses to indices while writing, indices to cStreamRef while reading. An object's Write or
 * Read calls back into the stream for its parts, so both directions recurse. A read enters through
 * ReadOwnedRecord or ReadReferenceRecord, which hold a ReadScope, parse the head, then register an
 * object or resolve a reference. Errors unwind level by level, and Fail cleans up at the outermost
 * one. FinishReading belongs after the last read, since until then a reference may rightly wait
 * for its object.
 */
#include "foundation/persist/object_stream.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Counts the nesting of reads; the outermost one starts a new generation.
class cObjectStream::ReadScope {
public:
    explicit ReadScope(cObjectStream& stream) : mStream(stream), mOutermost(stream.mDepth == 0) {
        if (stream.mFailed)
            throw cStreamException(cStreamException::Cause::Damaged,
                                   "stored objects: the stream was refused before");
        // Both checks throw before mDepth is raised; a constructor that throws gets no destructor
        // call, so the count stays balanced.
        if (stream.mDepth >= kMaxNesting)
            stream.Refuse("records are nested too deeply");
        if (mOutermost) {
            ++stream.mGeneration;
            stream.mFilled.clear();
        }
        ++stream.mDepth;
    }
    ~ReadScope() { --mStream.mDepth; }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    bool Outermost() const { return mOutermost; }

private:
    cObjectStream& mStream;
    bool mOutermost;
};

cObjectStream::cObjectStream(cStream* byteStream) : mByteStream(byteStream) {}

cObjectStream::~cObjectStream() = default;

// ---- writing ------------------------------------------------------------------

DWORD cObjectStream::IndexOf(const cPersistent* part) {
    // The address is the object's identity, so an object must stay alive and in place for as long
    // as the stream is writing.
    const auto key = reinterpret_cast<std::uintptr_t>(part);
    if (const DWORD* index = mWriteMap.Find(key))
        return *index;
    if (mNextIndex > kMaxObjectIndex)
        throw cStreamException(cStreamException::Cause::TooLarge,
                               "stored objects: more objects than a stream can number");
    const DWORD index = mNextIndex;
    mWriteMap.Insert(key, index);
    ++mNextIndex;
    return index;
}

void cObjectStream::WriteObject(const cPersistent* part, bool withData) {
    if (!part) {
        const BYTE null[4] = {kRecordStart, 0xFF, 0xFF, kRecordEnd};
        WriteBytes(null, 4);
        return;
    }
    const WORD classID = part->GetClassID();
    // IndexOf runs before the first byte goes out, so running out of indices leaves no partial
    // record. It also numbers the part before its Write, so references back to it from its own
    // data find the same index. Class 0x1234 with index 5 and data gives the value 0x800005 and
    // the bytes AE 12 34 05 00 80.
    const DWORD value = (IndexOf(part) & kRecordIndexMask) | (withData ? kRecordDataFlag : 0);
    const BYTE head[6] = {kRecordStart,
                          static_cast<BYTE>(classID >> 8),
                          static_cast<BYTE>(classID),
                          static_cast<BYTE>(value),
                          static_cast<BYTE>(value >> 8),
                          static_cast<BYTE>(value >> 16)};
    WriteBytes(head, 6);
    if (withData)
        part->Write(*this);
    WriteByte(kRecordEnd);
}

DWORD cObjectStream::BeginCount(DWORD value) {
    const DWORD position = mByteStream->GetPosition();
    WriteDword(value);
    return position;
}

DWORD cObjectStream::BeginLength(DWORD value) {
    return BeginCount(value);
}

DWORD cObjectStream::PatchLong(DWORD position, DWORD value) {
    // The current position is put back afterwards, so that writing goes on at the end and does not
    // overwrite what follows the patched field.
    const DWORD current = mByteStream->GetPosition();
    mByteStream->SetPosition(position);
    WriteDword(value);
    mByteStream->SetPosition(current);
    return value;
}

DWORD cObjectStream::PatchLength(DWORD position) {
    // The 4 bytes of the field itself do not count: a field at 100 with the stream now at 130 gets
    // 26.
    const DWORD length = mByteStream->GetPosition() - position - 4;
    return PatchLong(position, length);
}

// ---- reading ------------------------------------------------------------------

DWORD cObjectStream::BytesLeft() const {
    const DWORD position = mByteStream->GetPosition();
    const DWORD length = mByteStream->GetLength();
    // A position beyond the end answers 0; the unsigned subtraction would wrap to a huge count and
    // let every bounds check pass.
    return length > position ? length - position : 0;
}

// Only throws. The stream is marked as failed by the catch blocks of the two record readers,
// through Fail.
void cObjectStream::Refuse(const std::string& what, cStreamException::Cause cause) const {
    char at[64];
    std::snprintf(at, sizeof at, "stored objects are damaged at byte %lu: ",
                  static_cast<unsigned long>(mByteStream->GetPosition()));
    throw cStreamException(cause, at + what);
}

BYTE cObjectStream::ReadByte() {
    if (BytesLeft() < 1)
        Refuse("the data ends inside a record", cStreamException::Cause::EndOfData);
    return mByteStream->ReadByte();
}

WORD cObjectStream::ReadWord() {
    if (BytesLeft() < 2)
        Refuse("the data ends inside a record", cStreamException::Cause::EndOfData);
    return mByteStream->ReadWord();
}

DWORD cObjectStream::ReadDword() {
    if (BytesLeft() < 4)
        Refuse("the data ends inside a record", cStreamException::Cause::EndOfData);
    return mByteStream->ReadDword();
}

void cObjectStream::Need(DWORD count, const char* what) const {
    if (count > BytesLeft())
        Refuse(std::string(what) + " of " + std::to_string(count) +
                   " bytes passes the end of the data",
               cStreamException::Cause::EndOfData);
}

void cObjectStream::ReadBytes(void* buffer, DWORD count, const char* what) {
    // The whole count is checked before the copy, so data that is too short leaves the buffer
    // untouched.
    Need(count, what);
    mByteStream->ReadExact(buffer, count);
}

cObjectStream::RecordHead cObjectStream::ReadHead() {
    RecordHead head;
    head.at = mByteStream->GetPosition();
    if (ReadByte() != kRecordStart)
        Refuse("a record does not begin with its start byte");
    const BYTE high = ReadByte();
    const BYTE low = ReadByte();
    head.classID = static_cast<WORD>((high << 8) | low);
    if (head.classID == kClassIdNullObject) {
        head.null = true;
        // The null record has no index, and its end byte is consumed here, so callers must not
        // call ReadEnd for a null head. The class filter is not asked about it either.
        ReadEnd();
        return head;
    }
    const BYTE low0 = ReadByte();
    const BYTE low1 = ReadByte();
    const BYTE low2 = ReadByte();
    // The bytes 05 00 80 give 0x800005: index 5, with data.
    const DWORD bits = low0 | (low1 << 8) | (static_cast<DWORD>(low2) << 16);
    head.index = bits & kRecordIndexMask;
    head.withData = (bits & kRecordDataFlag) != 0;
    if (head.index == 0)
        Refuse("a record has the object index 0");
    if (mAccept && !mAccept(head.classID)) {
        char text[80];
        std::snprintf(text, sizeof text, "an object of the class 0x%04X does not belong here",
                      head.classID);
        Refuse(text);
    }
    return head;
}

void cObjectStream::ReadEnd() {
    if (ReadByte() != kRecordEnd)
        Refuse("a record does not end with its end byte");
}

cStreamRef& cObjectStream::RefFor(const RecordHead& head) {
    // Whichever comes first, the object's own record or a reference to it, makes the single
    // cStreamRef of that index; later records must name the same class.
    if (std::unique_ptr<cStreamRef>* found = mReadMap.Find(head.index)) {
        if ((*found)->GetClassID() != head.classID)
            Refuse("object " + std::to_string(head.index) + " is named with two classes");
        return **found;
    }
    auto ref = std::make_unique<cStreamRef>(head.classID);
    // Stays valid after the move and when the map grows, because the map holds a pointer to the
    // cStreamRef and not the cStreamRef itself.
    cStreamRef& made = *ref;
    mReadMap.Insert(head.index, std::move(ref));
    return made;
}

void cObjectStream::NoteFilled(const cRefPlace& place) {
    mFilled.push_back(place);
}

void cObjectStream::RegisterRead(const RecordHead& head, cPersistent* object) {
    cStreamRef& ref = RefFor(head);
    // Its references already point at the first object of that index.
    if (ref.IsResolved())
        Refuse("object " + std::to_string(head.index) + " is stored twice");
    if (!ref.SetObject(object, [this](const cRefPlace& place) { NoteFilled(place); }))
        Refuse("a reference to object " + std::to_string(head.index) +
               " stands where an object of another class belongs");
}

void cObjectStream::ResolveRef(const RecordHead& head, const cRefPlace& place) {
    cStreamRef& ref = RefFor(head);
    // A place that still has to wait is noted later instead, by the callback in RegisterRead when
    // its object arrives.
    if (ref.IsResolved())
        NoteFilled(place);
    if (!ref.Resolve(place))
        Refuse("a reference to object " + std::to_string(head.index) +
               " stands where an object of another class belongs");
}

void cObjectStream::Fail(bool outermost) {
    // Set at inner levels too, so that a Read which catches the exception of a nested record
    // cannot carry on as if nothing had happened.
    mFailed = true;
    if (!outermost)
        return;
    // Clear the places known to be alive first: the caller's, those of
    // earlier reads, those of unfinished objects. A place of a finished
    // object of this read is left alone: its object may already be gone.
    const auto unfinished = [this](DWORD serial) {
        for (const Unfinished& u : mInProgress)
            if (u.serial == serial)
                return true;
        return false;
    };
    // Owner 0 is a variable of the caller. Say object 1 holds a finished object 2 and an
    // unfinished object 3 when the read fails: places owned by 1 and 3 are cleared, those owned by
    // 2 are skipped.
    for (auto place = mFilled.rbegin(); place != mFilled.rend(); ++place)
        if (place->owner == 0 || place->generation < mGeneration || unfinished(place->owner))
            place->store(place->variable, nullptr);
    mFilled.clear();
    // Outermost first: an outer object's finished parts may still point into
    // an inner unfinished one.
    std::vector<Unfinished> doomed;
    doomed.swap(mInProgress);
    for (Unfinished& u : doomed)
        u.object.reset();
}

std::unique_ptr<cPersistent> cObjectStream::ReadOwnedRecord(KindTest isKind) {
    // Stands outside the try block so that it outlives the handler, which still asks it whether
    // this level is the outermost.
    ReadScope scope(*this);
    try {
        const RecordHead head = ReadHead();
        if (head.null)
            return nullptr;
        if (!head.withData)
            Refuse("a reference stands where an object's own record belongs");
        const ClassFactory factory = LookupClassFactory(head.classID);
        if (!factory) {
            char text[64];
            std::snprintf(text, sizeof text, "no class is registered under the ID 0x%04X",
                          head.classID);
            Refuse(text);
        }
        std::unique_ptr<cPersistent> object = factory();
        // A null from the factory fails this test as well. The object is not yet registered, so no
        // reference can point to it when it is destroyed here.
        if (!isKind(object.get()))
            Refuse("an object of another class stands where its record is read");
        cPersistent* part = object.get();
        // From here the stream owns the object, and Fail decides when it is destroyed. Serials
        // start at 1, which leaves 0 free to mean that a place has no owner.
        mInProgress.push_back(Unfinished{std::move(object), ++mLastSerial});
        // Registered before its data is read, so that references inside that
        // data reach it at once.
        RegisterRead(head, part);
        part->Read(*this);
        ReadEnd();
        // If Read swallowed a nested failure, the nested object may still be the last in
        // mInProgress, and back() below would hand out the wrong one.
        if (mFailed)
            Refuse("the data of an object inside this record was refused");
        std::unique_ptr<cPersistent> read = std::move(mInProgress.back().object);
        mInProgress.pop_back();
        return read;
    } catch (...) {
        Fail(scope.Outermost());
        throw;
    }
}

void cObjectStream::ReadReferenceRecord(void* variable, Store store) {
    ReadScope scope(*this);
    try {
        const RecordHead head = ReadHead();
        if (head.null) {
            store(variable, nullptr);
            return;
        }
        if (head.withData)
            Refuse("an object's own record stands where only a reference belongs");
        // The variable is taken to be a field of the innermost unfinished object, or the caller's
        // when there is none; Fail relies on this to tell whether the place is still alive.
        const DWORD owner = mInProgress.empty() ? 0 : mInProgress.back().serial;
        ResolveRef(head, cRefPlace{variable, store, mGeneration, owner});
        // The place may be filled by now; if the end byte is wrong, Fail finds it in mFilled and
        // clears it.
        ReadEnd();
    } catch (...) {
        Fail(scope.Outermost());
        throw;
    }
}

void cObjectStream::FinishReading() const {
    if (mFailed)
        throw cStreamException(cStreamException::Cause::Damaged,
                               "stored objects: the stream was refused before");
    // 0 can stand for "none" because ReadHead refuses index 0. The index reported is the first in
    // slot order, not necessarily the lowest.
    DWORD missing = 0;
    mReadMap.ForEach([&missing](std::uint64_t index, const std::unique_ptr<cStreamRef>& ref) {
        if (!missing && ref->HasPending())
            missing = static_cast<DWORD>(index);
    });
    if (missing)
        throw cStreamException(cStreamException::Cause::Damaged,
                               "stored objects are damaged: object " + std::to_string(missing) +
                                   " is referred to but the data does not hold it");
}

void cObjectStream::WriteDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Low half first: 1.0 has the bits 0x3FF0000000000000 and is written as 0, then 0x3FF00000.
    WriteDword(static_cast<DWORD>(bits & 0xFFFFFFFFu));
    WriteDword(static_cast<DWORD>(bits >> 32));
}

double cObjectStream::ReadDouble() {
    // Two separate statements fix the order of the reads; within one expression the compiler could
    // call them in either order and swap the halves.
    const std::uint64_t low = ReadDword();
    const std::uint64_t high = ReadDword();
    const std::uint64_t bits = low | (high << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
