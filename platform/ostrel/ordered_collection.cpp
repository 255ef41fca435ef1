/*
 * Orders the pointers by the elements' virtual Compare, either all at once or by placing one new
 * element.
 */
#include "platform/ostrel/ordered_collection.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cOrderedCollection, cCollection)

cOrderedCollection::~cOrderedCollection() = default;

void cOrderedCollection::Sort() {
    auto& items = Items();
    std::stable_sort(items.begin(), items.end(),
                     [](const cObject* a, const cObject* b) { return a->Compare(*b) < 0; });
}

// Among ranks 1, 3, 3, 5 a new 3 takes index 3, behind its equals.
std::size_t cOrderedCollection::AddSorted(cObject* object) {
    auto& items = Items();
    std::size_t index = items.size();
    if (object) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->Compare(*object) > 0) {
                index = i;
                break;
            }
        }
    }
    InsertAt(index, object);
    return index;
}
