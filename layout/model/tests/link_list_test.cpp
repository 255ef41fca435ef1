// The persistable linked list: its stored bytes, reading them back and the
// chain operations.

#include "layout/layout_ids.h"
#include "layout/model/link_list.h"

#include "foundation/persist/tests/stream_bytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace persisttest;

namespace {

// Runs LinkListStartup before each test body, so a test started alone or in another order has the
// startup call behind it.
class LinkListTest : public ::testing::Test {
protected:
    void SetUp() override { LinkListStartup(); }
};

// The body of a stored node is two bytes of 1, then the record of the next node, then that of the
// previous one. Next comes first, so swapping the arguments describes a chain that runs the other
// way.
std::string NodeData(const std::string& next, const std::string& prev) {
    return Bytes({1, 1}) + next + prev;
}

// Names a node by its index in the stream without its data. The index may belong to a record that
// comes later: the head's Ref(3) is read before record 3.
std::string Ref(DWORD index) {
    return Record(kClassIdLinkNode, index, false);
}

// A node that counts its destructions.
class CountedNode : public cLinkNode {
public:
    explicit CountedNode(int* destroyed) : mDestroyed(destroyed) {}
    ~CountedNode() override { ++*mDestroyed; }

private:
    // Points to the test's counter, which has to outlive the node because the destructor writes
    // through it.
    int* mDestroyed;
};

} // namespace

TEST_F(LinkListTest, StoredForms) {
    struct Case {
        const char* name;
        int nodes;
        std::string bytes;
    };
    // An index is given at the first mention of an object, not where its data stands. With two
    // nodes the list is 1, the head 2 and its next node A 3, so the tail gets 4 and its Ref(5)
    // names B before the data of A and B follow the count.
    const Case cases[] = {
        {"the empty list: head, tail, count 0", 0,
         Record(kClassIdLinkList, 1, true,
                Bytes({1}) + Record(kClassIdLinkNode, 2, true, NodeData(Ref(3), kNullRecord)) +
                    Record(kClassIdLinkNode, 3, true, NodeData(kNullRecord, Ref(2))) + Le32(0))},
        {"two nodes A, B: the neighbours as references, the nodes in order", 2,
         Record(kClassIdLinkList, 1, true,
                Bytes({1}) + Record(kClassIdLinkNode, 2, true, NodeData(Ref(3), kNullRecord)) +
                    Record(kClassIdLinkNode, 4, true, NodeData(kNullRecord, Ref(5))) + Le32(2) +
                    Record(kClassIdLinkNode, 3, true, NodeData(Ref(5), Ref(2))) +
                    Record(kClassIdLinkNode, 5, true, NodeData(Ref(4), Ref(3))))},
    };
    for (const Case& c : cases) {
        cLinkList list;
        for (int i = 0; i < c.nodes; ++i)
            list.Append(std::make_unique<cLinkNode>());
        EXPECT_EQ(Hex(Written([&](cObjectStream& s) { s.WriteObject(&list, true); })), Hex(c.bytes))
            << c.name;
        // Reading starts from the expected bytes and not from the written ones, so writer and
        // reader are checked apart.
        ReadBack<cLinkList> read = ReadOne<cLinkList>(c.bytes);
        ASSERT_TRUE(read.object) << c.name << ": " << read.error;
        EXPECT_EQ(read.object->Count(), static_cast<DWORD>(c.nodes)) << c.name;
        EXPECT_EQ(read.object->GetHead()->GetPrev(), nullptr) << c.name;
        EXPECT_EQ(read.object->GetTail()->GetNext(), nullptr) << c.name;
        // Read back, the chain writes the same bytes again.
        EXPECT_EQ(Hex(Written([&](cObjectStream& s) { s.WriteObject(read.object.get(), true); })),
                  Hex(c.bytes))
            << c.name;
    }
}

