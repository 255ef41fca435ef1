#pragma once
// cLinkList: a chain of nodes between two sentinel nodes, head and tail,
// which the list owns with every node between them. Walks begin at First
// and stop at the first node that IsLast (the tail): they never recurse, so
// the depth of the call stack does not grow with the length of a chain.
//
// Stored form (the data of the list's record): version 1; head and tail,
// each as a record with data; the number of nodes between them (32-bit);
// one record with data per node, first to last. Nodes store their
// neighbours as references, so the chain is resolved as its records come.
//
// Reading checks what it links: the count is bounded by the bytes left, the
// sentinels and nodes are of the class the list holds (IsNodeKind), and the
// links read must form exactly the chain head, nodes in record order, tail,
// each node pointing back to the one before. Anything else is refused
// (cStreamException Damaged) and the nodes read so far are destroyed.

#include "layout/model/link_node.h"

#include "foundation/persist/persistent.h"

#include "platform/ostrel/object.h"

#include <memory>
#include <vector>

class cLinkList : public cObject, public cPersistent {
public:
    // A list with its two sentinels joined.
    cLinkList();
    // For reading: no sentinels until Read.
    explicit cLinkList(cStreamInit);
    cLinkList(const cLinkList&) = delete;
    cLinkList& operator=(const cLinkList&) = delete;
    // Destroys every node and both sentinels.
    ~cLinkList() override;

    WORD GetClassID() const override;
    // The node becomes the last node; the list owns it.
    virtual void Append(std::unique_ptr<cLinkNode> node);
    // Moves every node of `other`, in order, between `node` (of this list)
    // and its successor; destroys the other list and nulls the variable.
    virtual void InsertListAfter(cLinkNode* node, std::unique_ptr<cLinkList>& other);
    virtual cLinkNode* Last() const;
    void Read(cObjectStream& stream) override;
    virtual cLinkNode* First() const;
    void Write(cObjectStream& stream) const override;

    static BYTE GetVersion();

    cLinkNode* GetHead() const { return mHead; }
    cLinkNode* GetTail() const { return mTail; }
    // Whether no node lies between the sentinels.
    bool IsEmpty() const;
    // The number of nodes between the sentinels (walks the chain).
    DWORD Count() const;
    // Takes `node` (between the sentinels of this list) out of the chain and
    // hands it to the caller.
    std::unique_ptr<cLinkNode> Unlink(cLinkNode* node);

protected:
    // Replaces the sentinels (a derived list that holds another kind of
    // node makes its own); the old ones are destroyed. Only on an empty list.
    void ReplaceSentinels(std::unique_ptr<cLinkNode> head, std::unique_ptr<cLinkNode> tail);
    // Whether a node read from a stream is of the kind this list holds; the
    // plain list takes any node.
    virtual bool IsNodeKind(const cLinkNode& node) const;
    // Destroys every node between the sentinels (not the sentinels).
    void DestroyNodes();

private:
    // Checks the chain just read and hands the nodes over to it.
    void AdoptReadChain(cObjectStream& stream, std::vector<std::unique_ptr<cLinkNode>>& nodes);
    void DestroyChain();

    cLinkNode* mHead = nullptr;
    cLinkNode* mTail = nullptr;
};

// Registers the factories of the three link classes; a second call
// registers nothing again.
void LinkListStartup();
