/*
 * Keeps raw object pointers in a vector, with one ownership flag deciding whether taking an
 * element out also destroys it. The raw-pointer Add goes through InsertAt, and DeleteAt and Detach
 * go through RemoveAt, so the null and range checks sit in few places. Both ways in refuse null,
 * which lets Find call each element without checking.
 */
#include "platform/ostrel/collection.h"

#include <stdexcept>
#include <string>

OSTREL_DEFINE_CLASS(cCollection, cObject)

cCollection::cCollection(Ownership ownership, std::size_t growth)
    : mOwnership(ownership), mGrowth(growth == 0 ? 1 : growth) {}

cCollection::~cCollection() {
    DeleteAll();
}

cObject* cCollection::At(std::size_t index) const {
    if (index >= mItems.size())
        throw std::out_of_range("collection index " + std::to_string(index) + " of " +
                                std::to_string(mItems.size()));
    return mItems[index];
}

void cCollection::Reserve() {
    // Grows by mGrowth places at a time: with 4 elements, room for 4 and a growth of 8, it asks
    // for room for 12.
    if (mItems.size() == mItems.capacity())
        mItems.reserve(mItems.size() + mGrowth);
}

void cCollection::Add(cObject* object) {
    InsertAt(mItems.size(), object);
}

void cCollection::Add(std::unique_ptr<cObject> object) {
    if (!object)
        throw std::invalid_argument("null object added to a collection");
    if (!OwnsElements())
        throw std::logic_error("owned object handed to a collection that only refers");
    // Only Reserve can run out of memory here, and the unique_ptr still owns the object then.
    // Releasing it before push_back could leak it.
    Reserve();
    mItems.push_back(object.get());
    object.release(); // the collection holds it now
}

void cCollection::InsertAt(std::size_t index, cObject* object) {
    if (!object)
        throw std::invalid_argument("null object added to a collection");
    // An index equal to the count is allowed and appends.
    if (index > mItems.size())
        throw std::out_of_range("collection insert at " + std::to_string(index) + " of " +
                                std::to_string(mItems.size()));
    // Make room first, so that a failure leaves the caller owning the object.
    Reserve();
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(index), object);
}

long cCollection::IndexOf(const cObject* object) const {
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i] == object)
            return static_cast<long>(i);
    }
    return -1;
}

long cCollection::Find(const cObject& object) const {
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->IsEqual(object))
            return static_cast<long>(i);
    }
    return -1;
}

cObject* cCollection::RemoveAt(std::size_t index) {
    // At throws for a bad index before anything has changed.
    cObject* object = At(index);
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    return object;
}

std::unique_ptr<cObject> cCollection::Detach(std::size_t index) {
    return std::unique_ptr<cObject>(RemoveAt(index));
}

void cCollection::DeleteAt(std::size_t index) {
    // The element leaves the list before it is destroyed, so its destructor cannot find itself
    // there.
    cObject* object = RemoveAt(index);
    if (OwnsElements())
        delete object;
}

void cCollection::DeleteAll() {
    // Take the elements out first: a destructor that looks at the
    // collection must not see an element that is being destroyed.
    std::vector<cObject*> items;
    items.swap(mItems);
    if (OwnsElements()) {
        for (cObject* object : items)
            delete object;
    }
}

void cCollection::RemoveAll() {
    mItems.clear();
}
