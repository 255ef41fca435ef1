// The object stream: its records byte for byte, back and forward references,
// the object map, the class registry, and damaged streams refused with
// nothing kept.
#include <gtest/gtest.h>

#include "foundation/persist/object_stream.h"
#include "foundation/persist/object_stream_bytes.h"
#include "foundation/persist/tests/stream_bytes.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

#include <memory>
#include <string>
#include <vector>

using namespace persisttest;

namespace {

constexpr WORD kNodeClass = 0x7A01;

// A node of a small graph: a value, a child it owns and a link it only
// points to. Counts the nodes alive, so a test sees what a read kept.
class TestNode : public cPersistent {
public:
    static int sAlive;

    TestNode() { ++sAlive; }
    explicit TestNode(cStreamInit) { ++sAlive; }
    explicit TestNode(LONG value) : mValue(value) { ++sAlive; }
    ~TestNode() override { --sAlive; }

    WORD GetClassID() const override { return kNodeClass; }
    void Write(cObjectStream& stream) const override {
        stream.WriteByte(1);
        stream.WriteLong(mValue);
        stream.WriteObject(mChild.get(), true);
        stream.WriteObject(mLink, false);
    }
    void Read(cObjectStream& stream) override {
        stream.ReadByte();
        mValue = stream.ReadLong();
        stream.ReadObject(mChild);
        stream.ReadReference(mLink);
    }

    LONG mValue = 0;
    std::unique_ptr<TestNode> mChild;
    TestNode* mLink = nullptr;
};
int TestNode::sAlive = 0;

void RegisterTestClasses() {
    static const bool registered = [] {
        ValueTypesStartup();
        return RegisterClassFactory(kNodeClass, &MakeForReading<TestNode>) == 0;
    }();
    ASSERT_TRUE(registered);
}

// A node's data: version, value, the child's record, the link's record.
std::string NodeData(LONG value, const std::string& child = kNullRecord,
                     const std::string& link = kNullRecord) {
    return Bytes({1}) + Le32(static_cast<DWORD>(value)) + child + link;
}

std::string Node(DWORD index, LONG value, const std::string& child = kNullRecord,
                 const std::string& link = kNullRecord) {
    return Record(kNodeClass, index, true, NodeData(value, child, link));
}

std::string NodeRef(DWORD index) {
    return Record(kNodeClass, index, false);
}

class ObjectStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        mAliveBefore = TestNode::sAlive;
    }
    void TearDown() override { EXPECT_EQ(TestNode::sAlive, mAliveBefore) << "nodes left over"; }

private:
    int mAliveBefore = 0;
};

