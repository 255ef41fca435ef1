#pragma once
// cCollection, the class library's list of objects: elements in the order
// they were put in, reached by index. A collection either owns its elements
// (destroys them when they are deleted from it and when it is destroyed) or
// only refers to them; the choice is made once, at construction.
//
// Indexes out of range are refused with std::out_of_range, never read past.

#include "platform/ostrel/object.h"

#include <cstddef>
#include <memory>
#include <vector>

class cCollection : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    enum class Ownership { Owns, Refers };

    // `growth` is how many places are added when the collection is full.
    explicit cCollection(Ownership ownership, std::size_t growth = 1);
    cCollection(const cCollection&) = delete;
    cCollection& operator=(const cCollection&) = delete;
    ~cCollection() override;

    bool OwnsElements() const { return mOwnership == Ownership::Owns; }
    std::size_t Count() const { return mItems.size(); }
    bool IsEmpty() const { return mItems.empty(); }

    cObject* At(std::size_t index) const;
    template <class T> T* AtAs(std::size_t index) const { return ObjectCast<T>(At(index)); }

    // Appends, or inserts before `index` (== Count() appends). An owning
    // collection takes over the object; a null object is refused with
    // std::invalid_argument. The unique_ptr form is only for an owning
    // collection (std::logic_error otherwise).
    void Add(cObject* object);
    void Add(std::unique_ptr<cObject> object);
    void InsertAt(std::size_t index, cObject* object);

    // The index of the element that is this very object, or -1.
    long IndexOf(const cObject* object) const;
    // The index of the first element IsEqual to `object`, or -1.
    long Find(const cObject& object) const;

    // Takes the element out without destroying it and answers it; the
    // caller now owns it when the collection owned it.
    cObject* RemoveAt(std::size_t index);
    std::unique_ptr<cObject> Detach(std::size_t index);
    // Takes the element out and, in an owning collection, destroys it.
    void DeleteAt(std::size_t index);
    // Empties the collection; an owning collection destroys the elements.
    void DeleteAll();
    // Empties the collection without destroying anything.
    void RemoveAll();

protected:
    std::vector<cObject*>& Items() { return mItems; }

private:
    void Reserve();

    Ownership mOwnership;
    std::size_t mGrowth;
    std::vector<cObject*> mItems;
};
