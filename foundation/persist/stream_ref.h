#pragma once
// cStreamRef: what a reading object stream knows of one object index: the
// object once its record has been read, and until then the places (pointer
// variables) waiting for it. A place is typed: it takes only an object of
// its own class.

#include "foundation/persist/persistent.h"

#include "platform/win/wintypes.h"

#include <vector>

// A pointer variable that waits for an object. `store` writes the object
// into it and answers false, writing nothing, when the object is not of the
// variable's class (null always fits). `generation` is the number of the
// outermost read that registered the place; `owner` the serial number of the
// object whose data was being read then, 0 for the caller's own variable.
struct cRefPlace {
    void* variable;
    bool (*store)(void* variable, cPersistent* object);
    DWORD generation;
    DWORD owner;
};

class cStreamRef {
public:
    // `classID` is the class the records of this index name.
    explicit cStreamRef(WORD classID) : mClassID(classID) {}

    WORD GetClassID() const { return mClassID; }
    cPersistent* GetObject() const { return mObject; }
    bool IsResolved() const { return mObject != nullptr; }
    bool HasPending() const { return !mPending.empty(); }

    // Stores the known object in the place, or, while it is not known, clears
    // the place and keeps it waiting. Answers false when the object is not of
    // the place's class.
    bool Resolve(const cRefPlace& place);
    // The object has been made: it is stored in every waiting place, the
    // last added first, and kept for later references. `filled(place)` is
    // called for each place before it is written. Answers false (at the first
    // place of another class) when the object does not fit a place.
    template <class Filled> bool SetObject(cPersistent* object, Filled filled) {
        mObject = object;
        while (!mPending.empty()) {
            const cRefPlace place = mPending.back();
            mPending.pop_back();
            filled(place);
            if (!place.store(place.variable, object))
                return false;
        }
        return true;
    }

private:
    WORD mClassID;
    cPersistent* mObject = nullptr;
    std::vector<cRefPlace> mPending;
};