TEST_F(ObjectStreamTest, RecordsByteForByte) {
    struct Case {
        const char* name;
        std::function<void(cObjectStream&)> write;
        std::string bytes;
    };
    const Case cases[] = {
        {"the null record", [](cObjectStream& s) { s.WriteObject(nullptr, true); }, kNullRecord},
        {"the first object with its data: index bytes 01 00 80",
         [](cObjectStream& s) {
             TestNode node(7);
             s.WriteObject(&node, true);
         },
         Bytes({0xAE, 0x7A, 0x01, 0x01, 0x00, 0x80}) + NodeData(7) + Bytes({0xAF})},
        {"the class ID high byte first",
         [](cObjectStream& s) {
             cPersistentPoint point(0, 0);
             s.WriteObject(&point, false);
         },
         Bytes({0xAE, 0xF8, 0x30, 0x01, 0x00, 0x00, 0xAF})},
        {"a back reference: the same index without data",
         [](cObjectStream& s) {
             TestNode node(1);
             s.WriteObject(&node, true);
             s.WriteObject(&node, false);
         },
         Node(1, 1) + NodeRef(1)},
        {"a forward reference: the index is given when first met",
         [](cObjectStream& s) {
             TestNode a(1);
             TestNode b(2);
             a.mLink = &b;
             s.WriteObject(&a, true);
             s.WriteObject(&b, true);
         },
         Node(1, 1, kNullRecord, NodeRef(2)) + Node(2, 2)},
        {"an owned child inside its owner's data",
         [](cObjectStream& s) {
             TestNode a(1);
             a.mChild = std::make_unique<TestNode>(2);
             a.mChild->mLink = &a;
             s.WriteObject(&a, true);
         },
         Node(1, 1, Node(2, 2, kNullRecord, NodeRef(1)))},
        {"an object written twice with data keeps its index",
         [](cObjectStream& s) {
             TestNode node(3);
             s.WriteObject(&node, true);
             s.WriteObject(&node, true);
         },
         Node(1, 3) + Node(1, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Written(c.write)), Hex(c.bytes)) << c.name;
}

TEST_F(ObjectStreamTest, ReadsBackAndForwardReferences) {
    {
        // A child that points back at its owner resolves at once: the owner
        // is known before its data is read.
        auto read = ReadOne<TestNode>(Node(1, 1, Node(2, 2, kNullRecord, NodeRef(1))));
        ASSERT_TRUE(read.object) << read.error;
        ASSERT_TRUE(read.object->mChild);
        EXPECT_EQ(read.object->mChild->mLink, read.object.get());
        EXPECT_EQ(read.object->mChild->mValue, 2);
    }
    {
        // A forward reference: the owner's link waits for object 3, which is
        // its child's child.
        auto read = ReadOne<TestNode>(Node(1, 1, Node(2, 2, Node(3, 3)), NodeRef(3)));
        ASSERT_TRUE(read.object) << read.error;
        EXPECT_EQ(read.object->mLink, read.object->mChild->mChild.get());
    }
    {
        // Two roots in one stream: the first waits for the second.
        cMemoryStream bytes =
            cMemoryStream::FromBytes(Node(1, 1, kNullRecord, NodeRef(2)) + Node(2, 2));
        cObjectStream stream(&bytes);
        std::unique_ptr<TestNode> first;
        std::unique_ptr<TestNode> second;
        stream.ReadObject(first);
        EXPECT_EQ(first->mLink, nullptr);
        stream.ReadObject(second);
        EXPECT_EQ(first->mLink, second.get());
        EXPECT_NO_THROW(stream.FinishReading());
    }
}

TEST_F(ObjectStreamTest, IndexesThatShareABucketOfTheMap) {
    // Indexes 1 and 257 both start at slot 1 of the 256-slot map; 513 too.
    const std::string bytes = Node(
        1, 10, Node(257, 20, Node(513, 30, kNullRecord, NodeRef(1)), NodeRef(513)), NodeRef(257));
    auto read = ReadOne<TestNode>(bytes);
    ASSERT_TRUE(read.object) << read.error;
    TestNode* a = read.object.get();
    TestNode* b = a->mChild.get();
    TestNode* c = b->mChild.get();
    EXPECT_EQ(a->mLink, b);
    EXPECT_EQ(b->mLink, c);
    EXPECT_EQ(c->mLink, a);
}

TEST_F(ObjectStreamTest, TheMapGrowsAtThe130thObjectAndKeepsEveryIndex) {
    // 130 nodes, each linking to the one before; then a root linking to them all
    // by reference through a chain written after them.
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < 130; ++i) {
        nodes.push_back(std::make_unique<TestNode>(i));
        if (i > 0)
            nodes[i]->mLink = nodes[i - 1].get();
    }
    const std::string written = Written([&](cObjectStream& s) {
        for (const auto& node : nodes)
            s.WriteObject(node.get(), true);
        for (const auto& node : nodes)
            s.WriteObject(node.get(), false);
    });
    // The 130th object is numbered 130 = 0x82; its references keep the number
    // after the map has grown.
    const std::string last = Node(130, 129, kNullRecord, NodeRef(129));
    EXPECT_NE(written.find(last), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 7), NodeRef(130));

    cMemoryStream bytes = cMemoryStream::FromBytes(written);
    cObjectStream stream(&bytes);
    std::vector<std::unique_ptr<TestNode>> read(130);
    for (auto& node : read)
        stream.ReadObject(node);
    for (int i = 0; i < 130; ++i) {
        TestNode* ref = nullptr;
        stream.ReadReference(ref);
        EXPECT_EQ(ref, read[i].get()) << i;
        EXPECT_EQ(read[i]->mValue, i);
        if (i > 0) {
            EXPECT_EQ(read[i]->mLink, read[i - 1].get()) << i;
        }
    }
    stream.FinishReading();
}

