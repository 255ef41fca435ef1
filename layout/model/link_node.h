#pragma once
// The links of a layout's chain of objects. cLinkObject is a persistable
// object with a forward link; cLinkNode adds the backward link and is the
// base of every graphic object. Links never own: the list that holds a chain
// (cLinkList) owns its nodes, and a node belongs to at most one chain.
//
// Stored forms (the data of the object's own record):
//   cLinkObject  version 1; a reference to next
//   cLinkNode    version 1; the cLinkObject data; a reference to prev
// The version bytes are read and not tested.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/object.h"

#include <memory>

class cLinkObject : public cObject, public cPersistent {
public:
    explicit cLinkObject(cLinkObject* next = nullptr);
    explicit cLinkObject(cStreamInit);
    cLinkObject(const cLinkObject&) = delete;
    cLinkObject& operator=(const cLinkObject&) = delete;
    ~cLinkObject() override;

    WORD GetClassID() const override;
    // Whether this is the end of its chain (GetNext is null).
    virtual bool IsLast() const;
    // Puts `object` after this one: object.next := next, next := object.
    virtual void LinkAfter(cLinkObject* object);
    virtual cLinkObject* GetNext() const;
    void Read(cObjectStream& stream) override;
    // Unlinks the object after this one and destroys it; nothing when this is
    // the last. A chain's owner never applies it to the node before its end
    // sentinel.
    virtual void DeleteNext();
    virtual void SetNext(cLinkObject* next);
    void Write(cObjectStream& stream) const override;

    // The stored version, 1.
    static BYTE GetVersion();

protected:
    cLinkObject* mNext = nullptr;
};

class cLinkNode : public cLinkObject {
public:
    cLinkNode(cLinkNode* next = nullptr, cLinkNode* prev = nullptr);
    explicit cLinkNode(cStreamInit);
    ~cLinkNode() override;

    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    // As cLinkObject's, and the node after the destroyed one points back to
    // this one.
    void DeleteNext() override;
    void Write(cObjectStream& stream) const override;

    // Links `node` in after this one, both ways; the chain (its list) owns
    // it from then on.
    virtual void InsertAfter(std::unique_ptr<cLinkNode> node);
    virtual cLinkNode* GetPrev() const;
    virtual void SetPrev(cLinkNode* prev);

    // The next node as a node (null at the end of the chain).
    cLinkNode* NextNode() const;

protected:
    // The link half of InsertAfter: `node` goes between this one and its
    // successor, both ways; ownership stays where it is.
    void LinkNodeAfter(cLinkNode* node);

    cLinkNode* mPrev = nullptr;
};

// Joins the two nodes either side of `node` and clears its links: it is then
// in no chain, and the caller owns it.
std::unique_ptr<cLinkNode> UnlinkNode(cLinkNode* node);
