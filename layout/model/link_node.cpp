/*
 * Implements an object with a forward link and, on top of it, a node linked both ways. The forward
 * pointer has the base type, so a node reaches its successor through a cast that gives null for
 * anything that is not a node. Insertion releases a unique_ptr into the chain, and UnlinkNode
 * wraps the node in one again.
 */
#include "layout/model/link_node.h"

#include "layout/layout_ids.h"

#include "foundation/persist/object_stream.h"

// ---- cLinkObject ----------------------------------------------------------------

cLinkObject::cLinkObject(cLinkObject* next) {
    // Inside a constructor this reaches cLinkObject's own SetNext, whatever a derived class
    // overrides.
    SetNext(next);
}

cLinkObject::cLinkObject(cStreamInit) {}

cLinkObject::~cLinkObject() = default;

WORD cLinkObject::GetClassID() const {
    return kClassIdLinkObject;
}

bool cLinkObject::IsLast() const {
    return GetNext() == nullptr;
}

void cLinkObject::LinkAfter(cLinkObject* object) {
    // The object takes over the old successor first; the next line overwrites the only pointer to
    // it.
    object->SetNext(GetNext());
    SetNext(object);
}

cLinkObject* cLinkObject::GetNext() const {
    return mNext;
}

void cLinkObject::Read(cObjectStream& stream) {
    stream.ReadByte();
    stream.ReadReference(mNext);
}

void cLinkObject::DeleteNext() {
    cLinkObject* next = mNext;
    if (!next)
        return;
    mNext = next->mNext;
    delete next;
}

void cLinkObject::SetNext(cLinkObject* next) {
    mNext = next;
}

void cLinkObject::Write(cObjectStream& stream) const {
    stream.WriteByte(kLinkVersion);
    // The false stores a reference only; the object's data goes into the record that its list
    // writes for it.
    stream.WriteObject(mNext, false);
}

BYTE cLinkObject::GetVersion() {
    return kLinkVersion;
}

// ---- cLinkNode --------------------------------------------------------------------

cLinkNode::cLinkNode(cLinkNode* next, cLinkNode* prev) : cLinkObject(next) {
    SetPrev(prev);
}

cLinkNode::cLinkNode(cStreamInit marker) : cLinkObject(marker) {}

cLinkNode::~cLinkNode() = default;

WORD cLinkNode::GetClassID() const {
    return kClassIdLinkNode;
}

void cLinkNode::Read(cObjectStream& stream) {
    // Two version bytes are read, this one and then cLinkObject's, in the order Write puts them.
    stream.ReadByte();
    cLinkObject::Read(stream);
    stream.ReadReference(mPrev);
}

void cLinkNode::DeleteNext() {
    cLinkNode* next = NextNode();
    if (!next) {
        // A plain link object after a node is destroyed as cLinkObject does.
        cLinkObject::DeleteNext();
        return;
    }
    // The chain closes around the node before it is destroyed: in A, B, C, A.next becomes C and
    // C.prev becomes A.
    mNext = next->mNext;
    if (cLinkNode* after = next->NextNode())
        after->mPrev = this;
    delete next;
}

void cLinkNode::Write(cObjectStream& stream) const {
    stream.WriteByte(kLinkVersion);
    cLinkObject::Write(stream);
    stream.WriteObject(mPrev, false);
}

void cLinkNode::InsertAfter(std::unique_ptr<cLinkNode> node) {
    LinkNodeAfter(node.release());
}

void cLinkNode::LinkNodeAfter(cLinkNode* node) {
    // This must come first: it gives node its successor, which the last step needs to set the
    // backward link.
    LinkAfter(node);
    node->SetPrev(this);
    if (cLinkNode* next = node->NextNode())
        next->SetPrev(node);
}

cLinkNode* cLinkNode::GetPrev() const {
    return mPrev;
}

void cLinkNode::SetPrev(cLinkNode* prev) {
    mPrev = prev;
}

cLinkNode* cLinkNode::NextNode() const {
    return dynamic_cast<cLinkNode*>(GetNext());
}

std::unique_ptr<cLinkNode> UnlinkNode(cLinkNode* node) {
    cLinkNode* prev = node->GetPrev();
    cLinkNode* next = node->NextNode();
    // Either neighbour may be missing, so a node at the end of a chain or in none can be passed
    // too.
    if (prev)
        prev->SetNext(next);
    if (next)
        next->SetPrev(prev);
    node->SetNext(nullptr);
    node->SetPrev(nullptr);
    return std::unique_ptr<cLinkNode>(node);
}
