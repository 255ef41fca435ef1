/*
 * Builds, edits, stores and reads back a doubly linked chain that owns its nodes through raw
 * pointers. Two sentinel nodes bound the chain, so inserting at either end needs no special case.
 * Nodes enter as unique_ptr, are released into the chain when linked, and are wrapped again when
 * unlinked. A list constructed for reading has null sentinels until Read adopts a checked chain or
 * ReplaceSentinels supplies a pair, so walks and insertions must wait until then.
 */
#include "layout/model/link_list.h"

#include "layout/layout_ids.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/exception.h"

namespace {

// The fewest bytes a record with data takes: start byte, class ID, index,
// end byte.
constexpr DWORD kSmallestRecord = 7;

} // namespace

cLinkList::cLinkList() {
    auto head = std::make_unique<cLinkNode>(nullptr, nullptr);
    auto tail = std::make_unique<cLinkNode>(nullptr, nullptr);
    // The raw pointer is taken before the move below empties tail.
    mTail = tail.get();
    head->InsertAfter(std::move(tail));
    mHead = head.release();
}

cLinkList::cLinkList(cStreamInit) {}

cLinkList::~cLinkList() {
    DestroyChain();
}

void cLinkList::DestroyChain() {
    // Both pointers are null in a list made for reading that has read nothing; there is then no
    // chain to walk and the deletes do nothing.
    if (mHead && mTail) {
        DestroyNodes();
    }
    delete mHead;
    if (mTail != mHead)
        delete mTail;
    mHead = nullptr;
    mTail = nullptr;
}

void cLinkList::DestroyNodes() {
    // Not through First: a derived list's may not answer while its own
    // sentinels are not in place yet.
    cLinkNode* node = mHead->NextNode();
    // The null test ends the walk too, since NextNode answers null for a successor that is not a
    // cLinkNode.
    while (node && node != mTail) {
        cLinkNode* next = node->NextNode();
        delete node;
        node = next;
    }
    mHead->SetNext(mTail);
    mTail->SetPrev(mHead);
}

WORD cLinkList::GetClassID() const {
    return kClassIdLinkList;
}

void cLinkList::Append(std::unique_ptr<cLinkNode> node) {
    // On an empty list Last is the head sentinel, so the first node lands between the two
    // sentinels.
    Last()->InsertAfter(std::move(node));
}

void cLinkList::InsertListAfter(cLinkNode* node, std::unique_ptr<cLinkList>& other) {
    cLinkList& list = *other;
    // First and Last of the other list are asked anew at each step: for an
    // empty list the steps give node and its successor back to each other.
    cLinkNode* next = node->NextNode();
    // With A before B here and X, Y in the other list, the four steps give B.prev = Y, Y.next = B,
    // A.next = X, X.prev = A. The node must not be the tail, which has no successor to join to.
    next->SetPrev(list.Last());
    list.Last()->SetNext(next);
    node->SetNext(list.First());
    list.First()->SetPrev(node);
    // The other list's sentinels are joined again so that its destructor finds no nodes; otherwise
    // reset would destroy the ones just moved.
    list.mTail->SetPrev(list.mHead);
    list.mHead->SetNext(list.mTail);
    other.reset();
}

cLinkNode* cLinkList::Last() const {
    return mTail->GetPrev();
}

cLinkNode* cLinkList::First() const {
    return mHead->NextNode();
}

bool cLinkList::IsEmpty() const {
    return mHead->GetNext() == mTail;
}

DWORD cLinkList::Count() const {
    DWORD count = 0;
    for (cLinkNode* node = First(); !node->IsLast(); node = node->NextNode())
        ++count;
    return count;
}

std::unique_ptr<cLinkNode> cLinkList::Unlink(cLinkNode* node) {
    // Only the sentinels are tested for; that the node belongs to this list is up to the caller.
    if (node == mHead || node == mTail)
        throw cException("a list's sentinel cannot be taken out of it");
    return UnlinkNode(node);
}