TEST(ObjectMap, CollisionsAndGrowth) {
    cObjectMap<DWORD> map;
    EXPECT_EQ(map.GetCapacity(), 256u);
    // 1, 257 and 513 share slot 1; the second hash and linear steps part them.
    for (DWORD key : {1u, 257u, 513u})
        map.Insert(key, key * 10);
    for (DWORD key : {1u, 257u, 513u}) {
        ASSERT_NE(map.Find(key), nullptr) << key;
        EXPECT_EQ(*map.Find(key), key * 10);
    }
    EXPECT_EQ(map.Find(769), nullptr);
    for (DWORD key = 1000; map.GetCount() < 129; ++key)
        map.Insert(key, key);
    EXPECT_EQ(map.GetCapacity(), 256u); // 129 entries, not yet grown
    map.Insert(5000, 5000);             // more than half before this one: grow
    EXPECT_EQ(map.GetCapacity(), 512u);
    EXPECT_EQ(map.GetCount(), 130u);
    for (DWORD key : {1u, 257u, 513u, 1000u, 1125u, 5000u})
        EXPECT_NE(map.Find(key), nullptr) << key;
    // A key filed again takes the new value and is not counted twice.
    map.Insert(257, 7);
    EXPECT_EQ(*map.Find(257), 7u);
    EXPECT_EQ(map.GetCount(), 130u);
}

TEST(ClassRegistry, BucketsProbingAndItsLimit) {
    static TestNode* made = nullptr;
    const ClassFactory one = [] { return MakeForReading<TestNode>(); };
    const ClassFactory two = [] {
        auto node = MakeForReading<TestNode>();
        made = static_cast<TestNode*>(node.get());
        return node;
    };
    cClassRegistry registry;
    // 0x0001 and 0x00CA both fall into bucket 1; the second goes to bucket 2.
    EXPECT_EQ(registry.Register(0x0001, one), 0);
    EXPECT_EQ(registry.Register(0x00CA, two), 0);
    EXPECT_EQ(registry.Lookup(0x0001), one);
    EXPECT_EQ(registry.Lookup(0x00CA), two);
    EXPECT_EQ(registry.Lookup(0x0193), nullptr); // bucket 1 too, not filed
    // Filing an ID again takes another bucket; the first is still found.
    EXPECT_EQ(registry.Register(0x0001, two), 0);
    EXPECT_EQ(registry.Lookup(0x0001), one);
    // IDs that are never a class's, and a missing factory, are refused.
    EXPECT_EQ(registry.Register(0x0000, one), kRegisterRefused);
    EXPECT_EQ(registry.Register(0xFFFE, one), kRegisterRefused);
    EXPECT_EQ(registry.Register(0xFFFF, one), kRegisterRefused);
    EXPECT_EQ(registry.Register(0x0002, nullptr), kRegisterRefused);

    // 201 classes fit; the 202nd is refused instead of probing for ever, and
    // looking up an ID that is not there ends too.
    for (WORD id = 0x1000; registry.Count() < cClassRegistry::kBuckets; ++id)
        ASSERT_EQ(registry.Register(id, one), 0);
    EXPECT_EQ(registry.Register(0x2000, one), kRegisterRefused);
    EXPECT_EQ(registry.Lookup(0x2000), nullptr);
    EXPECT_EQ(registry.Lookup(0x00CA), two);
    (void)made;
}

