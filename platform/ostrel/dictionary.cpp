/*
 * Stores the pairs in a vector, in order of adding, and finds them through a multimap from key
 * hash to vector position. Lookups, Add and Remove all go through IndexOfKey. The two containers
 * must agree, and a stored key must not change its hash, or it can no longer be found.
 */
#include "platform/ostrel/dictionary.h"

#include <stdexcept>
#include <string>

OSTREL_DEFINE_CLASS(cDictionary, cObject)

cDictionary::cDictionary(std::size_t initialSize, bool ownsKeys, bool ownsValues)
    : mOwnsKeys(ownsKeys), mOwnsValues(ownsValues) {
    mPairs.reserve(initialSize);
    mIndex.reserve(initialSize);
}

cDictionary::~cDictionary() {
    DeleteAll();
}

long cDictionary::IndexOfKey(const cObject& key) const {
    // Different keys may share a hash, so each candidate is settled by IsEqual.
    const auto [first, last] = mIndex.equal_range(key.Hash());
    for (auto it = first; it != last; ++it) {
        if (mPairs[it->second].key->IsEqual(key))
            return static_cast<long>(it->second);
    }
    return -1;
}

void cDictionary::DestroyPair(Pair pair) {
    if (mOwnsKeys)
        delete pair.key;
    if (mOwnsValues)
        delete pair.value;
}

void cDictionary::Add(cObject* key, cObject* value) {
    if (!key)
        throw std::invalid_argument("null key added to a dictionary");
    const long at = IndexOfKey(*key);
    if (at >= 0) {
        Pair& pair = mPairs[static_cast<std::size_t>(at)];
        // The pointer comparisons keep objects that are added again from being destroyed while
        // still in use. The stored key stays; an equal but separate new key is the one destroyed.
        if (pair.value != value && mOwnsValues)
            delete pair.value;
        pair.value = value;
        if (pair.key != key && mOwnsKeys)
            delete key;
        return;
    }
    mPairs.push_back({key, value});
    try {
        mIndex.emplace(key->Hash(), mPairs.size() - 1);
    } catch (...) {
        // A pair without an index entry could never be found, so it is taken back out, and the
        // caller still holds both objects.
        mPairs.pop_back();
        throw;
    }
}

cObject* cDictionary::Find(const cObject& key) const {
    const long at = IndexOfKey(key);
    return at >= 0 ? mPairs[static_cast<std::size_t>(at)].value : nullptr;
}

cObject* cDictionary::FindKey(const cObject& key) const {
    const long at = IndexOfKey(key);
    return at >= 0 ? mPairs[static_cast<std::size_t>(at)].key : nullptr;
}

// Erasing shifts the later pairs down: after pair 1 of 0 to 2 goes, the old pair 2 is at 1, and
// its index entry would be wrong.
void cDictionary::Reindex() {
    mIndex.clear();
    for (std::size_t i = 0; i < mPairs.size(); ++i)
        mIndex.emplace(mPairs[i].key->Hash(), i);
}

bool cDictionary::Remove(const cObject& key) {
    const long at = IndexOfKey(key);
    if (at < 0)
        return false;
    const Pair pair = mPairs[static_cast<std::size_t>(at)];
    mPairs.erase(mPairs.begin() + at);
    Reindex();
    // Destruction comes last, when pairs and index agree again. `key` may be the stored key
    // itself, so it must not be used after this.
    DestroyPair(pair);
    return true;
}

void cDictionary::DeleteAll() {
    std::vector<Pair> pairs;
    // Emptying both containers first means a destructor that looks at the dictionary finds it
    // empty.
    pairs.swap(mPairs);
    mIndex.clear();
    for (const Pair& pair : pairs)
        DestroyPair(pair);
}

const cDictionary::Pair& cDictionary::PairAt(std::size_t index) const {
    if (index >= mPairs.size())
        throw std::out_of_range("dictionary pair " + std::to_string(index));
    return mPairs[index];
}
