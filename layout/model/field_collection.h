#pragma once
// Flat sets of a layout's objects:
// - the operations over a cGraphicObjectArray (a snapshot of objects, not
//   owned): their outer region, redrawing those that meet a rectangle,
//   finding the topmost one at a point, moving them all;
// - cFieldCollection: the field objects of a layout, wherever they sit,
//   with their field numbers, their three program texts and the hand-over
//   of those texts to and from the engine, and a second order of the
//   fields by their place on the layout (top to bottom, left to right);
// - cFieldInfoList: the engine object that carries one text per field id.
//
// A collection is a snapshot taken from the layout as it is
// (cGraphicList::CollectFieldObjects); a caller that changes the layout
// takes a new one.

#include "layout/model/graphic_list.h"

#include "engine/session/db_handle.h"

#include <memory>
#include <vector>

class cDbSession;
class cDisplayField;
class cRegion;

// The union of the members' outer rectangles, for the view of the first
// member's list; null for an empty array. The caller owns it.
std::unique_ptr<cRegion> CreateOuterRegion(const cGraphicObjectArray& objects);
// Draws each member, first to last, whose outer rectangle meets `rect`
// (touching counts).
void DrawMeeting(const cGraphicObjectArray& objects, const cRect& rect);
// The last member hit at the point, or null.
cGraphicObject* FindAt(const cGraphicObjectArray& objects, cPoint point);
void MoveAllBy(const cGraphicObjectArray& objects, cPoint offset);

// An engine handle of kind 24: one text per field id.
class cFieldInfoList : public cDbHandle {
public:
    // Asks the engine for a new handle; a failing status throws cEngineError.
    explicit cFieldInfoList(cDbSession* session);
    ~cFieldInfoList() override;
};

// The program texts of a field object, by code.
inline constexpr WORD kProgramCode0 = 0;
inline constexpr WORD kProgramCode1 = 1;
inline constexpr WORD kProgramCode2 = 2;

class cFieldCollection {
public:
    // The field objects among `objects` (others are left out), in order.
    explicit cFieldCollection(const cGraphicObjectArray& objects);
    cFieldCollection(const cFieldCollection&) = delete;
    cFieldCollection& operator=(const cFieldCollection&) = delete;
    ~cFieldCollection();

    std::size_t GetCount() const { return mMembers.size(); }
    cDisplayField* GetAt(std::size_t index) const { return mMembers[index]; }
    const std::vector<cDisplayField*>& Members() const { return mMembers; }

    // Every member's three program texts become none.
    void ClearProgramTexts();
    // 1 when a member of kind 0 or 1 has the field number.
    WORD IsFieldNumberUsed(WORD number) const;
    // A new kind-24 object holding each bound member's text of `code` (an
    // empty text for none). The caller owns it.
    std::unique_ptr<cFieldInfoList> BuildFieldTextObject(cDbSession* session, WORD code) const;
    // Each member's code-0 text becomes the engine's column text of its
    // code-1 text.
    void DeriveProgramTexts(cDbSession& session);
    // Each bound member's text of `code` becomes the source's text for its
    // field id.
    void LoadFieldTexts(cDbHandle& source, WORD code);
    // The first member with the field id, or null.
    cDisplayField* FindByFieldId(WORD fieldId) const;
    // The next field number past the highest of kind 0 or 1: the next ten.
    WORD NextFreeFieldNumber() const;
    // Members of kind 0 and 1 get 10, 20, 30, ... in collection order.
    void RenumberFieldNumbers();
    // Every member's field source becomes the open time of the session of
    // the document that shows the layout; nothing without one.
    void BindFieldSource();

    // ---- the order by place ---------------------------------------------------------------
    // Sorts the members by the top-left corners of their outer rectangles,
    // top first, then left (once; kept until ForgetOrder).
    void BuildPositionOrder();
    // Destroys the order; the current place becomes 0.
    void ForgetOrder();
    bool HasOrder() const { return mOrdered != nullptr; }
    cDisplayField* FirstInOrder();
    cDisplayField* LastInOrder();
    // The next or previous member, or null at the end (the place stays).
    cDisplayField* NextInOrder();
    cDisplayField* PreviousInOrder();
    cDisplayField* CurrentInOrder() const;
    // The place of `field` becomes the current one; unchanged when it is not
    // in the order.
    void SetCurrentInOrder(const cDisplayField* field);

private:
    std::vector<cDisplayField*> mMembers;
    std::unique_ptr<std::vector<cDisplayField*>> mOrdered;
    std::size_t mCurrent = 0;
};
