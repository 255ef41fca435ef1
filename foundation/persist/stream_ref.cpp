/*
 * Answers a reference at once when its object is known, else queues it for SetObject.
 */
#include "foundation/persist/stream_ref.h"

bool cStreamRef::Resolve(const cRefPlace& place) {
    if (mObject)
        return place.store(place.variable, mObject);
    mPending.push_back(place);
    place.store(place.variable, nullptr);
    return true;
}
