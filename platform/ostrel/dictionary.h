#pragma once
// cDictionary: the class library's hashed container of (key, value) pairs.
// Keys are found by their own Hash and IsEqual; at most one pair per key.
// The dictionary may own its keys, its values, both or neither (chosen at
// construction); what it owns it destroys when a pair is removed and when it
// is destroyed. Pairs are visited in the order they were added.

#include "platform/ostrel/object.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class cDictionary : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    struct Pair {
        cObject* key;
        cObject* value;
    };

    cDictionary(std::size_t initialSize, bool ownsKeys, bool ownsValues);
    cDictionary(const cDictionary&) = delete;
    cDictionary& operator=(const cDictionary&) = delete;
    ~cDictionary() override;

    std::size_t Count() const { return mPairs.size(); }

    // Adds the pair, or, when an equal key is already there, replaces that
    // pair's value (destroying the old value and the new key when owned, so
    // nothing is lost track of). A null key is refused with
    // std::invalid_argument.
    void Add(cObject* key, cObject* value);
    // The value for an equal key, or null.
    cObject* Find(const cObject& key) const;
    // The stored key equal to `key`, or null.
    cObject* FindKey(const cObject& key) const;
    bool Contains(const cObject& key) const { return FindKey(key) != nullptr; }
    // Removes the pair with an equal key, destroying what the dictionary
    // owns; answers whether there was one.
    bool Remove(const cObject& key);
    void DeleteAll();

    // Pair i in the order of adding (std::out_of_range past the end).
    const Pair& PairAt(std::size_t index) const;

private:
    long IndexOfKey(const cObject& key) const;
    void Reindex();
    void DestroyPair(Pair pair);

    bool mOwnsKeys;
    bool mOwnsValues;
    std::vector<Pair> mPairs;
    std::unordered_multimap<std::uint32_t, std::size_t> mIndex; // hash -> pair index
};
