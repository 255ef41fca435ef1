#pragma once
// The persistence framework: the persistable interface that every object
// written into an object stream has beside its main base, the marker of the
// construct-for-reading constructors, and the class registry that finds the
// factory of a class ID when a stream is read.

#include "foundation/persist/class_ids.h"

#include "platform/win/wintypes.h"

#include <array>
#include <cstddef>
#include <memory>

class cObjectStream;

// The marker that a construct-for-reading constructor takes by value: it
// builds an empty object that its Read then fills.
struct cStreamInit {};

// cPersistent: the persistable part of an object. Read and Write read and
// write exactly the same bytes; by convention a class's own data begins with
// a one-byte version. The object stream works on this part, callers on the
// object; deleting through the part destroys the whole object.
class cPersistent {
public:
    cPersistent() = default;
    cPersistent(const cPersistent&) = default;
    cPersistent& operator=(const cPersistent&) = default;
    virtual ~cPersistent();

    // The object's data, read from and written to the stream. The root reads
    // and writes nothing.
    virtual void Read(cObjectStream& stream);
    virtual void Write(cObjectStream& stream) const;
    // The class's ID; the root answers kClassIdPersistent.
    virtual WORD GetClassID() const;
};

// A factory: makes an empty object of its class with the construct-for-
// reading constructor and answers its persistable part (which owns it).
using ClassFactory = std::unique_ptr<cPersistent> (*)();

template <class T> std::unique_ptr<cPersistent> MakeForReading() {
    return std::make_unique<T>(cStreamInit{});
}

inline constexpr int kRegisterRefused = 1;

// The class registry: an open hash table of 201 buckets, class ID modulo 201
// with linear probing.
class cClassRegistry {
public:
    static constexpr std::size_t kBuckets = 201;

    // Files the pair in the bucket of the ID or the next free one after it,
    // and answers 0. An ID already filed is not looked for: filing it again
    // takes a second bucket, and Lookup finds the first. Answers
    // kRegisterRefused, filing nothing, when every bucket is taken (a 202nd
    // class), for a null factory, and for the IDs that are never a class's.
    int Register(WORD classID, ClassFactory factory);
    // The factory of the ID, or null when it is not filed.
    ClassFactory Lookup(WORD classID) const;
    std::size_t Count() const { return mCount; }

private:
    std::array<WORD, kBuckets> mIds{};
    std::array<ClassFactory, kBuckets> mFactories{};
    std::size_t mCount = 0;
};

// The program's one registry, filled by the module start-up routines before
// any stream is read and never emptied.
cClassRegistry& ProgramClassRegistry();
int RegisterClassFactory(WORD classID, ClassFactory factory);
ClassFactory LookupClassFactory(WORD classID);