TEST_F(ObjectStreamTest, DamagedStreamsAreRefusedWithNothingKept) {
    const std::string node = Node(1, 5);
    std::string cut = node;
    cut.resize(node.size() - 6); // ends inside the link's record
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"no bytes", "", "ends inside a record"},
        {"a record of the start byte alone", Bytes({0xAE}), "ends inside a record"},
        {"a short record", Bytes({0xAE, 0x7A, 0x01, 0x01}), "ends inside a record"},
        {"data ending inside a record", cut, "ends inside a record"},
        {"data ending before the end byte", node.substr(0, node.size() - 1),
         "ends inside a record"},
        {"no start byte", Bytes({0xAD}) + node.substr(1), "start byte"},
        {"no end byte", node.substr(0, node.size() - 1) + Bytes({0xAE}), "end byte"},
        {"the null record without its end byte", Bytes({0xAE, 0xFF, 0xFF, 0x00}), "end byte"},
        {"a class ID without a factory", Record(0x7A55, 1, true, NodeData(5)), "0x7A55"},
        {"index 0", Record(kNodeClass, 0, true, NodeData(5)), "index 0"},
        {"a child of index 0", Node(1, 5, Record(kNodeClass, 0, true, NodeData(6))), "index 0"},
        {"a reference where the object's record belongs", NodeRef(1), "reference stands"},
        {"an object's record where a reference belongs", Node(1, 5, kNullRecord, Node(2, 6)),
         "only a reference"},
        {"one index under two classes", Node(1, 5, kNullRecord, Record(0x7A02, 1, false)),
         "two classes"},
        {"a reference to an object the data does not hold", Node(1, 5, kNullRecord, NodeRef(9)),
         "does not hold"},
        {"one object stored twice", Node(1, 5, Node(1, 6)), "stored twice"},
    };
    for (const Case& c : cases) {
        auto read = ReadOne<TestNode>(c.bytes);
        EXPECT_FALSE(read.object) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(TestNode::sAlive, 0) << c.name;
        std::string error;
        EXPECT_FALSE(ReadObjectStreamBytes(reinterpret_cast<const BYTE*>(c.bytes.data()),
                                           c.bytes.size(), &error))
            << c.name;
        EXPECT_EQ(error, read.error) << c.name;
    }
    // A point where a node belongs; the reader of any stored object takes it.
    const std::string point =
        Record(kClassIdPersistentPoint, 1, true, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto read = ReadOne<TestNode>(point);
    EXPECT_NE(read.error.find("another class"), std::string::npos) << read.error;
    EXPECT_TRUE(
        ReadObjectStreamBytes(reinterpret_cast<const BYTE*>(point.data()), point.size(), nullptr));

    const std::string whole = Node(1, 5, Node(2, 6, kNullRecord, NodeRef(1)), NodeRef(2));
    std::string error;
    EXPECT_TRUE(
        ReadObjectStreamBytes(reinterpret_cast<const BYTE*>(whole.data()), whole.size(), &error))
        << error;
}

TEST_F(ObjectStreamTest, AClassFilterRefusesOtherClasses) {
    const std::string data = Node(1, 5, Node(2, 6));
    for (bool accepted : {true, false}) {
        cMemoryStream bytes = cMemoryStream::FromBytes(data);
        cObjectStream stream(&bytes);
        stream.SetClassFilter(accepted ? [](WORD id) { return id == kNodeClass; }
                                       : [](WORD id) { return id != kNodeClass; });
        std::unique_ptr<TestNode> node;
        if (accepted) {
            stream.ReadObject(node);
            EXPECT_NE(node, nullptr);
        } else {
            try {
                stream.ReadObject(node);
                ADD_FAILURE() << "read a class the filter refuses";
            } catch (const cStreamException& e) {
                EXPECT_NE(e.Reason().find("does not belong here"), std::string::npos) << e.Reason();
            }
            EXPECT_EQ(TestNode::sAlive, 0);
        }
    }
}

