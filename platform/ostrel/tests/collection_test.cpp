/*
 * Checks the containers for order, lookup and ownership. cTracked carries a key and a pointer to a
 * counter that goes up when one is built and down when one is destroyed, so a test reads ownership
 * off the counter. Equality, hash and ordering come from the key, which lets a temporary with the
 * same key find a stored object. Such temporaries are counted too, but are gone before the next
 * statement reads the counter.
 */
#include "platform/ostrel/collection.h"
#include "platform/ostrel/dictionary.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/ptr_array.h"
#include "platform/ostrel/string.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Counts how many of its kind are alive, so tests see what was destroyed.
class cTracked : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cTracked(int key, int* alive) : mKey(key), mAlive(alive) { ++*mAlive; }
    ~cTracked() override { --*mAlive; }
    bool IsEqual(const cObject& other) const override {
        const cTracked* t = ObjectCast<cTracked>(&other);
        return t && t->mKey == mKey;
    }
    // Modulo 3 makes unequal keys collide: 0, 3, 6 and 9 all give 0.
    std::uint32_t Hash() const override { return static_cast<std::uint32_t>(mKey % 3); }
    // The cast is unchecked, so a list sorted with this must hold cTracked objects alone; the
    // small keys keep the subtraction in range.
    int Compare(const cObject& other) const override {
        return mKey - static_cast<const cTracked&>(other).mKey;
    }
    int mKey;
    int* mAlive;
};
OSTREL_DEFINE_CLASS(cTracked, cObject)

} // namespace

