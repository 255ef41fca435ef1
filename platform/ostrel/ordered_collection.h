#pragma once
// cOrderedCollection: a collection that can be sorted by its elements' own
// ordering (cObject::Compare). The sort is stable: elements that compare
// equal keep the order they had.

#include "platform/ostrel/collection.h"

class cOrderedCollection : public cCollection {
    OSTREL_DECLARE_CLASS()
public:
    using cCollection::cCollection;
    ~cOrderedCollection() override;

    void Sort();
    // Inserts the object before the first element that ranks after it, so a
    // sorted collection stays sorted; answers the index it took.
    std::size_t AddSorted(cObject* object);
};
