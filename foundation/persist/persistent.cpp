/*
 * Supplies the empty root behaviour of persistable objects and the table that leads from a class
 * ID to its factory. Start-up code files pairs through RegisterClassFactory, and
 * LookupClassFactory finds them in the same program-wide registry. Both probe alike, and nothing
 * is ever removed, so a free bucket ends a search.
 */
#include "foundation/persist/persistent.h"

cPersistent::~cPersistent() = default;

void cPersistent::Read(cObjectStream&) {}

void cPersistent::Write(cObjectStream&) const {}

WORD cPersistent::GetClassID() const {
    return kClassIdPersistent;
}

int cClassRegistry::Register(WORD classID, ClassFactory factory) {
    if (!factory || classID == kClassIdNone || classID == kClassIdPersistent ||
        classID == kClassIdNullObject || mCount == kBuckets)
        return kRegisterRefused;
    std::size_t bucket = classID % kBuckets;
    // A free bucket exists because a full table was refused above. IDs 5 and 206 both start at
    // bucket 5, so the second one filed lands in bucket 6.
    while (mIds[bucket] != kClassIdNone)
        bucket = (bucket + 1) % kBuckets;
    mIds[bucket] = classID;
    mFactories[bucket] = factory;
    ++mCount;
    return 0;
}

ClassFactory cClassRegistry::Lookup(WORD classID) const {
    if (classID == kClassIdNone)
        return nullptr;
    std::size_t bucket = classID % kBuckets;
    // At most one round: a full table of other IDs answers null instead of
    // probing for ever.
    for (std::size_t step = 0; step < kBuckets; ++step) {
        if (mIds[bucket] == classID)
            return mFactories[bucket];
        if (mIds[bucket] == kClassIdNone)
            return nullptr;
        bucket = (bucket + 1) % kBuckets;
    }
    return nullptr;
}

cClassRegistry& ProgramClassRegistry() {
    // Built on the first call, so registration works however early it runs.
    static cClassRegistry registry;
    return registry;
}

int RegisterClassFactory(WORD classID, ClassFactory factory) {
    return ProgramClassRegistry().Register(classID, factory);
}

ClassFactory LookupClassFactory(WORD classID) {
    return ProgramClassRegistry().Lookup(classID);
}