void cLinkList::ReplaceSentinels(std::unique_ptr<cLinkNode> head, std::unique_ptr<cLinkNode> tail) {
    DestroyChain();
    mTail = tail.get();
    head->InsertAfter(std::move(tail));
    mHead = head.release();
}

bool cLinkList::IsNodeKind(const cLinkNode&) const {
    return true;
}

void cLinkList::Write(cObjectStream& stream) const {
    stream.WriteByte(kLinkVersion);
    stream.WriteObject(mHead, true);
    stream.WriteObject(mTail, true);
    // The count is not known before the walk, so a zero holds its place and PatchLong overwrites
    // it; after three nodes it becomes 3.
    const DWORD at = stream.BeginCount(0);
    DWORD count = 0;
    for (cLinkNode* node = First(); !node->IsLast(); node = node->NextNode()) {
        stream.WriteObject(node, true);
        ++count;
    }
    stream.PatchLong(at, count);
}

void cLinkList::Read(cObjectStream& stream) {
    stream.ReadByte();
    std::unique_ptr<cLinkNode> head;
    std::unique_ptr<cLinkNode> tail;
    stream.ReadObject(head);
    stream.ReadObject(tail);
    if (!head || !tail)
        stream.Refuse("a list has no sentinel");
    if (!IsNodeKind(*head) || !IsNodeKind(*tail))
        stream.Refuse("a list's sentinel is not of the kind the list holds");
    const DWORD count = stream.ReadDword();
    // Tested before the reserve below, so a false count cannot ask for a huge allocation: with 70
    // bytes left, 10 nodes pass and 11 are refused.
    if (count > stream.BytesLeft() / kSmallestRecord)
        stream.Refuse("a list counts more objects than the data can hold");
    std::vector<std::unique_ptr<cLinkNode>> nodes;
    nodes.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cLinkNode> node;
        stream.ReadObject(node);
        if (!node)
            stream.Refuse("a list holds a null object");
        if (!IsNodeKind(*node))
            stream.Refuse("a list holds an object of a kind it cannot hold");
        nodes.push_back(std::move(node));
    }
    // With the sentinels at its ends the vector is the whole expected chain, so one loop can check
    // every link.
    nodes.insert(nodes.begin(), std::move(head));
    nodes.push_back(std::move(tail));
    AdoptReadChain(stream, nodes);
}

void cLinkList::AdoptReadChain(cObjectStream& stream,
                               std::vector<std::unique_ptr<cLinkNode>>& nodes) {
    // The links must make exactly the chain of the records, both ways: a
    // walk of a list that loops, leaves it or skips a node would destroy,
    // draw or store objects that are not its own.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // For head, X, tail: head must have no prev, X must lie between head and tail, and tail
        // must have no next.
        cLinkNode* const prev = i == 0 ? nullptr : nodes[i - 1].get();
        cLinkObject* const next = i + 1 == nodes.size() ? nullptr : nodes[i + 1].get();
        if (nodes[i]->GetPrev() != prev || nodes[i]->GetNext() != next)
            stream.Refuse("the objects of a list are not linked in their order");
    }
    // The old chain goes only after every link has passed, so a refusal leaves this list as it
    // was.
    DestroyChain();
    mHead = nodes.front().get();
    mTail = nodes.back().get();
    // From here the list owns the nodes; the vector must not destroy them as well.
    for (std::unique_ptr<cLinkNode>& node : nodes)
        node.release();
}

BYTE cLinkList::GetVersion() {
    return kLinkVersion;
}

void LinkListStartup() {
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterClassFactory(kClassIdLinkObject, &MakeForReading<cLinkObject>);
    RegisterClassFactory(kClassIdLinkNode, &MakeForReading<cLinkNode>);
    RegisterClassFactory(kClassIdLinkList, &MakeForReading<cLinkList>);
}