TEST_F(ObjectStreamTest, NestingDeeperThanTheLimitIsRefused) {
    // A node's null child is a record of its own, one level further in.
    std::string deep = kNullRecord;
    for (int i = cObjectStream::kMaxNesting; i >= 1; --i)
        deep = Node(static_cast<DWORD>(i), i, deep);
    auto read = ReadOne<TestNode>(deep);
    EXPECT_FALSE(read.object);
    EXPECT_NE(read.error.find("nested too deeply"), std::string::npos) << read.error;

    std::string fits = kNullRecord;
    for (int i = cObjectStream::kMaxNesting - 1; i >= 1; --i)
        fits = Node(static_cast<DWORD>(i), i, fits);
    EXPECT_TRUE(ReadOne<TestNode>(fits).object);
}

TEST_F(ObjectStreamTest, AFailedReadClearsWhatItFilledAndTheStreamStaysRefused) {
    // The first root waits for object 2; the second root is object 2, whose
    // child is damaged. The first root stays its caller's, its link cleared.
    const std::string bytes = Node(1, 1, kNullRecord, NodeRef(2)) +
                              Node(2, 2, Node(3, 3, kNullRecord, NodeRef(1)), NodeRef(7)) +
                              Node(4, 4);
    std::string damaged = bytes;
    damaged[damaged.find(NodeRef(7)) + 6] = 0x00; // no end byte after the reference to 7
    cMemoryStream memory = cMemoryStream::FromBytes(damaged);
    cObjectStream stream(&memory);
    std::unique_ptr<TestNode> first;
    stream.ReadObject(first);
    ASSERT_TRUE(first);
    std::unique_ptr<TestNode> second;
    EXPECT_THROW(stream.ReadObject(second), cStreamException);
    EXPECT_FALSE(second);
    EXPECT_EQ(first->mLink, nullptr);
    EXPECT_EQ(TestNode::sAlive, 1); // only the first root
    EXPECT_TRUE(stream.HasFailed());
    // Every further read is refused, even of a sound record.
    std::unique_ptr<TestNode> third;
    EXPECT_THROW(stream.ReadObject(third), cStreamException);
    EXPECT_FALSE(third);
    EXPECT_THROW(stream.FinishReading(), cStreamException);
}

TEST_F(ObjectStreamTest, AReferenceToAnObjectOfAnotherClassIsRefused) {
    // Object 1 is a point; the node's link, which takes only nodes, names it.
    const std::string bytes =
        Record(kClassIdPersistentPoint, 1, true, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0})) +
        Node(2, 5, kNullRecord, Record(kClassIdPersistentPoint, 1, false));
    cMemoryStream memory = cMemoryStream::FromBytes(bytes);
    cObjectStream stream(&memory);
    std::unique_ptr<cPersistentPoint> point;
    stream.ReadObject(point);
    std::unique_ptr<TestNode> node;
    try {
        stream.ReadObject(node);
        ADD_FAILURE() << "read";
    } catch (const cStreamException& e) {
        EXPECT_NE(e.Reason().find("another class"), std::string::npos) << e.Reason();
    }
    EXPECT_FALSE(node);
    ASSERT_TRUE(point);
}

TEST_F(ObjectStreamTest, PatchesCountsAndLengths) {
    const std::string written = Written([](cObjectStream& s) {
        const DWORD count = s.BeginCount(0);
        const DWORD length = s.BeginLength(0xFFFFFFFF);
        s.WriteByte(0x11);
        s.WriteWord(0x2233);
        EXPECT_EQ(s.PatchLong(count, 2), 2u);
        EXPECT_EQ(s.PatchLength(length), 3u);
        s.WriteByte(0x44); // the position came back to the end
    });
    EXPECT_EQ(Hex(written), Hex(Bytes({2, 0, 0, 0, 3, 0, 0, 0, 0x11, 0x33, 0x22, 0x44})));
}

} // namespace