TEST(Collection, KeepsOrderAndIndexes) {
    int alive = 0;
    cCollection list(cCollection::Ownership::Owns);
    list.Add(new cTracked(1, &alive));
    list.Add(std::make_unique<cTracked>(3, &alive));
    // Inserting moves what follows: 1, 3 becomes 1, 2, 3 and then 0, 1, 2, 3, where key equals
    // index, as the loop below expects.
    list.InsertAt(1, new cTracked(2, &alive));
    list.InsertAt(0, new cTracked(0, &alive));
    ASSERT_EQ(list.Count(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list.AtAs<cTracked>(i)->mKey, static_cast<int>(i));
    // Find gets a different object with an equal key, IndexOf the stored pointer itself.
    EXPECT_EQ(list.Find(cTracked(2, &alive)), 2);
    EXPECT_EQ(list.IndexOf(list.At(3)), 3);
    EXPECT_THROW(list.At(4), std::out_of_range);
    EXPECT_THROW(list.InsertAt(9, nullptr), std::invalid_argument);
    EXPECT_EQ(alive, 4);
}

TEST(Collection, OwningCollectionDestroysWhatItHolds) {
    int alive = 0;
    {
        cCollection list(cCollection::Ownership::Owns);
        for (int i = 0; i < 5; ++i)
            list.Add(new cTracked(i, &alive));
        list.DeleteAt(0);
        EXPECT_EQ(alive, 4);
        // Detach hands ownership to the caller, so the counter drops to 3 at the reset and not
        // here.
        std::unique_ptr<cObject> taken = list.Detach(0);
        EXPECT_EQ(alive, 4); // taken out, not destroyed
        taken.reset();
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0); // the rest went with the collection

    cCollection owning(cCollection::Ownership::Owns);
    owning.Add(new cTracked(1, &alive));
    owning.DeleteAll();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(owning.IsEmpty());
}

TEST(Collection, ReferringCollectionDestroysNothing) {
    int alive = 0;
    // Both live on the stack, so a collection that deleted them would free memory that did not
    // come from new.
    cTracked a(1, &alive), b(2, &alive);
    {
        cCollection list(cCollection::Ownership::Refers);
        list.Add(&a);
        list.Add(&b);
        list.DeleteAt(0);
        list.DeleteAll();
        list.Add(&a);
        // A unique_ptr gives ownership away, which a referring collection refuses; the third
        // object is destroyed again and the counter returns to 2.
        EXPECT_THROW(list.Add(std::make_unique<cTracked>(3, &alive)), std::logic_error);
    }
    EXPECT_EQ(alive, 2);
}

TEST(OrderedCollection, SortIsStableAndAddSortedKeepsOrder) {
    int alive = 0;
    cOrderedCollection list(cCollection::Ownership::Owns);
    const int keys[] = {5, 1, 4, 1, 3};
    // Keys alone cannot show stability, so the addresses of the two 1s are kept in the order they
    // were added.
    std::vector<cObject*> ones;
    for (int k : keys) {
        auto* t = new cTracked(k, &alive);
        if (k == 1)
            ones.push_back(t);
        list.Add(t);
    }
    list.Sort();
    const int sorted[] = {1, 1, 3, 4, 5};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(list.AtAs<cTracked>(i)->mKey, sorted[i]);
    EXPECT_EQ(list.At(0), ones[0]); // equal elements keep their order
    EXPECT_EQ(list.At(1), ones[1]);
    // In 1, 1, 3, 4, 5 the 2 belongs at index 2; six elements are then held, so the 9 goes to the
    // end at 6.
    EXPECT_EQ(list.AddSorted(new cTracked(2, &alive)), 2u);
    EXPECT_EQ(list.AddSorted(new cTracked(9, &alive)), 6u);

    // Strings sort without regard to case.
    cOrderedCollection names(cCollection::Ownership::Owns);
    for (const char* n : {"delta", "Alpha", "charlie", "Bravo"})
        names.Add(new cString(n));
    names.Sort();
    EXPECT_EQ(names.AtAs<cString>(0)->Str(), "Alpha");
    EXPECT_EQ(names.AtAs<cString>(1)->Str(), "Bravo");
    EXPECT_EQ(names.AtAs<cString>(3)->Str(), "delta");
}

TEST(PtrArray, HoldsAddressesAndNumbers) {
    int x = 0, y = 0;
    cPtrArray array(2);
    array.Add(&x);
    array.AddValue(-5);
    // The order is now &y, &x, -5: addresses and numbers share one row of positions.
    array.InsertAt(0, &y);
    ASSERT_EQ(array.Count(), 3u);
    EXPECT_EQ(array.At(0), &y);
    EXPECT_EQ(array.At(1), &x);
    EXPECT_EQ(array.ValueAt(2), -5);
    EXPECT_TRUE(array.Contains(-5));
    EXPECT_FALSE(array.Contains(5));
    EXPECT_EQ(array.IndexOf(&x), 1);
    array.RemoveAt(0);
    EXPECT_EQ(array.IndexOf(&x), 0);
    EXPECT_THROW(array.At(2), std::out_of_range);
}

TEST(Dictionary, FindsByEqualKeysAndOwnsWhatItWasGiven) {
    int alive = 0;
    {
        cDictionary dict(1, true, true);
        // Keys 0, 3 and 6 share one hash, so equality decides.
        for (int k : {0, 3, 6, 1})
            dict.Add(new cTracked(k, &alive), new cString(std::to_string(k * 10)));
        EXPECT_EQ(dict.Count(), 4u);
        EXPECT_EQ(static_cast<cString*>(dict.Find(cTracked(6, &alive)))->Str(), "60");
        EXPECT_EQ(static_cast<cString*>(dict.Find(cTracked(3, &alive)))->Str(), "30");
        // 9 has the same hash as 0, 3 and 6 but equals none of them.
        EXPECT_EQ(dict.Find(cTracked(9, &alive)), nullptr);

        // An equal key replaces the value and the new key is not kept twice.
        dict.Add(new cTracked(3, &alive), new cString("thirty"));
        EXPECT_EQ(dict.Count(), 4u);
        EXPECT_EQ(alive, 4);
        EXPECT_EQ(static_cast<cString*>(dict.Find(cTracked(3, &alive)))->Str(), "thirty");

        // The first Remove destroys the stored key, taking the counter from 4 to 3; the second
        // finds nothing.
        EXPECT_TRUE(dict.Remove(cTracked(0, &alive)));
        EXPECT_FALSE(dict.Remove(cTracked(0, &alive)));
        EXPECT_EQ(alive, 3);
        // Order of adding is kept for the rest.
        EXPECT_EQ(static_cast<cTracked*>(dict.PairAt(0).key)->mKey, 3);
        EXPECT_EQ(static_cast<cTracked*>(dict.PairAt(2).key)->mKey, 1);
        EXPECT_EQ(static_cast<cString*>(dict.Find(cTracked(6, &alive)))->Str(), "60");
    }
    EXPECT_EQ(alive, 0);

    cTracked borrowed(1, &alive);
    {
        cDictionary links(16, false, true);
        links.Add(&borrowed, new cString("link"));
    }
    EXPECT_EQ(alive, 1); // a borrowed key survives the dictionary
}