TEST_F(LinkListTest, RefusesChainsThatDoNotLinkUp) {
    // Head and tail are those of the valid two-node chain of StoredForms. Each case spoils one
    // thing around them: in the first, node 3 gives itself as its previous node where Ref(2)
    // belongs.
    const std::string head = Record(kClassIdLinkNode, 2, true, NodeData(Ref(3), kNullRecord));
    const std::string tail = Record(kClassIdLinkNode, 4, true, NodeData(kNullRecord, Ref(5)));
    struct Case {
        const char* name;
        std::string data;
    };
    const Case cases[] = {
        {"a node points back to itself",
         head + tail + Le32(2) + Record(kClassIdLinkNode, 3, true, NodeData(Ref(5), Ref(3))) +
             Record(kClassIdLinkNode, 5, true, NodeData(Ref(4), Ref(3)))},
        {"the nodes are not in the order of their links",
         head + tail + Le32(2) + Record(kClassIdLinkNode, 5, true, NodeData(Ref(4), Ref(3))) +
             Record(kClassIdLinkNode, 3, true, NodeData(Ref(5), Ref(2)))},
        {"the count is larger than the bytes can hold", head + tail + Le32(1000000)},
        {"a sentinel is missing", head + kNullRecord + Le32(0)},
    };
    for (const Case& c : cases) {
        ReadBack<cLinkList> read =
            ReadOne<cLinkList>(Record(kClassIdLinkList, 1, true, Bytes({1}) + c.data));
        // A refusal has two signs: no object is handed back and the error text gives a reason.
        EXPECT_FALSE(read.object) << c.name;
        EXPECT_FALSE(read.error.empty()) << c.name;
    }
}

TEST_F(LinkListTest, ChainOperations) {
    // Declared outside the inner block so that it can still be read after the list in that block
    // is gone.
    int destroyed = 0;
    {
        cLinkList list;
        // Without nodes the two sentinels meet, so First answers the tail and Last the head, not
        // null.
        EXPECT_EQ(list.First(), list.GetTail());
        EXPECT_EQ(list.Last(), list.GetHead());

        list.Append(std::make_unique<CountedNode>(&destroyed));
        cLinkNode* a = list.First();
        EXPECT_EQ(list.Last(), a);
        EXPECT_EQ(a->GetPrev(), list.GetHead());
        EXPECT_EQ(a->GetNext(), list.GetTail());

        // Nothing follows the tail: deleting after it does nothing.
        list.GetTail()->DeleteNext();
        EXPECT_EQ(list.Count(), 1u);

        // An empty other list leaves this one as it was and is destroyed.
        auto empty = std::make_unique<cLinkList>();
        list.InsertListAfter(a, empty);
        EXPECT_EQ(empty, nullptr);
        EXPECT_EQ(a->GetNext(), list.GetTail());
        EXPECT_EQ(list.GetTail()->GetPrev(), a);

        // Another list's nodes go between a and the tail, in their order.
        auto other = std::make_unique<cLinkList>();
        other->Append(std::make_unique<CountedNode>(&destroyed));
        other->Append(std::make_unique<CountedNode>(&destroyed));
        // Taken before the insertion, which leaves other null. The nodes themselves move over, so
        // both pointers stay good in the new list.
        cLinkNode* b = other->First();
        cLinkNode* c = other->Last();
        list.InsertListAfter(a, other);
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(a->GetNext(), b);
        EXPECT_EQ(b->GetNext(), c);
        EXPECT_EQ(c->GetNext(), list.GetTail());
        EXPECT_EQ(list.Last(), c);
        // The other list is gone but its nodes are not: had it kept hold of them, this would be 2.
        EXPECT_EQ(destroyed, 0);

        // DeleteNext relinks both ways.
        a->DeleteNext();
        // The node destroyed is b, leaving a and c for the list's own destructor: 1 + 2 = 3 at the
        // end.
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(a->GetNext(), c);
        EXPECT_EQ(c->GetPrev(), a);
    }
    // The list destroyed its two nodes left, once each.
    EXPECT_EQ(destroyed, 3);
}
